// dBASE III tables (.DBF), the file of the shell's lesson table: the file
// layout, a writer that builds a table's bytes, and the work area the
// shell's procedures read a table through (USE, GO TOP, SKIP, EOF and the
// fields by name as items). The work area reads through the machine's DOS
// file calls, one record at a time, as the run time's database driver does.
//
// The layout: a 32-byte header (version 03h, or 83h with a memo file; the
// date of the last update as year - 1900, month, day; the record count;
// the header's length; the record's length), one 32-byte descriptor per
// field (the name, NUL padded in 11 bytes; the type C, N, L, D or M; the
// length; the decimals), the terminator 0Dh, then the records (a flag byte,
// blank or '*' for a deleted record, and the fields' text side by side) and
// the end mark 1Ah.
#pragma once
#include "libs/menu_runtime/item.h"
#include "pc/crt/runtime.h"

#include <string>
#include <string_view>
#include <vector>

namespace rt::dbf {

using pc::u32;

constexpr u8 version_plain = 0x03, version_memo = 0x83;
constexpr u8 header_end = 0x0D, file_end = 0x1A;
constexpr char record_live = ' ', record_deleted = '*';
constexpr std::size_t header_size = 32, descriptor_size = 32, name_size = 11;
constexpr std::size_t max_name = 10, max_char = 254, max_numeric = 19;

struct Field {
    std::string name; // upper case, at most ten characters
    char type = 'C';  // C character, N numeric, L logical, D date, M memo
    u8 length = 0;
    u8 decimals = 0;
};

struct Record {
    std::vector<std::string> values; // one per field, unpadded
    bool deleted = false;
};

struct Built {
    std::string bytes;
    std::string error; // empty when the table was built
};

// The bytes of a table. Character values are padded with blanks on the
// right, numeric ones on the left; logical values are "T" or "F" (or one
// of "TtYyFfNn?" as given), dates "YYYYMMDD". A value longer than its
// field, a bad field or a name used twice is an error.
Built build(const std::vector<Field>& fields, const std::vector<Record>& records, int year,
            int month, int day);

// What USE and the moves report.
enum class Status {
    ok,
    cannot_open, // DOS could not open the file
    read_fault,  // DOS failed or gave fewer bytes than the layout promises
    not_a_table, // no dBASE III header
    bad_fields,  // the descriptors do not make a record
    truncated,   // fewer records in the file than its header counts
    not_used,    // no table open in the work area
};
std::string_view describe(Status s);

// A table's header as read.
struct Header {
    u8 version = 0;
    int year = 0, month = 0, day = 0;
    u32 records = 0;
    u16 header_length = 0, record_length = 0;
    std::vector<Field> fields;
    std::vector<u16> offsets; // of each field in the record, the flag byte at 0
};

// Reads the header from its bytes (at least the first 32; all of the
// header's length for the fields) and checks it against the file's size.
Status parse_header(std::string_view bytes, unsigned long long file_size, Header& h);

// A field's text as the run time's item: C and M the text as stored
// (padded), N a number (blank: 0), L true for T, t, Y or y, D a date (blank:
// the empty date, day 0).
Item value(const Field& f, std::string_view text);

// One work area: one table open through DOS at a time.
class Table final {
  public:
    explicit Table(pc::crt::runtime& dos) : dos_(dos) {}
    ~Table() { close(); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // USE: opens the table read-only and stands on its first record.
    Status use(const char* path);
    void close(); // USE with no table
    bool used() const { return handle_ >= 0; }

    const Header& header() const { return h_; }
    u32 reccount() const { return h_.records; }
    // The record number; reccount() + 1 past the last record.
    u32 recno() const { return rec_; }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool deleted() const { return !record_.empty() && record_[0] == record_deleted; }
    // SET DELETED ON: GO TOP and SKIP pass over deleted records.
    void set_deleted(bool hide) { hide_deleted_ = hide; }

    Status go_top();
    Status go(u32 recno); // GO n; outside the table: past the end
    // SKIP n: forwards past the last record gives EOF; backwards before the
    // first stands on the first record with BOF.
    Status skip(long n = 1);

    // FIELDPOS: 1-based, 0 when the table has no such field (case-blind).
    int field_pos(std::string_view name) const;
    // The field of the current record; past the end a blank value. NIL
    // for a field the table does not have.
    Item field(std::string_view name) const;
    Item field_get(int pos) const;

  private:
    Status load(u32 recno);
    Status read_at(unsigned long offset, void* buf, unsigned len);

    pc::crt::runtime& dos_;
    Header h_;
    int handle_ = -1;
    u32 rec_ = 0;
    bool eof_ = true, bof_ = true, hide_deleted_ = false;
    std::string record_;
};

} // namespace rt::dbf
