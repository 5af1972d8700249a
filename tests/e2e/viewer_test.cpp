// The directory viewer over fixture trees: its screen, the list and its
// colours, the cursor bar's moves, the status fields, the clock and the Ctrl
// and Alt bars, checked by the bytes in video memory.
#include "pc/dos/dos.h"
#include "tests/e2e/harness.h"
#include "tests/support/host_tree.h"
#include "tests/support/setup.h"

#include <gtest/gtest.h>

namespace {

using e2e::run_program;
using testing_support::drives;
using testing_support::files;
using testing_support::local;
using testing_support::set_mtime;
using testing_support::Tree;

// Names f00.txt, f01.txt ... of one byte each, in a root of their own.
const testing_support::FileSet txt_files{.name = "f%02d.txt", .bytes = 1};

// The bar: the one field in the list whose first cell has a background.
std::pair<int, int> bar_at(e2e::Run& r) {
    for (int row = 3; row <= 21; ++row)
        for (int col : {1, 21, 41, 61})
            if (r.video().cell(row, col).attr & 0xF0) return {col, row - 2};
    return {0, 0};
}

std::vector<unsigned> attrs_of(std::initializer_list<std::pair<int, unsigned>> runs) {
    std::vector<unsigned> v;
    for (auto [n, a] : runs) v.insert(v.end(), std::size_t(n), a);
    return v;
}

TEST(Viewer, ScreenOfASubdirectory) {
    Tree c;
    c.dir("work/sub").file("work/prog.exe", std::string(1234567, 'x'));
    c.file("work/run.bat", "12").file("work/notes.txt", "abc").file("work/readme", "");
    c.file("work/big.zip", std::string(12345678, 'z'));
    auto r = run_program("q000", "", drives(c, "\\WORK"));

    // Key row: "F2" and its label, then a separator and a digit per slot.
    EXPECT_EQ(r.text(0, 0, 2), "F2");
    EXPECT_EQ(r.text(0, 70, 4), "\xB3" "9KW");
    EXPECT_EQ(r.attrs(0, 10, 12), attrs_of({{1, 0x90}, {1, 0x9E}, {8, 0x9F}, {1, 0x90}, {1, 0x9E}}));
    EXPECT_EQ(r.text(1, 0, 80), "PATH" + std::string(67, ' ') + "Volume[] ");
    EXPECT_EQ(r.attrs(1, 0, 80), std::vector<unsigned>(80, 0x70));
    EXPECT_EQ(r.text(2, 18, 5), "\xCD\xCD\xD1\xCD\xCD");
    EXPECT_EQ(r.text(22, 59, 3), "\xCD\xCF\xCD");
    EXPECT_EQ(r.video().cell(21, 60).ch, 179);
    EXPECT_EQ(r.video().cell(21, 60).attr, 0x03);

    // Entries: "..", SUB, then the files in DOS order, then drive C:.
    EXPECT_EQ(r.text(3, 1, 19), "..           [Dir] ");
    EXPECT_EQ(r.text(4, 1, 19), "SUB          [Dir] ");
    EXPECT_EQ(r.text(5, 1, 19), "BIG      ZI12345678"); // eight digits cover the last letter
    EXPECT_EQ(r.text(6, 1, 19), "NOTES    TXT      3");
    EXPECT_EQ(r.text(7, 1, 19), "PROG     EXE1234567");
    EXPECT_EQ(r.text(8, 1, 19), "README            0");
    EXPECT_EQ(r.text(9, 1, 19), "RUN      BAT      2");
    EXPECT_EQ(r.text(10, 1, 19), "[-C-]              ");
    EXPECT_EQ(r.attrs(4, 1, 19), std::vector<unsigned>(19, 0x04));
    EXPECT_EQ(r.attrs(5, 1, 19), attrs_of({{13, 0x0D}, {6, 0x07}}));
    EXPECT_EQ(r.attrs(6, 1, 19), attrs_of({{13, 0x07}, {6, 0x07}}));
    EXPECT_EQ(r.attrs(7, 1, 19), attrs_of({{13, 0x0A}, {6, 0x07}}));
    EXPECT_EQ(r.attrs(9, 1, 19), attrs_of({{13, 0x0E}, {6, 0x07}}));
    EXPECT_EQ(r.attrs(10, 1, 19), std::vector<unsigned>(19, 0x04));
    EXPECT_EQ(r.attrs(11, 1, 19), std::vector<unsigned>(19, 0x00));

    // The bar on ".." (its colour 04h swapped) and "Up-Dir" below.
    EXPECT_EQ(r.attrs(3, 1, 19), std::vector<unsigned>(19, 0x40));
    EXPECT_EQ(r.text(24, 0, 29), "Up-Dir   \xB3        \xB3     \xB3    ");

    // Disk line: 5 files, 2 directories, their bytes.
    EXPECT_EQ(r.text(23, 0, 37), "    5 File    2 Dir   13,580,250 Byte");
    EXPECT_EQ(r.attrs(23, 0, 20), attrs_of({{6, 0x7F}, {4, 0x70}, {6, 0x7F}, {3, 0x70}, {1, 0x7F}}));
}

TEST(Viewer, RootHasNoParentAndDrivesAreListed) {
    Tree c, a, n;
    c.dir("dos").file("a.com", "1");
    pc::dos::DosSettings s = drives(c);
    s.mounts.push_back({'A', a.root()});
    pc::dos::Mount net{'E', n.root()};
    net.network = true;
    s.mounts.push_back(net);
    s.lastdrive = 8; // F: to H: exist as letters only
    auto r = run_program("q000", "<Down><Down><Down><Down>", s);
    EXPECT_EQ(r.text(3, 1, 19), "DOS          [Dir] ");
    EXPECT_EQ(r.text(4, 1, 12), "A        COM");
    EXPECT_EQ(r.attrs(4, 1, 13), std::vector<unsigned>(13, 0x0B));
    EXPECT_EQ(r.text(5, 1, 5), "[-A-]");
    EXPECT_EQ(r.text(6, 1, 5), "[-C-]");
    EXPECT_EQ(r.text(7, 1, 5), "[-E-]");
    EXPECT_EQ(r.text(8, 1, 5), "     ");
    // Four Downs: the fifth field is empty, so the bar stays on E:, a
    // redirected drive.
    EXPECT_EQ(bar_at(r), (std::pair{1, 5}));
    EXPECT_EQ(r.text(24, 0, 18), "Drive E  \xB3 CD-ROM ");
    auto r2 = run_program("q000", "<Down><Down><Down>", s);
    EXPECT_EQ(r2.text(24, 0, 18), "Drive C  \xB3        ");
}

TEST(Viewer, StatusFieldsOfFilesAndDirectories) {
    Tree c;
    c.dir("games").file("old.txt", "hello").file("sys.dat", "").file("plain.doc", "");
    c.dosattrib("old.txt", "0x21").dosattrib("sys.dat", "0x06").dosattrib("plain.doc", "0x00");
    set_mtime(c.path("games"), local(1999, 12, 31, 23, 59, 0));
    set_mtime(c.path("old.txt"), local(2003, 7, 4, 13, 45, 0));
    struct Case {
        const char* keys;
        const char* fields; // columns 0-28
    } cases[] = {
        {"", "Directory\xB3" "99-12-31\xB3" "23:59\xB3    "},
        // Archive and read-only: the first letter that applies only.
        {"<Down>", "        5\xB3" "03-07-04\xB3" "13:45\xB3" "A..."},
        {"<Down><Down>", "        0\xB3"},
    };
    for (const Case& k : cases) {
        auto r = run_program("q000", k.keys, drives(c));
        EXPECT_EQ(r.text(24, 0, int(std::strlen(k.fields))), k.fields) << k.keys;
    }
    auto plain = run_program("q000", "<Down><Down>", drives(c));
    EXPECT_EQ(plain.text(24, 25, 4), "....");
    auto sys = run_program("q000", "<Down><Down><Down>", drives(c)); // hidden and system
    EXPECT_EQ(sys.text(24, 25, 4), ".S..");
    // The status row's attributes stay as drawn.
    EXPECT_EQ(sys.attrs(24, 0, 10), attrs_of({{9, 0x9F}, {1, 0x90}}));
}

TEST(Viewer, SizeOfTenDigitsReadsInKilobytes) {
    Tree c;
    c.file("huge.dat");
    std::filesystem::resize_file(c.path("huge.dat"), 1'500'000'000); // sparse on the host
    auto r = run_program("q000", "", drives(c));
    EXPECT_EQ(r.text(3, 1, 19), "HUGE     1500000000");
    EXPECT_EQ(r.text(24, 0, 10), " 1464843K\xB3");
    EXPECT_EQ(r.text(23, 19, 14), "1,500,000,000 ");
}

TEST(Viewer, EmptyTableUnderDos2) {
    // Before DOS 3 the drive table cannot be read: an empty root lists
    // nothing, the bar finds no entry and the status fields stay blank.
    Tree c;
    pc::dos::DosSettings s = drives(c);
    s.version = {2, 11};
    auto r = run_program("q000", "<Down><Right>", s);
    EXPECT_EQ(r.text(3, 1, 19), std::string(19, ' '));
    EXPECT_EQ(r.text(24, 0, 9), "         ");
    EXPECT_EQ(r.text(23, 0, 5), "    0");
}

TEST(Viewer, CursorMovesOverAPartlyFilledList) {
    // 60 files and drive C: make entries 0 to 60: the third column is full,
    // the fourth holds four entries.
    Tree c;
    files(c, 60, "", txt_files);
    struct Case {
        const char* keys;
        std::pair<int, int> at;
    } cases[] = {
        {"", {1, 1}},
        {"<Up>", {1, 1}},
        {"<Left>", {1, 1}},
        {"<Down><Left>", {1, 1}},
        {"<Right><Up>", {1, 19}},
        {"<PgDn><Down>", {21, 1}},
        {"<End>", {61, 1}},
        {"<End><PgDn>", {61, 1}},           // field 75 is empty: undone
        {"<End><Down><Down><Down>", {61, 4}}, // entry 60, the last
        {"<End><Down><Down><Down><Down>", {61, 4}},
        {"<End><Right>", {61, 2}},           // Right in column 4 goes down
        {"<Right><Right><PgDn><Right>", {61, 1}}, // last row of column 3 to column 4
        {"<Right><Right><Down><Down><Down><Right>", {61, 4}},
        {"<Right><Right><Down><Down><Down><Down><Right>", {41, 6}}, // right is empty: down
        {"GQ", {1, 19}},                     // Home, PgDn as letters
        {"MP", {21, 2}},                     // Right, Down
        {"QHK", {1, 17}},                    // Left in column 1 goes up a row
        {"OI", {61, 1}},                     // End, PgUp
        {"xyz<F1>", {1, 1}},
    };
    for (const Case& k : cases) {
        auto r = run_program("q000", k.keys, drives(c));
        EXPECT_EQ(bar_at(r), k.at) << k.keys;
    }
}

TEST(Viewer, BarLeavesTheListColoursBehind) {
    Tree c;
    c.dir("bin").file("go.bat", "1");
    auto r = run_program("q000", "<Down><Down><Up><Up>", drives(c));
    EXPECT_EQ(r.attrs(3, 1, 19), std::vector<unsigned>(19, 0x40));
    EXPECT_EQ(r.attrs(4, 1, 19), attrs_of({{13, 0x0E}, {6, 0x07}}));
    EXPECT_EQ(r.attrs(5, 1, 19), std::vector<unsigned>(19, 0x04));
    auto on_file = run_program("q000", "<Down>", drives(c));
    EXPECT_EQ(on_file.attrs(4, 1, 19), std::vector<unsigned>(19, 0xE0));
}

TEST(Viewer, MoreThanAPageShowsTheFirst76AndCountsAll) {
    Tree c;
    files(c, 90, "", txt_files);
    auto r = run_program("q000", "<End><PgDn><Right><Down>", drives(c));
    EXPECT_EQ(bar_at(r), (std::pair{61, 19}));
    EXPECT_EQ(r.text(21, 61, 12), "F75      TXT");
    EXPECT_EQ(r.text(23, 0, 5), "   90");
    EXPECT_EQ(r.text(23, 19, 14), "           90 ");
}

TEST(Viewer, EscAndScanCode27End) {
    Tree c;
    auto r = run_program("q000", "<Esc>", drives(c), {},
                         [](pc::Machine& m) { m.video().set_blink(true); });
    EXPECT_TRUE(r.ended);
    EXPECT_TRUE(r.video().blink());
    EXPECT_TRUE(run_program("q000", "<Alt+]>", drives(c)).ended);
    EXPECT_FALSE(run_program("q000", "<Alt+[>", drives(c)).ended);
}

TEST(Viewer, ClockOnTheStatusRow) {
    struct Case {
        int y, mo, d, h, mi, s;
        const char* shown; // columns 31-53
    } cases[] = {
        {2003, 1, 5, 0, 0, 7, "03-01-05\xB3  \xB3SU\xB3" "00:00:07am"},
        {1999, 12, 31, 12, 30, 0, "99-12-31\xB3  \xB3" "FR\xB3" "12:30:00am"},
        {2000, 1, 1, 13, 5, 9, "00-01-01\xB3  \xB3SA\xB3" "01:05:09pm"},
    };
    Tree c;
    for (const Case& k : cases) {
        auto r = run_program("q000", "<wait 0>", drives(c), {}, [&](pc::Machine& m) {
            m.clock().set_date(k.y, k.mo, k.d);
            m.clock().set_time(k.h, k.mi, k.s, 0);
        });
        std::string want = k.shown;
        want.replace(9, 2, "  "); // column 40 is a separator, 39 a blank
        EXPECT_EQ(r.text(24, 31, 23).substr(0, 8), want.substr(0, 8)) << k.shown;
        EXPECT_EQ(r.text(24, 41, 2), want.substr(12, 2)) << k.shown;
        EXPECT_EQ(r.text(24, 44, 10), want.substr(15, 10)) << k.shown;
    }
}

TEST(Viewer, CtrlAndAltBars) {
    Tree c;
    c.file("a.txt", "abc");
    auto first = run_program("q000", "<+Ctrl>", drives(c));
    EXPECT_EQ(first.text(0, 2, 8), "Tree    ");
    EXPECT_EQ(first.text(24, 0, 9), "         "); // the normal row, fields blank

    auto ctrl = run_program("q000", "<+Ctrl><wait 0>", drives(c));
    EXPECT_EQ(ctrl.text(0, 0, 12), "F2Setup   \xB3" "3");
    EXPECT_EQ(ctrl.text(24, 0, 80),
              " Z-change attr\xB3" "Add(Move)/eXtract\xB3Park\xB3T-last screen\xB3"
              "L-Next search\xB3" "Enter-Run\xB3" "EGA ");
    EXPECT_EQ(ctrl.attrs(24, 14, 6), attrs_of({{1, 0x90}, {1, 0x9E}, {3, 0x9F}, {1, 0x9E}}));
    EXPECT_EQ(ctrl.attrs(24, 66, 6), attrs_of({{5, 0x9E}, {1, 0x9F}}));

    auto alt = run_program("q000", "<+Alt><wait 0><wait 0>", drives(c));
    EXPECT_EQ(alt.text(0, 0, 10), "F2Compress");
    EXPECT_EQ(alt.text(24, 0, 80),
              "Copy\xB3Move\xB3" "Del\xB3Rename\xB3View\xB3Print\xB3mKdir \xB3" "Attrib\xB3"
              "Lower\xB3" "Filter\xB3Z-Hidden\xB3G-Exe\xB3U-Tag ");
    EXPECT_EQ(alt.attrs(24, 31, 4), attrs_of({{1, 0x90}, {1, 0x9F}, {1, 0x9E}, {1, 0x9F}}));

    // Both held: the normal rows.
    auto both = run_program("q000", "<+Ctrl><+Alt><wait 0><wait 0>", drives(c));
    EXPECT_EQ(both.text(24, 56, 7), "F1=Help");
    EXPECT_EQ(both.text(0, 2, 4), "Tree");

    // Released: the entry's fields come back at once, the clock a poll later.
    auto back = run_program("q000", "<+Ctrl><wait 0><-Ctrl>", drives(c));
    EXPECT_EQ(back.text(24, 0, 9), "        3");
    EXPECT_EQ(back.text(24, 31, 8), "        ");
    auto later = run_program("q000", "<+Ctrl><wait 0><-Ctrl><wait 0>", drives(c));
    EXPECT_NE(later.text(24, 31, 8), "        ");
}

} // namespace
