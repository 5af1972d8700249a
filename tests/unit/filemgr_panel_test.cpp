// The file manager's panel, drawn by its own routines from an entry table
// filled by hand, checked by the bytes in the text page.
#include "pc/dos/dos.h"
#include "programs/quor/quor.h"
#include "tests/support/host_tree.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using filemgr::quor;
using testing_support::Tree;

constexpr char bar = char(179);

// "a|b" with the separator 179 in place of each '|'.
std::string seps(std::string s) {
    for (char& c : s)
        if (c == '|') c = bar;
    return s;
}

struct Panel : ::testing::Test {
    pc::Machine m{pc::MachineSettings{pc::Clock::Pace::instant}};
    std::unique_ptr<quor> q = std::make_unique<quor>(m);

    void SetUp() override {
        q->i_cfg();
        q->iinit();
    }
    // A file with its listed name ("README   TXT"), or a directory or drive.
    int add(const char* listed, pc::u8 attr, pc::i32 size = 0, pc::u16 time = 0, pc::u16 date = 0) {
        const int i = q->mtot++;
        std::memset(q->mname[i], 0, 13);
        std::memcpy(q->mname[i], listed, strnlen(listed, 12));
        q->mattrib[i] = attr;
        q->mfsize[i] = size;
        q->mftime[i] = time;
        q->mfdate[i] = date;
        q->mcho[i] = '0';
        if (attr & filemgr::at_direc)
            ++q->mdcnt;
        else if (attr == filemgr::at_drive)
            ++q->drive_cnt;
        else
            ++q->mfcnt;
        return i;
    }
    std::string text(int r, int c, int n) {
        std::string s;
        for (int k = 0; k < n; ++k)
            s += char(m.video().cell(r, c + k).ch);
        return s;
    }
    unsigned attr(int r, int c) { return m.video().cell(r, c).attr; }
    // Screen cell of entry k of the page.
    static int row_of(int k) { return 3 + k % 19; }
    static int col_of(int k) { return 1 + k / 19 * 20; }
};

