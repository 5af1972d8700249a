// dBASE III tables: the bytes the writer lays out, and the work area that
// reads a table back through DOS (USE, GO TOP, SKIP, EOF, fields by name),
// refusing damaged files with a status.
#include "libs/menu_runtime/dbf.h"
#include "tests/unit/dos_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

using namespace rt::dbf;
using rt::Date;
using rt::Item;

const std::vector<Field> fields = {
    {"NAME", 'C', 6, 0}, {"COUNT", 'N', 5, 1}, {"DONE", 'L', 1, 0}, {"WHEN", 'D', 8, 0}};
const std::vector<Record> records = {
    {{"ab", "2.5", "T", "19971225"}},
    {{"gone", "-1", "F", ""}, true},
    {{"", "", "", ""}},
};

unsigned byte(const std::string& s, std::size_t at) {
    return static_cast<unsigned char>(s.at(at));
}

TEST(DbfBuild, HeaderDescriptorsRecordsAndEndMark) {
    const Built b = build(fields, records, 1997, 12, 25);
    ASSERT_EQ(b.error, "");
    const std::string& s = b.bytes;
    const std::size_t head = 32 + 4 * 32 + 1, rec = 1 + 6 + 5 + 1 + 8;
    ASSERT_EQ(s.size(), head + 3 * rec + 1);
    EXPECT_EQ(byte(s, 0), 0x03u);
    EXPECT_EQ(byte(s, 1), 97u);
    EXPECT_EQ(byte(s, 2), 12u);
    EXPECT_EQ(byte(s, 3), 25u);
    EXPECT_EQ(byte(s, 4) | byte(s, 5) << 8, 3u);
    EXPECT_EQ(byte(s, 6) | byte(s, 7), 0u);
    EXPECT_EQ(byte(s, 8) | byte(s, 9) << 8, head);
    EXPECT_EQ(byte(s, 10) | byte(s, 11) << 8, rec);
    EXPECT_EQ(s.substr(12, 20), std::string(20, '\0'));
    // The second descriptor: the name NUL padded in 11 bytes, the type,
    // four reserved bytes, the length and the decimals.
    EXPECT_EQ(s.substr(64, 11), std::string("COUNT\0\0\0\0\0\0", 11));
    EXPECT_EQ(s[64 + 11], 'N');
    EXPECT_EQ(byte(s, 64 + 16), 5u);
    EXPECT_EQ(byte(s, 64 + 17), 1u);
    EXPECT_EQ(byte(s, head - 1), 0x0Du);
    EXPECT_EQ(s.substr(head, rec), " ab      2.5T19971225");
    EXPECT_EQ(s.substr(head + rec, rec), "*gone     -1F        ");
    EXPECT_EQ(s.substr(head + 2 * rec, rec), std::string(rec, ' '));
    EXPECT_EQ(byte(s, s.size() - 1), 0x1Au);
}

