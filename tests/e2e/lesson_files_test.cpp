// The lesson files of the package disk: the Johab conversion, the program
// texts that are the compiled lesson sources, the explanations, and the
// lesson table read back through DOS and by an independent dBASE reader.
#include "host/lesson_files.h"
#include "host/package.h"
#include "host/programs.h"
#include "libs/hangul/ks.h"
#include "libs/menu_runtime/dbf.h"
#include "tests/support/host_tree.h"
#include "tests/support/lesson_sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <regex>
#include <sstream>

namespace {

using testing_support::Tree;
namespace fs = std::filesystem;

const fs::path source_dir = MIRTEL_SOURCE_DIR;

std::string lf(std::string s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out += s[i];
    return out;
}

TEST(Johab, CharactersAndTheirCodes) {
    struct Row {
        std::string utf8, johab, error;
    } rows[] = {
        {"한글", "\xD0\x65\x8B\x69", ""},
        {"가힣", "\x88\x61\xD3\xBD", ""},
        {"C:\\DOS ~", "C:\\DOS ~", ""}, // ASCII as it is: no won sign for the backslash
        {"ㄱ 漢", "\x88\x41 \xF7\xD3", ""},
        {"한\r\n글", "\xD0\x65\r\n\x8B\x69", ""},
        {"ok\n\nnot é here", "", "line 3: U+00E9 has no Johab code"},
        {"a\nb\xFF", "", "line 2: the byte FF has no Johab code"},
    };
    for (const Row& r : rows) {
        const host::Text t = host::to_johab(r.utf8);
        EXPECT_EQ(t.error, r.error) << r.utf8;
        EXPECT_EQ(t.bytes, r.johab) << r.utf8;
        if (r.error.empty()) {
            EXPECT_EQ(host::from_johab(t.bytes).bytes, r.utf8);
        }
    }
    EXPECT_EQ(host::from_johab("ab\n\xD0").error, "line 2: a Johab code is cut short");
    EXPECT_EQ(host::from_johab("\xFF\xFF").error, "line 1: FFFF is no Johab code");
    EXPECT_EQ(host::crlf("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
}

// The conversion against the library's own KS C 5601 table: every one of
// the 2350 KS syllables, through Unicode, lands on the library's code.
TEST(Johab, AgreesWithTheLibrarysKsTableOnEverySyllable) {
    iconv_t cd = iconv_open("UTF-8", "EUC-KR");
    ASSERT_NE(cd, iconv_t(-1));
    for (int i = 0; i < hangul::ks_syllables; ++i) {
        char ks[2] = {char(0xB0 + i / 94), char(0xA1 + i % 94)}, out[8];
        char* in = ks;
        char* o = out;
        std::size_t in_left = 2, out_left = sizeof out;
        ASSERT_NE(iconv(cd, &in, &in_left, &o, &out_left), std::size_t(-1));
        const host::Text j = host::to_johab(std::string(out, sizeof out - out_left));
        ASSERT_EQ(j.bytes.size(), 2u) << i;
        const unsigned code = unsigned(static_cast<unsigned char>(j.bytes[0])) << 8 |
                              static_cast<unsigned char>(j.bytes[1]);
        ASSERT_EQ(code, hangul::f_syllable_table[i]) << i;
    }
    iconv_close(cd);
}

struct Disk : ::testing::Test {
    Tree disk;
    Disk() {
        EXPECT_EQ(
            host::write_package_disk(disk.root(), source_dir / "package", host::builtin_programs()),
            "");
    }
};

// Every source the build compiled stands on the disk under its own name,
// in Johab with CR LF, and converts back to the very bytes of the tree; a
// lesson's .ccc (what the menu shell shows) is its .c. Every lesson is
// among them, includes the course's lesson.h, and speaks Korean; every
// course file a lesson includes stands on the disk beside it, and the two
// listings name the formatters they share.
TEST_F(Disk, ProgramTextsAreTheCompiledSourcesInJohab) {
    const auto sources = testing_support::lesson_sources();
    ASSERT_EQ(sources.size(), host::lessons.size() + 4);
    for (const std::string& path : sources) {
        const std::string name = testing_support::disk_name(path);
        const std::string own = Tree::from((source_dir / path).string());
        ASSERT_FALSE(own.empty()) << path;
        const std::string johab = disk.read(name);
        EXPECT_EQ(johab, host::crlf(johab)) << name << ": every line ends in CR LF";
        const host::Text back = host::from_johab(johab);
        EXPECT_EQ(back.error, "") << name;
        EXPECT_EQ(lf(back.bytes), own) << name;
        EXPECT_TRUE(std::any_of(own.begin(), own.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            << name << " has its comments in Korean";
    }
    for (const host::Lesson& l : host::lessons) {
        const std::string name(l.program);
        ASSERT_NE(std::find(sources.begin(), sources.end(), "programs/lessons/" + name + ".c"),
                  sources.end())
            << name;
        EXPECT_EQ(disk.read(name + ".ccc"), disk.read(name + ".c")) << name;
        const std::string text = disk.read(name + ".c");
        EXPECT_NE(text.find("#include \"lesson.h\"\r\n"), std::string::npos) << name;
        EXPECT_EQ(text.find("#include \"listing.h\"\r\n") != std::string::npos,
                  name == "q022" || name == "q023")
            << name;
        static const std::regex quoted("#include \"([^\"]+)\"\r\n");
        for (std::sregex_iterator i(text.begin(), text.end(), quoted), end; i != end; ++i)
            EXPECT_TRUE(disk.exists((*i)[1])) << name << " includes " << (*i)[1];
    }
}

// A source line wider than the shell's pane (76 cells, two for a Hangul
// syllable) or a character Johab lacks stops the package disk, naming the
// file and the line.
TEST(LessonFiles, AWideOrUnconvertibleSourceLineIsRefused) {
    std::string syllables;
    for (int i = 0; i < 38; ++i) syllables += "한";
    struct Row {
        std::string text, error;
    } rows[] = {
        {"int a;\n" + std::string(76, 'x') + "\n", ""},
        {"/* " + syllables.substr(0, 35 * 3) + " */\n", ""}, // 3 + 70 + 3 cells
        {syllables + "\n", ""},
        {"/* " + syllables.substr(0, 36 * 3) + " */\n",
         "programs/lessons/q009.c:1: the line is wider than 76 cells"},
        {"int a;\n\n" + std::string(77, 'x') + "\n",
         "programs/lessons/q009.c:3: the line is wider than 76 cells"},
        {syllables + "x\n", "programs/lessons/q009.c:1: the line is wider than 76 cells"},
        {"/* é */\n", "programs/lessons/q009.c: line 1: U+00E9 has no Johab code"},
    };
    for (const Row& r : rows) {
        const host::Text t = host::source_text({"programs/lessons/q009.c", r.text});
        EXPECT_EQ(t.error, r.error) << r.text;
    }
}

TEST_F(Disk, ExplanationsAreTheirUtf8SourcesInJohab) {
    for (const host::Lesson& l : host::lessons) {
        const std::string name(l.program);
        const std::string utf8 =
            Tree::from((source_dir / "package/lessons" / (name + ".ttt")).string());
        const std::string ttt = disk.read(name + ".ttt");
        const host::Text back = host::from_johab(ttt);
        EXPECT_EQ(back.error, "") << name;
        EXPECT_EQ(lf(back.bytes), utf8) << name;
        EXPECT_EQ(ttt, host::crlf(ttt)) << name << ": every line ends in CR LF";
        const auto lines = std::count(utf8.begin(), utf8.end(), '\n');
        EXPECT_GE(lines, 15) << name;
        EXPECT_LE(lines, 40) << name;
        std::string program = "(Q";
        program.append(name, 1).append(")");
        EXPECT_NE(utf8.substr(0, utf8.find('\n')).find(program), std::string::npos)
            << name << " names its program in its title line";
    }
}

TEST(LessonFiles, AnExplanationThatDoesNotConvertStopsTheDisk) {
    Tree files, disk;
    files.file("lessons/q012.ttt", "제목\n\n본문 é\n");
    const std::string err =
        host::write_package_disk(disk.root(), files.root(), host::builtin_programs());
    EXPECT_EQ(err, files.path("lessons/q012.ttt") + ": line 3: U+00E9 has no Johab code");
    files.file("lessons/q012.ttt", std::string(39, 'x') + std::string(20, '\xEA') + "\n");
    EXPECT_NE(host::write_package_disk(disk.root(), files.root(), host::builtin_programs())
                  .find("q012.ttt"),
              std::string::npos);
    files.file("lessons/q012.ttt", "x" + std::string(76, ' ') + "\n");
    EXPECT_EQ(host::write_package_disk(disk.root(), files.root(), host::builtin_programs()),
              files.path("lessons/q012.ttt") + ":1: the line is wider than 76 cells");
}

// The lesson table through the machine's DOS, as the shell reads it.
struct Probe final : pc::crt::runtime {
    using runtime::runtime;
    int main(int, char**) override { return 0; }
};

TEST_F(Disk, TheLessonTableReadsBackFieldByField) {
    pc::MachineSettings s;
    s.pace = pc::Clock::Pace::instant;
    s.dos.mounts = {{'A', disk.root(), "\\"}};
    pc::Machine m(s);
    Probe dos(m);
    rt::dbf::Table t(dos);
    ASSERT_EQ(t.use("A:\\SUBMENU.DBF"), rt::dbf::Status::ok);
    EXPECT_EQ(t.reccount(), host::lessons.size());
    std::vector<std::string> names;
    for (const auto& f : t.header().fields)
        names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"CHAPTER", "LESSON", "CHAPTITLE", "TITLE", "PROGRAM",
                                               "SOURCE", "EXPLAIN"}));
    auto text = [&](const char* field) {
        std::string v = *t.field(field).str();
        v.erase(v.find_last_not_of(' ') + 1);
        return v;
    };
    for (const host::Lesson& l : host::lessons) {
        ASSERT_FALSE(t.eof()) << l.program;
        EXPECT_FALSE(t.deleted());
        EXPECT_EQ(*t.field("CHAPTER").num(), l.chapter);
        EXPECT_EQ(*t.field("LESSON").num(), l.number);
        EXPECT_EQ(host::from_johab(text("CHAPTITLE")).bytes, l.chapter_title);
        EXPECT_EQ(host::from_johab(text("TITLE")).bytes, l.title);
        std::string upper(l.program);
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(text("PROGRAM"), upper);
        EXPECT_EQ(text("SOURCE"), upper + ".CCC");
        EXPECT_EQ(text("EXPLAIN"), upper + ".TTT");
        ASSERT_EQ(t.skip(), rt::dbf::Status::ok);
    }
    EXPECT_TRUE(t.eof());
}

// Python's dbfread, a reader written apart from ours, sees the same rows.
std::string python_with_dbfread() {
    for (const char* py : {"/usr/bin/python3", "python3"}) {
        const std::string probe = std::string(py) + " -c 'import dbfread' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return py;
    }
    return {};
}

// The rows dbfread gives for a table: its field names, then each record
// as repr() values ("-" before a deleted one).
std::string dbfread_rows(const std::string& py, const Tree& t, const std::string& table) {
    const std::string script = t.path("rows.py"), out = t.path("rows.txt");
    {
        std::ofstream f(script);
        f << "import sys, dbfread\n"
             "t = dbfread.DBF(sys.argv[1], encoding='johab', char_decode_errors='strict')\n"
             "with open(sys.argv[2], 'w', encoding='utf-8') as o:\n"
             "    o.write(','.join(t.field_names) + '\\n')\n"
             "    for mark, rows in (('', t), ('-', t.deleted)):\n"
             "        for r in rows:\n"
             "            o.write(mark + '|'.join(repr(v) for v in r.values()) + '\\n')\n";
    }
    const std::string cmd = py + " " + script + " " + t.path(table) + " " + out + " 2>&1";
    if (std::system(cmd.c_str()) != 0) return "failed: " + cmd;
    return t.read("rows.txt");
}

TEST_F(Disk, AnIndependentDbaseReaderSeesTheSameRows) {
    const std::string py = python_with_dbfread();
    if (py.empty()) GTEST_SKIP() << "python3 with dbfread is not installed";
    std::ostringstream want;
    want << "CHAPTER,LESSON,CHAPTITLE,TITLE,PROGRAM,SOURCE,EXPLAIN\n";
    for (const host::Lesson& l : host::lessons) {
        std::string upper(l.program);
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        want << l.chapter << "|" << l.number << "|'" << l.chapter_title << "'|'" << l.title << "'|'"
             << upper << "'|'" << upper << ".CCC'|'" << upper << ".TTT'\n";
    }
    EXPECT_EQ(dbfread_rows(py, disk, "submenu.dbf"), want.str());

    // Every field type the writer knows, blank values and a deleted record.
    const rt::dbf::Built b = rt::dbf::build(
        {{"NAME", 'C', 6, 0}, {"COUNT", 'N', 5, 1}, {"DONE", 'L', 1, 0}, {"WHEN", 'D', 8, 0}},
        {{{"ab", "2.5", "T", "19971225"}}, {{"gone", "-1", "F", ""}, true}, {{"", "", "", ""}}},
        2000, 2, 29);
    ASSERT_EQ(b.error, "");
    disk.file("types.dbf", b.bytes);
    EXPECT_EQ(dbfread_rows(py, disk, "types.dbf"), "NAME,COUNT,DONE,WHEN\n"
                                                   "'ab'|2.5|True|datetime.date(1997, 12, 25)\n"
                                                   "''|None|None|None\n"
                                                   "-'gone'|-1|False|None\n");
}

} // namespace
