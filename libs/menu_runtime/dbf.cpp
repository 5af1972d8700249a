/*
 * Writes a dBASE table from field and record lists, parses and checks a table's header, and walks
 * a table through DOS calls with one record in memory. build and parse_header share check_field,
 * so written and read fields obey the same rules. In Table, use opens the file and parses the
 * header; go_top, go and skip move by calling load, which fills record_ and sets rec_ and eof_ but
 * leaves bof_ to its callers. field_get cuts its text from record_ at the header's offsets and has
 * value convert it.
 */
#include "libs/menu_runtime/dbf.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace rt::dbf {
namespace {

// Header offsets.
constexpr std::size_t at_version = 0, at_year = 1, at_month = 2, at_day = 3, at_records = 4,
                      at_header_length = 8, at_record_length = 10;
// Descriptor offsets.
constexpr std::size_t at_type = 11, at_length = 16, at_decimals = 17;

// Low byte first: 0161h is stored as 61h, 01h. It overwrites bytes in place, so the string must
// already reach past `at + 1`.
void put16(std::string& s, std::size_t at, unsigned v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char((v >> 8) & 0xFF);
}
void put32(std::string& s, std::size_t at, u32 v) {
    put16(s, at, v & 0xFFFF);
    put16(s, at + 2, v >> 16);
}
// Plain char may be signed; without the cast a byte such as 83h could come back negative and spoil
// the comparisons and shifts built on it.
unsigned get8(std::string_view s, std::size_t at) {
    return static_cast<unsigned char>(s[at]);
}
unsigned get16(std::string_view s, std::size_t at) {
    return get8(s, at) | get8(s, at + 1) << 8;
}
u32 get32(std::string_view s, std::size_t at) {
    return get16(s, at) | u32(get16(s, at + 2)) << 16;
}

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

bool known_type(char t) {
    return t == 'C' || t == 'N' || t == 'L' || t == 'D' || t == 'M';
}

// The length a field of this type must have, 0 when it is free.
unsigned fixed_length(char t) {
    return t == 'L' ? 1 : t == 'D' ? 8 : t == 'M' ? 10 : 0;
}

// Gives an empty string for a sound field, otherwise the message build hands on; parse_header
// tests only whether it is empty.
std::string check_field(const Field& f) {
    if (f.name.empty() || f.name.size() > max_name)
        return "field name '" + f.name + "' is not 1-10 characters";
    if (!known_type(f.type)) return "field " + f.name + " has an unknown type";
    // Length 0 is refused for every type, while L, D and M must have exactly 1, 8 and 10.
    if (f.length == 0 || (fixed_length(f.type) && f.length != fixed_length(f.type)))
        return "field " + f.name + " has a bad length";
    // Decimals must be fewer than the length: length 5 with 2 passes, length 5 with 5 does not.
    if (f.type == 'N' && (f.length > max_numeric || f.decimals >= f.length))
        return "field " + f.name + " has a bad numeric width";
    if (f.type != 'N' && f.decimals) return "field " + f.name + " has decimals";
    return {};
}

} // namespace