// Runs of attribute letters: "3v4t" is three cells of `v`, four of `t`.
std::vector<unsigned> runs(const char* pattern, std::initializer_list<std::pair<char, unsigned>> key) {
    std::vector<unsigned> out;
    for (const char* p = pattern; *p;) {
        const int n = std::atoi(p);
        while (std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
        for (const auto& [c, a] : key)
            if (c == *p) out.insert(out.end(), std::size_t(n), a);
        ++p;
    }
    return out;
}

TEST_F(Panel, StaticRows) {
    auto row_attrs = [&](int r) {
        std::vector<unsigned> v;
        for (int c = 0; c < 80; ++c)
            v.push_back(attr(r, c));
        return v;
    };
    const std::initializer_list<std::pair<char, unsigned>> bar = {
        {'k', 0x9E}, {'l', 0x9F}, {'s', 0x90}};
    EXPECT_EQ(text(0, 0, 80), seps("F2        |3        |4        |5        |6        |7        "
                                   "|8        |9KW      "));
    EXPECT_EQ(row_attrs(0), runs("2k8l1s1k8l1s1k8l1s1k8l1s1k8l1s1k8l1s1k8l1s1k8l", bar));
    EXPECT_EQ(text(1, 0, 80), "PATH" + std::string(67, ' ') + "Volume[] ");
    EXPECT_EQ(row_attrs(1), std::vector<unsigned>(80, 0x70));
    std::string top(80, char(205)), bottom(80, char(205));
    for (int c : {20, 40, 60})
        top[c] = char(209), bottom[c] = char(207);
    EXPECT_EQ(text(2, 0, 80), top);
    EXPECT_EQ(text(22, 0, 80), bottom);
    EXPECT_EQ(row_attrs(2), std::vector<unsigned>(80, 0x03));
    for (int r = 3; r <= 21; ++r) {
        EXPECT_EQ(text(r, 0, 80), seps(std::string(20, ' ') + "|" + std::string(19, ' ') + "|" +
                                       std::string(19, ' ') + "|" + std::string(19, ' ')));
        EXPECT_EQ(attr(r, 40), 0x03u);
        EXPECT_EQ(attr(r, 41), 0x00u);
    }
    EXPECT_EQ(text(23, 0, 80), "      File      Dir              Byte               (    %)byte "
                               "free  (   M)    ");
    EXPECT_EQ(row_attrs(23), runs("6v4t6v3t14v4t15v1t5v13t4v5t", {{'v', 0x7F}, {'t', 0x70}}));
    EXPECT_EQ(text(24, 0, 80), seps("         |        |     |    |          |  |           "
                                    "|F1=Help|F10=Rlx|F12=Menu"));
    EXPECT_EQ(row_attrs(24), runs("9l1s8l1s5l1s4l1s10l1s2l1s11l1s2k5l1s3k4l1s8l", bar));
    EXPECT_FALSE(m.video().blink());
}

TEST_F(Panel, PathRowStopsAtTheLastColumn) {
    q->path_disp("C:\\WORK", "*.TXT");
    EXPECT_EQ(text(1, 0, 20), "PATH C:\\WORK\\*.TXT  ");
    q->path_disp("C:\\", "*.*");
    EXPECT_EQ(text(1, 0, 13), "PATH C:\\*.*  ");
    const std::string deep = "C:\\" + std::string(90, 'D');
    q->path_disp(deep.c_str(), "*.*");
    EXPECT_EQ(text(1, 5, 75), deep.substr(0, 75));
    EXPECT_EQ(text(2, 0, 1), "\xCD"); // the row below is untouched
}

TEST_F(Panel, GridSizeForms) {
    struct {
        pc::u32 size;
        const char* shown; // positions 13 to 18 of the cell
    } const cases[] = {
        {0, "     0"},           {999'999, "999999"},     {1'000'000, "  0.9M"},
        {1'500'000, "  1.4M"},   {10'240'000, " 10.0M"},  {15'000'000, " 14.6M"},
        {102'399'999, " 99.9M"}, {102'400'000, "  100M"}, {4'294'967'295u, " 4194M"},
    };
    for (const auto& c : cases)
        add("BIG      DAT", 0x20, pc::i32(c.size));
    q->idisp();
    for (int k = 0; k < int(std::size(cases)); ++k)
        EXPECT_EQ(text(row_of(k), col_of(k) + 13, 6), cases[k].shown) << cases[k].size;
}

TEST_F(Panel, GridColoursMarksAndBar) {
    add("..", 0x10);
    add("SOURCE.OLD", 0x10);
    add("README   TXT", 0x20, 10);
    add("NOTES    TXT", 0x22, 20); // hidden
    add("PROG     EXE", 0x20, 30);
    add("[-C-]       ", filemgr::at_drive, 2, 0x4000);
    q->mcho[4] = '1';
    q->cmp_num = 1;
    std::memcpy(q->cmp_exe[0], "TXT", 3);
    q->cmp_color[0] = 0x0E;
    std::memcpy(q->cmp_exe[1], "TXT", 3);
    q->cmp_color[1] = 0x0A; // the later entry wins
    q->pos_x = 1;
    q->pos_y = 4; // the bar on SOURCE.OLD
    q->idisp();

    EXPECT_EQ(text(3, 1, 19), "..           [Dir] ");
    // A directory keeps every character of its name; only files carry a mark.
    EXPECT_EQ(text(4, 1, 19), "SOURCE.OLD   [Dir] ");
    EXPECT_EQ(text(5, 1, 19), "README   TXT     10");
    EXPECT_EQ(text(7, 1, 19), seps("PROG    \xFE"
                                   "EXE     30"));
    EXPECT_EQ(text(8, 1, 19), "[-C-]              ");
    EXPECT_EQ(attr(3, 1), 0x0Cu);
    EXPECT_EQ(attr(3, 14), 0x0Cu);
    EXPECT_EQ(attr(5, 1), 0x0Au);  // association colour
    EXPECT_EQ(attr(5, 18), 0x07u); // size in grey
    EXPECT_EQ(attr(6, 18), 0x0Eu); // hidden: size in yellow
    EXPECT_EQ(attr(7, 1), 0x07u);
    EXPECT_EQ(attr(7, 9), 0x0Fu); // the mark in white
    EXPECT_EQ(attr(8, 1), 0x0Cu); // drive entry
    for (int c = 1; c < 20; ++c)
        ASSERT_EQ(attr(4, c), 0xC0u) << c; // bar: red name inverted
}

TEST_F(Panel, BarOnGreyNameIsBlackOnGreyAndEmptyCellsTakeTheBackground) {
    for (int k = 0; k < 76; ++k)
        add("FILE     TXT", 0x20, k);
    q->idisp();
    q->mtot = 3; // a shorter list on the same page
    q->back_ground = 0x10;
    q->idisp();
    for (int c = 1; c < 20; ++c)
        ASSERT_EQ(attr(3, c), 0x71u); // grey on blue, inverted
    EXPECT_EQ(attr(4, 1), 0x17u);
    EXPECT_EQ(text(6, 1, 19), std::string(19, ' '));
    for (int k = 3; k < 76; ++k)
        for (int c = 0; c < 19; ++c)
            ASSERT_EQ(attr(row_of(k), col_of(k) + c), 0x10u) << k;
    for (int r = 3; r < 22; ++r)
        ASSERT_EQ(attr(r, 20), 0x03u); // the frame stays black-backed
    EXPECT_EQ(attr(2, 5), 0x03u);
}

TEST_F(Panel, BarMoveRestoresTheOldCell) {
    add("NOTES    TXT", 0x22, 20);
    add("PROG     EXE", 0x20, 30);
    q->mcho[0] = '1';
    q->idisp(); // bar on entry 0
    q->re_disp(1, 4, 1, 3, q->mattrib[0], 0);
    EXPECT_EQ(attr(3, 1), 0x07u);
    EXPECT_EQ(attr(3, 9), 0x0Fu);
    EXPECT_EQ(text(3, 9, 1), "\xFE");
    EXPECT_EQ(attr(3, 18), 0x0Eu);
    EXPECT_EQ(attr(4, 1), 0x70u);
    EXPECT_EQ(attr(4, 19), 0x70u);
}

TEST_F(Panel, StatusOfOneEntry) {
    const pc::u16 date = (17 << 9) | (12 << 5) | 25; // 1997-12-25
    const pc::u16 time = (13 << 11) | (5 << 5);      // 13:05
    struct {
        const char* name;
        pc::u8 attr;
        pc::i32 size;
        pc::u16 time;
        const char* shown;
    } const cases[] = {
        {"README   TXT", 0x21, 1234, time, "     1234|97-12-25|13:05|AR.."},
        {"SYS      COM", 0x06, 999'999'999, time, "999999999|97-12-25|13:05|..HS"},
        {"HUGE     DAT", 0x20, 1'000'000'000, time, "  976562K|97-12-25|13:05|A..."},
        {"DOS", 0x10, 0, time, "Directory|97-12-25|13:05|...."},
        {"..", 0x10, 0, time, "Up_Dir   |  -  -  |  :  |...."},
        {"[-C-]       ", filemgr::at_drive, 2, 0x4000, "Drive : C|        |  :  |...."},
        {"[-E-]       ", filemgr::at_drive, 4, 0x8000, "Drive : E| CD-ROM |  :  |...."},
    };
    for (const auto& c : cases) {
        q->i_disp(c.attr, c.name, c.size, c.time, date);
        EXPECT_EQ(text(24, 0, 29), seps(c.shown)) << c.name;
    }
    for (int col = 0; col < 29; ++col)
        EXPECT_EQ(attr(24, col), (col == 9 || col == 18 || col == 24) ? 0x90u : 0x9Fu) << col;
}

TEST_F(Panel, Counters) {
    q->icount(3, 12, 1'234'567);
    EXPECT_EQ(text(23, 0, 37), "    3 File   12 Dir   1,234,567  Byte");
    q->icount(600, 1, 999'999'999);
    EXPECT_EQ(text(23, 0, 37), "  600 File    1 Dir 999,999,999  Byte");
    q->icount(2, 0, 2'500'000'000ull); // in millions beyond nine digits
    EXPECT_EQ(text(23, 0, 37), "    2 File    0 Dir      2,500M  Byte");
}

TEST_F(Panel, DiskLine) {
    struct {
        pc::u32 total, avail;
        const char* free_; // columns 37 to 51
        const char* share; // 53 to 56
        const char* size;  // 71 to 74
    } const cases[] = {
        {362'496, 1'024, "          1,024", "   2", "  3M"},
        {1'457'664, 728'832, "        728,832", "50.0", "1.4M"},
        {40'000'000, 18'240'000, "     18,240,000", "45.6", " 40M"},
        {15'000'000, 0, "              0", "   0", " 15M"},
        {1'000'000, 1'000'000, "      1,000,000", " 100", "1.0M"},
        {2'147'450'880u, 2'000'000'000u, "  2,000,000,000", "93.1", "2.1G"},
        {0, 0, "               ", "    ", "   M"}, // not readable: empty fields
    };
    for (const auto& c : cases) {
        q->disk_line(c.total, c.avail);
        EXPECT_EQ(text(23, 37, 15), c.free_) << c.total;
        EXPECT_EQ(text(23, 53, 4), c.share) << c.total;
        EXPECT_EQ(text(23, 71, 4), c.size) << c.total;
        EXPECT_EQ(text(23, 52, 1) + text(23, 57, 14) + text(23, 75, 5), "(%)byte free  ()    ");
    }
}

TEST_F(Panel, ClockIsTwelveHour) {
    struct {
        int h, m, s;
        const char* shown; // row 24, columns 44 to 53
    } const cases[] = {
        {12, 30, 0, "12:30:00am"},
        {13, 5, 0, "01:05:00pm"},
        {0, 7, 9, "00:07:09am"},
        {23, 59, 59, "11:59:59pm"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m.clock().set_time(c.h, c.m, c.s, 0));
        q->pre_time_date();
        EXPECT_EQ(text(24, 44, 10), c.shown);
    }
    EXPECT_EQ(text(24, 30, 13), seps("1997-12-25|TH"));
}

TEST_F(Panel, MarkedTotalsReplaceTheClockAndGoAway) {
    add("A        TXT", 0x20, 1'234);
    add("B        TXT", 0x20, 99'998'766);
    add("C        TXT", 0x20, 5);
    q->mcho[0] = q->mcho[1] = '1';
    q->cho_screen();
    EXPECT_EQ(q->cho_mode, 1);
    EXPECT_EQ(text(24, 30, 25), "  2 Files      100M Bytes"); // nine digits would reach "Files"
    q->mcho[1] = '0';
    q->cho_screen();
    EXPECT_EQ(text(24, 30, 25), "  1 Files     1,234 Bytes");
    for (int c = 30; c < 55; ++c)
        ASSERT_EQ(attr(24, c), 0x4Eu);
    q->mcho[0] = '0';
    q->cho_screen();
    EXPECT_EQ(q->cho_mode, 0);
    EXPECT_EQ(text(24, 30, 25), seps("          |  |           "));
    EXPECT_EQ(attr(24, 40), 0x90u);
    EXPECT_EQ(attr(24, 41), 0x9Fu);
}

// --- the entry table's sort and its helpers for marked files ---

struct Table : Panel {
    std::vector<std::string> names() {
        std::vector<std::string> v;
        for (int i = 0; i < q->mtot; ++i)
            v.emplace_back(q->mname[i]);
        return v;
    }
};

TEST_F(Table, SortOrders) {
    using V = std::vector<std::string>;
    const char* files[] = {"ABC      TXT", "B        BAT", "README      ",
                           "A        COM", "AB       TXT", "A        BAT"};
    struct {
        int select_sort;
        V order;
    } const cases[] = {
        {0,
         {"README      ", "A        BAT", "B        BAT", "A        COM", "AB       TXT",
          "ABC      TXT"}},
        {1,
         {"A        BAT", "A        COM", "AB       TXT", "ABC      TXT", "B        BAT",
          "README      "}},
    };
    for (const auto& c : cases) {
        q->mtot = q->mdcnt = q->mfcnt = q->drive_cnt = 0;
        add("Z", 0x10);
        add("..", 0x10);
        add("AB", 0x10);
        add("A.B", 0x10);
        for (const char* f : files)
            add(f, 0x20, pc::i32(std::strlen(f)));
        add("[-C-]       ", filemgr::at_drive, 2);
        add("[-A-]       ", filemgr::at_drive, 0);
        q->select_sort = c.select_sort;
        q->isort(q->mtot, q->mdcnt, q->drive_cnt);
        V want = {"..", "A.B", "AB", "Z"}; // ".." is not first from DOS here, so it sorts too
        want.insert(want.end(), c.order.begin(), c.order.end());
        want.push_back("[-C-]       "); // drive entries keep their order
        want.push_back("[-A-]       ");
        EXPECT_EQ(names(), want) << c.select_sort;
    }
}

TEST_F(Table, SortKeepsLeadingDotDotAndMovesEveryField) {
    add("..", 0x10, 0, 1, 1);
    add("ZZ", 0x10, 0, 2, 2);
    add("!X", 0x10, 0, 3, 3); // '!' sorts before '.', but ".." stays first
    add("B        TXT", 0x21, 200, 4, 4);
    add("A        TXT", 0x20, 100, 5, 5);
    q->mcho[3] = '1';
    q->isort(q->mtot, q->mdcnt, q->drive_cnt);
    EXPECT_EQ(names(),
              (std::vector<std::string>{"..", "!X", "ZZ", "A        TXT", "B        TXT"}));
    EXPECT_EQ(q->mftime[1], 3);
    EXPECT_EQ(q->mfdate[2], 2);
    EXPECT_EQ(q->mfsize[3], 100);
    EXPECT_EQ(q->mattrib[4], 0x21);
    EXPECT_EQ(q->mcho[3], '1'); // marks stay where they were
}

TEST_F(Table, DosNameOfAListedName) {
    const char* cases[][2] = {
        {"COMMAND  COM", "COMMAND.COM"}, {"README      ", "README"}, {"A        B  ", "A.B"}};
    for (auto& c : cases) {
        q->mtot = 0;
        add(c[0], 0x20);
        char out[13];
        q->conver_file(out, 0);
        EXPECT_STREQ(out, c[1]);
    }
}

TEST_F(Table, MarkedFilesForACommand) {
    add("DOS", 0x10);
    add("A        TXT", 0x20, 100);
    add("B        TXT", 0x20, 200);
    add("[-C-]       ", filemgr::at_drive, 2);
    // Nothing marked: a directory or drive is refused, a file is marked.
    EXPECT_EQ(q->cho_state(0), -1);
    EXPECT_EQ(q->attr_cho_state(3), -1);
    EXPECT_EQ(q->mcho[0], '0');
    q->copy_cnt_tot = 0;
    EXPECT_EQ(q->cho_state(2), 200);
    EXPECT_EQ(q->copy_cnt_tot, 1);
    EXPECT_EQ(q->mcho[2], '1');
    // With a mark the entry under the cursor does not count.
    q->mcho[1] = '1';
    q->copy_cnt_tot = 0;
    EXPECT_EQ(q->cho_state(0), 300);
    EXPECT_EQ(q->copy_cnt_tot, 2);
    EXPECT_EQ(q->attr_cho_state(0), 2);
}

// --- the scan over a drive, and the drive table ---

struct Scan : ::testing::Test {
    Tree c;
    std::unique_ptr<pc::Machine> m;
    std::unique_ptr<quor> q;

    void boot(pc::dos::DosSettings s = {}) {
        if (s.mounts.empty()) s.mounts.push_back({'C', c.root(), "\\"});
        pc::MachineSettings ms;
        ms.pace = pc::Clock::Pace::instant;
        ms.dos = s;
        m = std::make_unique<pc::Machine>(ms);
        q = std::make_unique<quor>(*m);
        q->i_cfg();
        q->iinit();
        q->getcwd(q->p_path, sizeof q->p_path);
    }
    std::vector<std::string> names() {
        std::vector<std::string> v;
        for (int i = 0; i < q->mtot; ++i)
            v.emplace_back(q->mname[i]);
        return v;
    }
    std::string text(int r, int col, int n) {
        std::string t;
        for (int k = 0; k < n; ++k)
            t += char(m->video().cell(r, col + k).ch);
        return t;
    }
};

TEST_F(Scan, MasksAndFilters) {
    using V = std::vector<std::string>;
    c.dir("sub").file("a.exe").file("b.com").file("c.bat").file("d.txt").file("hid.exe");
    c.file("sys.txt").dosattrib("hid.exe", "0x22").dosattrib("sys.txt", "0x24");
    c.dir("hdir").dosattrib("hdir", "0x12").dir("sdir").dosattrib("sdir", "0x14");
    const char *a = "A        EXE", *b = "B        COM", *cb = "C        BAT", *d = "D        TXT",
               *h = "HID      EXE", *sy = "SYS      TXT";
    struct {
        int hidden, exe;
        const char* filter;
        V files;
    } const cases[] = {
        {0, 0, "*.*", {cb, b, a, d, sy}}, // a system file that is not hidden is listed
        {1, 0, "*.*", {cb, b, a, h, d, sy}}, {0, 1, "*.*", {cb, b, a}},
        {1, 1, "*.*", {cb, b, a, h}},        {0, 0, "*.TXT", {d, sy}},
        {0, 0, "?.*", {cb, b, a, d}},
    };
    boot();
    for (const auto& k : cases) {
        q->hidden_family = k.hidden;
        q->exe_family = k.exe;
        std::strcpy(q->find_file, k.filter);
        q->ffind();
        V want = {"SUB"}; // a hidden or system directory is never listed
        want.insert(want.end(), k.files.begin(), k.files.end());
        want.push_back("[-C-]       ");
        EXPECT_EQ(names(), want) << k.hidden << k.exe << k.filter;
        EXPECT_EQ(q->mfcnt, int(k.files.size()));
    }
}

TEST_F(Scan, MarkAllSurvivesEveryReread) {
    c.dir("sub").file("a.txt").file("b.txt");
    boot();
    q->cho_all = 1;
    q->ffind();
    EXPECT_EQ(std::string(q->mcho, 4), "0110");
    q->mcho[1] = '0';
    q->ffind();
    EXPECT_EQ(std::string(q->mcho, 4), "0110");
    q->cho_all = 0;
    q->ffind();
    EXPECT_EQ(std::string(q->mcho, 4), "0000");
}

TEST_F(Scan, TableStopsAt600EntriesDroppingDrivesFirst) {
    for (int i = 0; i < 601; ++i)
        c.file(std::string("f").append(std::to_string(i)));
    boot();
    q->ffind();
    EXPECT_EQ(q->mtot, 600);
    EXPECT_EQ(q->mfcnt, 600);
    EXPECT_EQ(q->drive_cnt, 0);
}

// In a directory of more entries than the table keeps the scan ends with
// the table full, in DOS order (a directory past that point stays out too);
// the counters show the listed entries and their bytes.
TEST_F(Scan, ScanEndsAtTheFullTableAndCountsWhatIsListed) {
    c.dir("adir").dir("zdir");
    std::uint64_t listed = 0;
    for (int i = 0; i < 700; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%03d.txt", i);
        c.file(name, std::string(std::size_t(i % 7) * 100, 'x'));
        if (i < 599) listed += std::uint64_t(i % 7) * 100;
    }
    boot();
    q->ffind();
    EXPECT_EQ(q->mtot, 600);
    EXPECT_EQ(q->mdcnt, 1);
    EXPECT_EQ(q->mfcnt, 599);
    EXPECT_STREQ(q->mname[0], "ADIR");
    char bytes[16];
    std::snprintf(bytes, sizeof bytes, "%3d,%03d", int(listed / 1000), int(listed % 1000));
    EXPECT_EQ(text(23, 0, 31), std::string("  599 File    1 Dir     ") + bytes);
}

TEST_F(Scan, DiskLineFromTheDrivesFreeSpace) {
    pc::dos::DosSettings s;
    s.mounts.push_back({'C', c.root(), "\\"});
    s.mounts.back().total_bytes = 1'457'664;
    s.mounts.back().free_bytes = 728'064;
    boot(s);
    q->imem(3);
    EXPECT_EQ(text(23, 37, 15), "        728,064");
    EXPECT_EQ(text(23, 53, 4), "49.9");
    EXPECT_EQ(text(23, 71, 4), "1.4M");
}

TEST_F(Scan, DriveTableByDosVersion) {
    Tree a, e;
    struct {
        int major, minor, count;
    } const cases[] = {{5, 0, 5}, {3, 30, 5}, {3, 20, 5}, {2, 11, 0}};
    for (const auto& k : cases) {
        pc::dos::DosSettings s;
        s.mounts.push_back({'C', c.root(), "\\"});
        s.mounts.push_back({'A', a.root(), "\\"});
        s.mounts.push_back({'E', e.root(), "\\"});
        s.mounts.back().network = true;
        s.version = {k.major, k.minor};
        boot(s);
        common::DRIVE table[common::max_drives];
        const int n = common::maxiDrive(*q, table);
        ASSERT_EQ(n, k.count) << k.major << "." << k.minor;
        if (!n) continue;
        std::string present;
        for (int d = 0; d < n; ++d) {
            EXPECT_EQ(table[d].drive, d);
            present += (table[d].attrib & common::drive_present) ? 'x' : '.';
        }
        EXPECT_EQ(present, "x.x.x");
        EXPECT_EQ(table[4].attrib & common::drive_network, common::drive_network);
        EXPECT_EQ(table[2].attrib & common::drive_network, 0);
        // Each record points at its drive's entry, which begins with its path.
        EXPECT_EQ(char(table[2].curDir[0]), 'C');
        EXPECT_EQ(char(table[4].curDir[0]), 'E');
    }
}

} // namespace
