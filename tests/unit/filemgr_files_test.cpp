// The file manager's own files on drive C: the configuration it reads, the
// help text it shows, and the launch batch file with the keystrokes that
// run it.
#include "pc/dos/dos.h"
#include "pc/facts/bda.h"
#include "programs/quor/quor.h"
#include "tests/support/host_tree.h"
#include "tests/support/typist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <string>
#include <vector>

namespace {

using namespace testing_support;

pc::MachineSettings on_c(const Tree& c, const std::string& cwd = "\\", bool read_only = false) {
    pc::MachineSettings s{pc::Clock::Pace::instant};
    pc::dos::Mount mt{'C', c.root(), cwd};
    mt.read_only = read_only;
    s.dos.mounts.push_back(mt);
    s.dos.current = 'C';
    return s;
}

struct OnDriveC {
    Tree c;
    std::unique_ptr<pc::Machine> m;
    Typist t;
    std::unique_ptr<filemgr::quor> q;
    void start(const std::string& cwd = "\\", bool read_only = false) {
        m = std::make_unique<pc::Machine>(on_c(c, cwd, read_only));
        m->attach(&t);
        q = std::make_unique<filemgr::quor>(*m);
    }
    // The keystrokes waiting in the BIOS ring, ASCII codes (all stuffed
    // with scan code 0).
    std::string ring() {
        std::string s;
        auto& mem = m->memory();
        pc::u16 h = mem.read16(pc::bda::linear(pc::bda::kbd_head));
        const pc::u16 tail = mem.read16(pc::bda::linear(pc::bda::kbd_tail));
        while (h != tail) {
            const pc::u16 w = mem.read16(pc::bda::linear(h));
            s += char(w & 0xFF);
            if (w >> 8) s += "<scan>";
            h = pc::u16(h + 2 > 0x3D ? 0x1E : h + 2);
        }
        return s;
    }
    std::string row(const std::string& page_copy, int r, int col, int n) {
        std::string s;
        for (int k = 0; k < n; ++k)
            s += page_copy[std::size_t(r * 160 + (col + k) * 2)];
        return s;
    }
    int attr(const std::string& page_copy, int r, int col) {
        return pc::u8(page_copy[std::size_t(r * 160 + col * 2 + 1)]);
    }
};

// --- C:\QUOR.CFG ---

struct ConfigFile : ::testing::Test, OnDriveC {};

TEST_F(ConfigFile, ReadsLinesInPiecesOf79AndDropsALastLineWithoutLineEnd) {
    // A comment of 81 characters: its last two come as a line of their own.
    // The 79-character piece ends right before "+DOC", which is then read
    // as an association line.
    c.file("QUOR.CFG", "; " + std::string(77, 'x') + "+DOC 05 \r\n" + "!F2 [Edit]EDIT *;\r\n" +
                           "+TXT 14 EDIT.EXE\r\n" + "` TIME05");
    start();
    q->i_cfg();
    ASSERT_EQ(q->cmp_num, 1);
    EXPECT_EQ(std::string(q->cmp_exe[0], 3), "DOC");
    EXPECT_STREQ(q->act_exe[0], "*");
    EXPECT_STREQ(q->act_exe[1], "EDIT.EXE *"); // the CR was kept and gave way
    EXPECT_STREQ(q->func_file[0], "EDIT *");
    EXPECT_EQ(q->delay_time, 1); // the last line had no line end
    EXPECT_EQ(q->func_top[80], 0);
}

TEST_F(ConfigFile, MissingFileLeavesBackgroundAndDelayAsTheyWere) {
    start();
    q->back_ground = 0x30;
    q->delay_time = 7;
    q->cmp_num = 3;
    q->i_cfg();
    EXPECT_EQ(q->back_ground, 0x30);
    EXPECT_EQ(q->delay_time, 7);
    EXPECT_EQ(q->cmp_num, -1);
    EXPECT_EQ(std::string(q->func_top + 72, 8), "KW      ");
}

// --- the help box and C:\PEMO.EXP ---

struct HelpBox : ::testing::Test, OnDriveC {
    // A help line of exactly 60 bytes before its CR LF shows cleanly.
    static std::string line(char c) { return "*" + std::string(59, c) + "\r\n"; }
};

TEST_F(HelpBox, ShowsStarLinesWithTheirMasksAndStopsAtTheFirstOther) {
    std::string help;
    for (int n = 0; n < 13; ++n)
        help += line(char('a' + n));
    help += "*ab\r\n";               // short: its CR LF show
    help += "no star\r\n*after\r\n"; // ends the help
    c.file("PEMO.EXP", help);
    start();
    const std::string before = Typist::page_of(*m);
    t.words = {ch('x')};
    t.poll_key_at = t.polls + 1; // and one to end the dissolve at once
    t.words.push_back(ch('y'));
    q->help_box();
    ASSERT_EQ(t.seen.size(), 2u);
    const std::string& p = t.seen[0];
    EXPECT_EQ(row(p, 2, 10, 47), "                        Quor   Help            ");
    EXPECT_EQ(row(p, 4, 10, 60), std::string(59, 'a') + '\0');
    // Rows 0-4 and 6-11: text columns 12-19 and 38-48 in yellow on green.
    for (int r : {4, 8, 15}) {
        for (int col = 10; col <= 69; ++col) {
            const bool hot = (col >= 12 && col <= 19) || (col >= 38 && col <= 48);
            EXPECT_EQ(attr(p, r, col), hot ? 0x2E : 0x2F) << r << "," << col;
        }
    }
    for (int col = 10; col <= 69; ++col)
        EXPECT_EQ(attr(p, 9, col), 0x2F) << col; // line 5
    for (int col = 10; col <= 69; ++col)         // line 12 and later
        EXPECT_EQ(attr(p, 16, col), col >= 13 && col <= 19 ? 0x2E : 0x2F) << col;
    EXPECT_EQ(row(p, 17, 10, 5), std::string("ab\r\n") + '\0');
    EXPECT_EQ(row(p, 18, 10, 7), "       "); // "no star" ended the help
    // The key ended the dissolve, was read, and the area came back whole.
    EXPECT_TRUE(t.words.empty());
    EXPECT_FALSE(q->kbhit());
    EXPECT_EQ(Typist::page_of(*m), before);
}

TEST_F(HelpBox, LastLineWithoutLineEndIsNotShownAndTheBoxHoldsEighteen) {
    std::string help;
    for (int n = 0; n < 20; ++n)
        help += line(char('a' + n));
    c.file("PEMO.EXP", help);
    start();
    const std::string before = Typist::page_of(*m);
    EXPECT_THROW(q->help_box(), pc::stop_run); // the wait for a key ends the run
    // Rows 4 to 21 hold lines 0 to 17; row 22 is the frame.
    ASSERT_EQ(t.seen.size(), 1u);
    EXPECT_EQ(row(t.seen[0], 21, 10, 3), "rrr");
    EXPECT_EQ(row(t.seen[0], 22, 10, 3), "\xC4\xC4\xC4");
    EXPECT_EQ(row(t.seen[0], 23, 10, 3), row(before, 23, 10, 3));

    c.file("PEMO.EXP", line('a') + "*" + std::string(59, 'z'));
    t.seen.clear();
    EXPECT_THROW(q->help_box(), pc::stop_run);
    EXPECT_EQ(row(t.seen[0], 4, 10, 3), "aaa");
    EXPECT_EQ(row(t.seen[0], 5, 10, 3), "   ");
}

TEST_F(HelpBox, MissingFileIsCreatedEmptyAndUnwritableDriveGivesAMessage) {
    start();
    t.words = {ch('x'), ch('y')};
    t.poll_key_at = 1;
    q->help_box();
    ASSERT_TRUE(c.exists("pemo.exp"));
    EXPECT_EQ(c.read("pemo.exp"), "");
    EXPECT_EQ(row(t.seen[0], 4, 10, 10), "          ");

    OnDriveC other;
    other.start("\\", true);
    const std::string before = Typist::page_of(*other.m);
    other.t.words = {ch('x')};
    other.t.poll_key_at = 1;
    other.q->help_box();
    ASSERT_EQ(other.t.seen.size(), 1u);
    EXPECT_EQ(row(other.t.seen[0], 11, 25, 25), "Cannot create C:\\PEMO.EXP");
    EXPECT_EQ(Typist::page_of(*other.m), before);
}

// --- the launch batch file ---

struct Launch : ::testing::Test, OnDriveC {
    std::string batch() { return c.read("_ulfa_.bat"); }
    static std::string expect_batch(const std::string& cmd, const std::string& restart) {
        return "@echo off\r\ncls\r\n" + cmd + "\r\npause\r\n" + restart;
    }
};

TEST_F(Launch, BuildsTheCommandAndTheRestartLine) {
    c.dir("WORK").dir("100%");
    const struct {
        const char* cwd;
        int mkey;
        const char* command;
        const char* name;
        const char* line3;
        const char* restart;
    } cases[] = {
        {"\\", 13, "C:\\", "PROG     EXE", "C:\\PROG.EXE", "q.exe *.* C:\\ 000001003"},
        {"\\WORK", 13, "C:\\WORK", "PROG     EXE", "C:\\WORK\\PROG.EXE",
         "q.exe *.* C:\\WORK 000001003"},
        {"\\WORK", 60, "EDIT *", "README   TXT", "EDIT README.TXT", "q.exe *.* C:\\WORK 000001003"},
        {"\\", 61, "CHKDSK ?", "README   TXT", "CHKDSK C:", "q.exe *.* C:\\ 000001003"},
        {"\\", 0, "VIEW.EXE *", "MAKEFILE    ", "VIEW.EXE MAKEFILE", "q.exe *.* C:\\ 000001003"},
        {"\\", 62, "", "README   TXT", "", "q.exe *.* C:\\ 000001003"},
        {"\\", 62, "DIR", "README   TXT", "DIR", "q.exe *.* C:\\ 000001003"},
        // A '%' in a name the batch line carries is doubled: the line then
        // names that very file, not a parameter's expansion.
        {"\\100%", 60, "DEL *", "50%OFF   TXT", "DEL 50%%OFF.TXT", "q.exe *.* C:\\100%% 000001003"},
        {"\\100%", 13, "", "RUN%0    BAT", "C:\\100%%\\RUN%%0.BAT", "q.exe *.* C:\\100%% 000001003"},
    };
    for (const auto& k : cases) {
        start(k.cwd);
        char cmd[50];
        std::strcpy(cmd, k.command);
        ASSERT_EQ(q->ulfa_exe(k.mkey, cmd, k.name, "*.*", 0, 1, 3, 1), 1) << k.line3;
        EXPECT_EQ(batch(), expect_batch(k.line3, k.restart)) << k.line3;
        EXPECT_EQ(ring(), "c:\\_ulfa_.bat\r") << k.line3;
    }
}

TEST_F(Launch, BatchFileIsHiddenAndCarriesFilterAndPosition) {
    start();
    char cmd[50] = "DIR";
    q->ulfa_exe(60, cmd, "README   TXT", "*.TXT", 19, 41, 7, 1);
    EXPECT_EQ(batch(), expect_batch("DIR", "q.exe *.TXT C:\\ 019041007"));
    auto a = m->dos().get_attrib("C:\\_ULFA_.BAT");
    ASSERT_TRUE(a);
    EXPECT_EQ(*a & 0x02, 0x02);
    // A second launch replaces the first batch and its keystrokes.
    char cmd2[50] = "VER";
    q->ulfa_exe(60, cmd2, "README   TXT", "*.*", 0, 1, 3, 1);
    EXPECT_EQ(batch(), expect_batch("VER", "q.exe *.* C:\\ 000001003"));
    EXPECT_EQ(ring(), "c:\\_ulfa_.bat\r");
}

TEST_F(Launch, StarInALongStoredCommandUsesItsOwnBuffer) {
    start();
    // A full 50-byte entry whose '*' grows by eleven characters.
    char entry[50 + 8];
    std::memset(entry, 0, sizeof entry);
    std::string cmd = std::string(47, 'e') + " *";
    std::strcpy(entry, cmd.c_str());
    std::memcpy(entry + 50, "CANARY!", 8);
    ASSERT_EQ(q->ulfa_exe(0, entry, "LONGNAME TXT", "*.*", 0, 1, 3, 1), 1);
    EXPECT_STREQ(entry + 50, "CANARY!");
    EXPECT_EQ(batch(),
              expect_batch(std::string(47, 'e') + " LONGNAME.TXT", "q.exe *.* C:\\ 000001003"));
}

TEST_F(Launch, UnsafeFilterNeverReachesTheRestartLine) {
    start();
    char cmd[50] = "DIR";
    q->ulfa_exe(60, cmd, "README   TXT", "*.T|X", 0, 1, 3, 1);
    EXPECT_EQ(batch(), expect_batch("DIR", "q.exe *.* C:\\ 000001003"));
    const struct {
        const char* filter;
        bool safe;
    } filters[] = {{"*.*", true}, {"*.TXT", true},         {"A?B*.C", true}, {"*.<", false},
                   {">X", false}, {"A|B", false},          {"%1", false},    {"A B", false},
                   {"", false},   {"ABCDEFGH.TXTX", false}};
    for (const auto& f : filters)
        EXPECT_EQ(filemgr::restart_safe(f.filter), f.safe) << f.filter;
}

TEST_F(Launch, BatchFileThatCannotBeWrittenShowsAMessageAndStuffsNothing) {
    const struct {
        const char* what;
        std::function<void(OnDriveC&)> setup;
    } cases[] = {
        {"read-only drive", [](OnDriveC& d) { d.start("\\", true); }},
        {"read-only batch file",
         [](OnDriveC& d) {
             d.c.file("_ulfa_.bat", "@echo off\r\nold\r\n");
             d.start();
             ASSERT_TRUE(d.m->dos().set_attrib("C:\\_ULFA_.BAT", 0x01));
         }},
        {"full drive",
         [](OnDriveC& d) {
             d.start();
             d.m->dos().set_quota(2, 20);
         }},
        {"write-protected drive",
         [](OnDriveC& d) {
             d.start();
             d.m->dos().set_drive_state(2, pc::dos::DriveState::write_protected);
         }},
    };
    for (const auto& k : cases) {
        OnDriveC d;
        k.setup(d);
        d.t.words = {ch('x')};
        d.t.poll_key_at = d.t.polls + 1;
        char cmd[50] = "DIR";
        EXPECT_EQ(d.q->ulfa_exe(60, cmd, "README   TXT", "*.*", 0, 1, 3, 1), 0) << k.what;
        ASSERT_FALSE(d.t.seen.empty()) << k.what;
        EXPECT_EQ(d.row(d.t.seen.back(), 11, 25, 26), "Cannot write C:\\_ULFA_.BAT") << k.what;
        EXPECT_EQ(d.ring().find("_ulfa_"), std::string::npos) << k.what;
        // No batch with the new command is left, whole or in part.
        const std::string left = d.c.exists("_ulfa_.bat") ? d.c.read("_ulfa_.bat") : "";
        EXPECT_EQ(left.find("DIR"), std::string::npos) << k.what;
        EXPECT_TRUE(left.empty() || left == "@echo off\r\nold\r\n") << k.what;
    }
}

TEST_F(Launch, TypedCommandLineRunsThroughTheBatchFile) {
    const struct {
        std::string typed;
        const char* line3;
    } cases[] = {
        {"chkdsk", "chkdsk"},
        {"", ""},
        {"type  ", "type"},
        // The command is also the entry name: its '*' becomes its own first
        // twelve characters without blanks.
        {"edit *", "edit edit*"},
        {"copy abcdefghi.txt *", "copy abcdefghi.txt copyabcd.efg"},
    };
    for (const auto& k : cases) {
        start();
        t.words.clear();
        for (char c : k.typed)
            t.words.push_back(ch(c));
        t.words.push_back(enter);
        EXPECT_EQ(q->exe_edit("C:\\", "*.*", 19, 41, 7), 1) << k.typed;
        EXPECT_EQ(batch(), expect_batch(k.line3, "q.exe *.* C:\\ 019041007")) << k.typed;
    }
}

} // namespace