// Each error return carries empty bytes, so a caller never receives part of a table.
Built build(const std::vector<Field>& fields, const std::vector<Record>& records, int year,
            int month, int day) {
    if (fields.empty()) return {{}, "a table needs a field"};
    // Starts at 1 for the flag byte ahead of the first field.
    std::size_t record_length = 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (std::string e = check_field(fields[i]); !e.empty()) return {{}, e};
        // Compared in upper case because names are written that way: "Name" and "NAME" would
        // become the same column.
        for (std::size_t j = 0; j < i; ++j)
            if (upper(fields[j].name) == upper(fields[i].name))
                return {{}, "field " + fields[i].name + " is named twice"};
        record_length += fields[i].length;
    }
    // The last 1 is the terminator: three fields give 32 + 96 + 1 = 129.
    const std::size_t header_length = header_size + descriptor_size * fields.size() + 1;
    // Both lengths go into 16-bit header words, where put16 would silently drop the higher bits.
    if (record_length > 0xFFFF || header_length > 0xFFFF) return {{}, "the record is too long"};

    // The zero fill supplies the NUL padding after each name and the header bytes that are not set
    // below.
    std::string out(header_length, '\0');
    out[at_version] = char(version_plain);
    // One byte holds the year: 1995 becomes 95, 2024 becomes 124, and years before 1900 become 0.
    out[at_year] = char(std::clamp(year - 1900, 0, 255));
    out[at_month] = char(month);
    out[at_day] = char(day);
    put32(out, at_records, u32(records.size()));
    put16(out, at_header_length, unsigned(header_length));
    put16(out, at_record_length, unsigned(record_length));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t d = header_size + descriptor_size * i;
        const std::string name = upper(fields[i].name);
        std::copy(name.begin(), name.end(), out.begin() + std::ptrdiff_t(d));
        out[d + at_type] = fields[i].type;
        out[d + at_length] = char(fields[i].length);
        out[d + at_decimals] = char(fields[i].decimals);
    }
    out[header_length - 1] = char(header_end);

    for (std::size_t r = 0; r < records.size(); ++r) {
        const Record& rec = records[r];
        // Must come before the field loop, which indexes the values by field number.
        if (rec.values.size() != fields.size())
            return {{},
                    "record " + std::to_string(r + 1) + " has " +
                        std::to_string(rec.values.size()) + " values for " +
                        std::to_string(fields.size()) + " fields"};
        out += rec.deleted ? record_deleted : record_live;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Field& f = fields[i];
            const std::string& v = rec.values[i];
            // Also protects the padding below: with a longer value the unsigned subtraction would
            // wrap to a huge count.
            if (v.size() > f.length)
                return {{},
                        "record " + std::to_string(r + 1) + ": '" + v + "' does not fit field " +
                            f.name};
            // Longer values were refused above, so only the empty one skips this test; it is
            // written as a blank.
            if (f.type == 'L' && v.size() == 1 &&
                std::string_view("TtYyFfNn?").find(v[0]) == std::string_view::npos)
                return {{}, "record " + std::to_string(r + 1) + ": '" + v + "' is not logical"};
            // In a field of length 5, "42" becomes three blanks and 42 for type N, but 42 and
            // three blanks for the others.
            const std::string pad(f.length - v.size(), ' ');
            out += f.type == 'N' ? pad + v : v + pad;
        }
    }
    out += char(file_end);
    return {out, {}};
}

std::string_view describe(Status s) {
    switch (s) {
    case Status::ok:
        return "done";
    case Status::cannot_open:
        return "the table cannot be opened";
    case Status::read_fault:
        return "the table cannot be read";
    case Status::not_a_table:
        return "the file is not a dBASE table";
    case Status::bad_fields:
        return "the table's fields are damaged";
    case Status::truncated:
        return "the table is cut short";
    case Status::not_used:
        return "no table is in use";
    }
    return "unknown";
}