TEST(DbfBuild, RefusesWhatATableCannotHold) {
    struct Row {
        std::vector<Field> f;
        std::vector<Record> r;
        const char* error;
    } rows[] = {
        {{}, {}, "a table needs a field"},
        {{{"ELEVENCHARS", 'C', 1, 0}}, {}, "field name 'ELEVENCHARS' is not 1-10 characters"},
        {{{"A", 'C', 1, 0}, {"a", 'N', 1, 0}}, {}, "field a is named twice"},
        {{{"A", 'X', 1, 0}}, {}, "field A has an unknown type"},
        {{{"A", 'L', 2, 0}}, {}, "field A has a bad length"},
        {{{"A", 'C', 0, 0}}, {}, "field A has a bad length"},
        {{{"A", 'N', 3, 3}}, {}, "field A has a bad numeric width"},
        {{{"A", 'N', 20, 0}}, {}, "field A has a bad numeric width"},
        {{{"A", 'C', 2, 1}}, {}, "field A has decimals"},
        {{{"A", 'C', 2, 0}}, {{{"abc"}}}, "record 1: 'abc' does not fit field A"},
        {{{"A", 'C', 2, 0}}, {{{"a", "b"}}}, "record 1 has 2 values for 1 fields"},
        {{{"A", 'L', 1, 0}}, {{{"T"}}, {{"x"}}}, "record 2: 'x' is not logical"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(build(r.f, r.r, 2000, 1, 1).error, r.error) << r.error;
}

struct Dbf : dos_test::DosTest {
    std::unique_ptr<Table> t;
    Status use(const std::string& bytes, const char* name = "t.dbf") {
        c.file(name, bytes);
        boot();
        t = std::make_unique<Table>(*rt);
        return t->use((std::string("C:\\") + name).c_str());
    }
    std::string table() const { return build(fields, records, 1997, 12, 25).bytes; }
};

TEST_F(Dbf, UseGoTopSkipAndEofWalkTheRecords) {
    ASSERT_EQ(use(table()), Status::ok);
    EXPECT_EQ(t->reccount(), 3u);
    EXPECT_EQ(t->header().year, 1997);
    EXPECT_EQ(t->recno(), 1u);
    EXPECT_FALSE(t->eof());
    EXPECT_EQ(*t->field("name").str(), "ab    ") << "character fields keep their padding";
    EXPECT_EQ(*t->field("Count").num(), 2.5);
    EXPECT_TRUE(*t->field("DONE").flag());
    EXPECT_EQ(*t->field("when").date(), Date::from_ymd(1997, 12, 25));
    EXPECT_TRUE(t->field("NOSUCH").is_nil());
    EXPECT_EQ(t->field_pos("when"), 4);
    EXPECT_FALSE(t->deleted());

    EXPECT_EQ(t->skip(), Status::ok);
    EXPECT_TRUE(t->deleted()) << "SET DELETED OFF shows deleted records";
    EXPECT_EQ(*t->field("COUNT").num(), -1);
    EXPECT_EQ(*t->field("WHEN").date(), Date{}) << "a blank date is the empty date";
    EXPECT_EQ(t->skip(), Status::ok);
    EXPECT_EQ(*t->field("COUNT").num(), 0);
    EXPECT_FALSE(*t->field("DONE").flag());
    EXPECT_FALSE(t->eof());

    // Past the last record: EOF on the phantom record, whose fields are blank.
    EXPECT_EQ(t->skip(), Status::ok);
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(t->recno(), 4u);
    EXPECT_EQ(*t->field("NAME").str(), "      ");
    EXPECT_EQ(t->skip(), Status::ok);
    EXPECT_EQ(t->recno(), 4u) << "SKIP at the end stays there";

    EXPECT_EQ(t->skip(-1), Status::ok);
    EXPECT_EQ(t->recno(), 3u);
    EXPECT_FALSE(t->eof());
    EXPECT_EQ(t->skip(-5), Status::ok);
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->recno(), 1u) << "before the first record: on the first with BOF";
    EXPECT_EQ(t->go(9), Status::ok);
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(t->go_top(), Status::ok);
    EXPECT_EQ(*t->field("NAME").str(), "ab    ");

    // SET DELETED ON passes over the deleted record both ways.
    t->set_deleted(true);
    EXPECT_EQ(t->skip(), Status::ok);
    EXPECT_EQ(t->recno(), 3u);
    EXPECT_EQ(t->skip(-1), Status::ok);
    EXPECT_EQ(t->recno(), 1u);
    EXPECT_FALSE(t->bof());

    t->close();
    EXPECT_FALSE(t->used());
    EXPECT_EQ(t->skip(), Status::not_used);
    EXPECT_TRUE(t->field("NAME").is_nil());
}

TEST_F(Dbf, AnEmptyTableIsAtItsEndAndItsBeginning) {
    ASSERT_EQ(use(build(fields, {}, 2024, 2, 29).bytes), Status::ok);
    EXPECT_TRUE(t->eof());
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->recno(), 1u);
    EXPECT_EQ(*t->field("DONE").flag(), false);
    EXPECT_EQ(t->skip(), Status::ok);
    EXPECT_TRUE(t->eof());
}

TEST_F(Dbf, DamagedFilesAreRefused) {
    const std::string good = table();
    const std::size_t head = 32 + 4 * 32 + 1;
    auto with = [&](std::size_t at, unsigned v) {
        std::string s = good;
        s[at] = char(v);
        return s;
    };
    struct Row {
        const char* what;
        std::string bytes;
        Status status;
    } rows[] = {
        {"empty", "", Status::not_a_table},
        {"shorter than a header", good.substr(0, 20), Status::not_a_table},
        {"a text file", std::string(200, 'x'), Status::not_a_table},
        {"dBASE IV version", with(0, 0x04), Status::not_a_table},
        {"header without room for a field", with(8, 33), Status::not_a_table},
        {"header longer than the file", with(9, 0xF0), Status::truncated},
        {"only the header's start", good.substr(0, 40), Status::truncated},
        {"record length off by one", with(10, byte(good, 10) + 1), Status::bad_fields},
        {"no terminator", with(head - 1, 0x20), Status::bad_fields},
        {"unknown field type", with(32 + 11, 'X'), Status::bad_fields},
        {"a date field of 7", with(32 * 4 + 16, 7), Status::bad_fields},
        {"a record cut short", good.substr(0, good.size() - 2), Status::truncated},
        {"four billion records", with(7, 0xFF), Status::truncated},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(use(r.bytes), r.status) << r.what;
        EXPECT_FALSE(t->used()) << r.what;
        EXPECT_TRUE(t->field("NAME").is_nil()) << r.what;
        EXPECT_EQ(t->go_top(), Status::not_used) << r.what;
    }
    // Without its end mark a table still reads.
    EXPECT_EQ(use(good.substr(0, good.size() - 1)), Status::ok);
    EXPECT_EQ(t->reccount(), 3u);
}

TEST_F(Dbf, DosFailuresComeBackAsStatus) {
    {
        boot();
        Table missing(*rt);
        EXPECT_EQ(missing.use("C:\\NONE.DBF"), Status::cannot_open);
        EXPECT_EQ(missing.use("Q:\\T.DBF"), Status::cannot_open);
    }

    fs->fail(pc::dos::FaultFs::Op::read, EIO, "t.dbf");
    EXPECT_EQ(use(table()), Status::read_fault);
    EXPECT_FALSE(t->used());
    fs->clear();
    // A record that cannot be read after USE leaves the area where it was.
    ASSERT_EQ(use(table()), Status::ok);
    fs->fail(pc::dos::FaultFs::Op::read, EIO, "t.dbf");
    EXPECT_EQ(t->skip(), Status::read_fault);
    EXPECT_EQ(t->recno(), 1u);
    EXPECT_EQ(*t->field("NAME").str(), "ab    ");
}

} // namespace