// A read_fault here means that `bytes` stops short of the header's own length. h.header_length is
// already filled in by then, and Table::use relies on that to size its second read.
Status parse_header(std::string_view bytes, unsigned long long file_size, Header& h) {
    h = Header{};
    if (bytes.size() < header_size || file_size < header_size) return Status::not_a_table;
    h.version = u8(get8(bytes, at_version));
    if (h.version != version_plain && h.version != version_memo) return Status::not_a_table;
    h.year = 1900 + int(get8(bytes, at_year));
    h.month = int(get8(bytes, at_month));
    h.day = int(get8(bytes, at_day));
    h.records = get32(bytes, at_records);
    h.header_length = u16(get16(bytes, at_header_length));
    h.record_length = u16(get16(bytes, at_record_length));
    // At least one descriptor and the terminator.
    if (h.header_length < header_size + descriptor_size + 1 || h.record_length < 2)
        return Status::not_a_table;
    // Tested before the next line, so that read_fault is given only when the file does hold the
    // whole header and reading more can help.
    if (file_size < h.header_length) return Status::truncated;
    if (bytes.size() < h.header_length) return Status::read_fault;

    // The descriptors run up to the terminator, which must stand inside
    // the header.
    std::size_t d = header_size;
    unsigned offset = 1;
    for (;; d += descriptor_size) {
        if (d >= h.header_length) return Status::bad_fields;
        if (get8(bytes, d) == header_end) break;
        // A descriptor must leave at least one header byte after it for the terminator.
        if (d + descriptor_size >= h.header_length) return Status::bad_fields;
        Field f;
        std::string_view raw = bytes.substr(d, name_size);
        // Without a NUL, find gives npos and the minimum cuts the name at ten characters.
        f.name = std::string(raw.substr(0, std::min(raw.find('\0'), max_name)));
        f.type = bytes[d + at_type];
        f.length = u8(get8(bytes, d + at_length));
        f.decimals = u8(get8(bytes, d + at_decimals));
        // Older writers put any decimals into character fields.
        if (f.type == 'C') f.decimals = 0;
        if (!check_field(f).empty()) return Status::bad_fields;
        // With fields of length 10 and 5 the offsets are 1 and 11, and the sum ends at 16, the
        // record length expected below.
        h.offsets.push_back(u16(offset));
        offset += f.length;
        h.fields.push_back(std::move(f));
    }
    // The equality keeps every offset within 16 bits and every field inside the record, which
    // field_get's substr depends on.
    if (h.fields.empty() || offset != h.record_length) return Status::bad_fields;
    // Worked out in 64 bits, since a 32-bit count times a 16-bit length can exceed 32 bits. The
    // end mark is not counted, so a file without it passes.
    const unsigned long long need =
        (unsigned long long)h.header_length + (unsigned long long)h.records * h.record_length;
    if (file_size < need) return Status::truncated;
    return Status::ok;
}

Item value(const Field& f, std::string_view text) {
    switch (f.type) {
    case 'N': {
        // strtod needs a terminated string; run on the view itself it could read on into the next
        // field's digits.
        const std::string t(text);
        const char* p = t.c_str();
        while (*p == ' ')
            ++p;
        return *p ? Item(std::strtod(p, nullptr)) : Item(0);
    }
    case 'L': {
        const char c = text.empty() ? ' ' : text[0];
        return Item(c == 'T' || c == 't' || c == 'Y' || c == 'y');
    }
    case 'D': {
        int y = 0, m = 0, d = 0;
        const std::string t(text);
        // The widths split "19950317" into 1995, 3 and 17; blank or unreadable text falls through
        // to the empty date.
        if (t.size() == 8 && std::sscanf(t.c_str(), "%4d%2d%2d", &y, &m, &d) == 3 && m >= 1 &&
            m <= 12 && d >= 1 && d <= 31)
            return Item(Date::from_ymd(y, m, d));
        return Item(Date{});
    }
    default:
        return Item(std::string(text));
    }
}

// --- the work area ---

Status Table::read_at(unsigned long offset, void* buf, unsigned len) {
    // lseek returns the new position, so a failure's -1 differs from the offset too.
    if (dos_.lseek(handle_, long(offset), SEEK_SET) != long(offset)) return Status::read_fault;
    unsigned done = 0;
    // A read may deliver fewer bytes than asked, so it goes on until `len` is reached; 0 means the
    // file ended early.
    while (done < len) {
        const int n = dos_._read(handle_, static_cast<char*>(buf) + done, len - done);
        if (n <= 0) return Status::read_fault;
        done += unsigned(n);
    }
    return Status::ok;
}

// The previous table is closed first, so a failed USE leaves the work area empty.
Status Table::use(const char* path) {
    close();
    const int handle = dos_._open(path, 0);
    if (handle < 0) return Status::cannot_open;
    handle_ = handle;
    const long size = dos_.lseek(handle_, 0, SEEK_END);
    std::string head(header_size, '\0');
    Status s = size < 0 ? Status::read_fault : Status::ok;
    if (s == Status::ok && size < long(header_size)) s = Status::not_a_table;
    if (s == Status::ok) s = read_at(0, head.data(), unsigned(head.size()));
    if (s == Status::ok) {
        s = parse_header(head, (unsigned long long)size, h_);
        // The first 32 bytes alone cannot hold the fields: read the rest
        // of the header and look again.
        if (s == Status::read_fault) {
            // The second read starts again at offset 0, because parse_header expects the header
            // from its first byte.
            head.resize(h_.header_length);
            s = read_at(0, head.data(), unsigned(head.size()));
            if (s == Status::ok) s = parse_header(head, (unsigned long long)size, h_);
        }
    }
    if (s == Status::ok) s = go_top();
    // Closing on any failure means that after use returns, used() implies a checked header.
    if (s != Status::ok) close();
    return s;
}

// May be called with nothing open. Emptying record_ makes deleted() false and field_get NIL.
void Table::close() {
    if (handle_ >= 0) dos_._close(handle_);
    handle_ = -1;
    h_ = Header{};
    rec_ = 0;
    eof_ = bof_ = true;
    record_.clear();
}

Status Table::load(u32 recno) {
    // A number outside the table is no error: with 5 records, 0 and 9 both give record 6, EOF and
    // a blank record.
    if (recno < 1 || recno > h_.records) {
        rec_ = h_.records + 1;
        eof_ = true;
        record_.assign(h_.record_length, ' ');
        return Status::ok;
    }
    // Read into a separate buffer, so a failed read leaves the current record and its number as
    // they were.
    std::string buf(h_.record_length, ' ');
    const Status s = read_at(h_.header_length + (unsigned long)(recno - 1) * h_.record_length,
                             buf.data(), h_.record_length);
    if (s != Status::ok) return s;
    rec_ = recno;
    eof_ = false;
    record_ = std::move(buf);
    return Status::ok;
}

// Loads from record 1 until one may be shown; load's EOF past the last record ends the loop.
Status Table::go_top() {
    if (!used()) return Status::not_used;
    bof_ = false;
    for (u32 r = 1;; ++r) {
        if (Status s = load(r); s != Status::ok) return s;
        if (eof_ || !hide_deleted_ || !deleted()) break;
    }
    // An empty table (or one of deleted records only) is at its end and
    // its beginning at once.
    bof_ = eof_;
    return Status::ok;
}

// Deleted records are not passed over here, even when they are hidden.
Status Table::go(u32 recno) {
    if (!used()) return Status::not_used;
    bof_ = false;
    return load(recno);
}

Status Table::skip(long n) {
    if (!used()) return Status::not_used;
    bof_ = false;
    // SKIP 0 reads the current record afresh and stays on it, even if it is deleted and hidden.
    if (n == 0) return load(rec_);
    const long step = n > 0 ? 1 : -1;
    for (long left = n > 0 ? n : -n; left > 0; --left) {
        if (step > 0 && eof_) return Status::ok;
        u32 r = rec_;
        // One step may load several records, as hidden ones do not count: with record 2 of 4
        // deleted, SKIP 2 from record 1 ends on 4.
        for (;;) {
            if (step < 0 && r <= 1) {
                // Before the first record: back on the first one shown.
                if (Status s = go_top(); s != Status::ok) return s;
                bof_ = true;
                return Status::ok;
            }
            // Past the end rec_ is the count plus 1, so with 5 records a step back from EOF goes
            // from 6 to 5.
            r = step > 0 ? r + 1 : std::min(r - 1, h_.records);
            if (Status s = load(r); s != Status::ok) return s;
            if (eof_ || !hide_deleted_ || !deleted()) break;
        }
    }
    return Status::ok;
}

int Table::field_pos(std::string_view name) const {
    const std::string u = upper(name);
    for (std::size_t i = 0; i < h_.fields.size(); ++i)
        if (upper(h_.fields[i].name) == u) return int(i + 1);
    return 0;
}

Item Table::field_get(int pos) const {
    // record_ is empty when no table is open; past the end it holds blanks, so fields still
    // convert there.
    if (pos < 1 || std::size_t(pos) > h_.fields.size() || record_.empty()) return {};
    const Field& f = h_.fields[std::size_t(pos - 1)];
    return value(f, std::string_view(record_).substr(h_.offsets[std::size_t(pos - 1)], f.length));
}

Item Table::field(std::string_view name) const {
    // An unknown name gives position 0, which field_get answers with NIL.
    return field_get(field_pos(name));
}

} // namespace rt::dbf
