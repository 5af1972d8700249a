// The file manager's copy, move and delete over fixture trees as drives C
// and D, typed at through the boxes they open; and its drive picker and
// critical-error box. Each case checks the source, the target and what the
// screen said.
#include "pc/dos/dos.h"
#include "programs/quor/quor.h"
#include "tests/support/host_tree.h"
#include "tests/support/typist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace testing_support;
using pc::dos::DriveState;

constexpr int drive_c = 2, drive_d = 3;
const char* const copy_title = "                  COPY                ";
const char* const move_title = "                  MOVE                ";

// Types like Typist and also notes row 11 at every poll, where the error
// box that dissolves by itself shows its text.
struct Recorder final : pc::Frontend {
    std::deque<pc::u16> words;
    std::vector<std::string> seen;
    std::set<std::string> polled;
    void input(pc::Machine& m, Wait w) override {
        if (w == Wait::check_break) return;
        if (w == Wait::poll) {
            std::string r;
            for (int c = 0; c < 80; ++c)
                r += char(m.memory().read8(page + 11 * 160 + c * 2));
            polled.insert(r);
            return;
        }
        seen.push_back(Typist::page_of(m));
        if (words.empty()) throw pc::stop_run{};
        m.keyboard().store(words.front());
        words.pop_front();
    }
};

struct Drives {
    Tree c, d, a;
    std::unique_ptr<pc::Machine> m;
    Recorder t;
    std::unique_ptr<filemgr::quor> q;

    void start(bool with_a = false) {
        pc::MachineSettings s{pc::Clock::Pace::instant};
        if (with_a) s.dos.mounts.push_back({'A', a.root(), "\\"});
        s.dos.mounts.push_back({'C', c.root(), "\\"});
        s.dos.mounts.push_back({'D', d.root(), "\\"});
        s.dos.current = 'C';
        m = std::make_unique<pc::Machine>(s);
        m->attach(&t);
        q = std::make_unique<filemgr::quor>(*m);
    }
    // Lists `dir` as the panel does and marks the named files (NAME.EXT).
    void list(const char* dir, std::vector<std::string> marked) {
        ASSERT_EQ(q->chdir(dir), 0) << dir;
        q->ffind();
        for (const auto& want : marked) {
            bool found = false;
            for (int i = 0; i < q->mtot; ++i) {
                char n[13];
                q->conver_file(n, i);
                if (want == n) {
                    q->mcho[i] = '1';
                    found = true;
                }
            }
            ASSERT_TRUE(found) << want;
        }
    }
    int index_of(const std::string& name) {
        for (int i = 0; i < q->mtot; ++i) {
            char n[13];
            q->conver_file(n, i);
            if (name == n) return i;
        }
        return -1;
    }
    // Characters; \x7f stands for the Delete key.
    void keys(std::string_view s) {
        for (char k : s)
            t.words.push_back(k == '\x7f' ? ext(s_del) : ch(k));
    }
    // Whether any page seen at a wait for a key shows `text` on `row`.
    bool saw(int row, const std::string& text) {
        for (const auto& p : t.seen) {
            std::string r;
            for (int c = 0; c < 80; ++c)
                r += p[std::size_t(row * 160 + c * 2)];
            if (r.find(text) != std::string::npos) return true;
        }
        if (row == 11)
            for (const auto& r : t.polled)
                if (r.find(text) != std::string::npos) return true;
        return false;
    }
    pc::u8 attrib(const std::string& path) {
        auto a = m->dos().get_attrib(path);
        return a ? *a : 0xFF;
    }
};

// --- copy and move ---

TEST(CopyMove, TableOfCasesOverSourceTargetAndScreen) {
    const std::string big(50000, 'b'); // three transfers
    struct Case {
        const char* what;
        int mode;
        const char* target;
        std::function<void(Drives&)> before; // after the machine starts
        const char* keys;
        std::map<std::string, std::string> src, dst; // expected host files ("" absent)
        int message_row;                             // -1: no message box
        const char* said;                            // on that row, or on a prompt
    };
    const Case cases[] = {
        {"copy keeps the sources",
         1,
         "D:\\DST",
         nullptr,
         "",
         {{"src/a.txt", "aa"}, {"src/big.dat", big}},
         {{"dst/a.txt", "aa"}, {"dst/big.dat", big}},
         -1,
         ""},
        {"move to another drive removes the sources",
         2,
         "D:\\DST",
         nullptr,
         "",
         {{"src/a.txt", ""}, {"src/big.dat", ""}},
         {{"dst/a.txt", "aa"}, {"dst/big.dat", big}},
         -1,
         ""},
        {"move within the drive renames",
         2,
         "C:\\DST",
         nullptr,
         "",
         {{"src/a.txt", ""}, {"dst/a.txt", "aa"}, {"dst/big.dat", big}},
         {},
         -1,
         ""},
        // BIG.DAT comes first: the list is sorted by extension.
        {"existing target: Skip keeps it, OverWrite replaces it",
         1,
         "D:\\DST",
         [](Drives& d) {
             d.d.file("dst/a.txt", "old a");
             d.d.file("dst/big.dat", "old big");
         },
         "s\r\r",
         {{"src/a.txt", "aa"}},
         {{"dst/a.txt", "aa"}, {"dst/big.dat", "old big"}},
         19,
         "BIG.DAT already  exist"},
        {"existing target: All asks once",
         1,
         "D:\\DST",
         [](Drives& d) {
             d.d.file("dst/a.txt", "old a");
             d.d.file("dst/big.dat", "old big");
         },
         "a\r",
         {},
         {{"dst/a.txt", "aa"}, {"dst/big.dat", big}},
         19,
         "BIG.DAT already"},
        {"Esc in the prompt at the second file keeps the first move",
         2,
         "D:\\DST",
         [](Drives& d) { d.d.file("dst/a.txt", "old a"); },
         "\x1b",
         {{"src/a.txt", "aa"}, {"src/big.dat", ""}},
         {{"dst/a.txt", "old a"}, {"dst/big.dat", big}},
         19,
         "A.TXT already"},
        {"a read-only target after OverWrite: source and target untouched",
         2,
         "D:\\DST",
         [](Drives& d) {
             d.d.file("dst/a.txt", "old a");
             ASSERT_TRUE(d.m->dos().set_attrib("D:\\DST\\A.TXT", filemgr::at_rdonly));
         },
         "\r",
         {{"src/a.txt", "aa"}, {"src/big.dat", ""}},
         {{"dst/a.txt", "old a"}, {"dst/big.dat", big}},
         11,
         "Unable  To  Copy"},
        {"full disk: message, no partial target, the source kept",
         2,
         "D:\\DST",
         [](Drives& d) { d.m->dos().set_quota(drive_d, 30000); },
         "",
         {{"src/a.txt", "aa"}, {"src/big.dat", big}},
         {{"dst/a.txt", ""}, {"dst/big.dat", ""}},
         11,
         "Target  Disk  Full"},
        {"not ready, then ready on retry",
         1,
         "D:\\DST",
         [](Drives& d) { d.m->dos().set_drive_state(drive_d, DriveState::not_ready, 1); },
         "y\r",
         {{"src/a.txt", "aa"}},
         {{"dst/a.txt", "aa"}, {"dst/big.dat", big}},
         9,
         "Not ready in drive D:"},
        {"not ready, ignored: nothing copied",
         2,
         "D:\\DST",
         [](Drives& d) { d.m->dos().set_drive_state(drive_d, DriveState::not_ready); },
         "\r",
         {{"src/a.txt", "aa"}, {"src/big.dat", big}},
         {{"dst/a.txt", ""}, {"dst/big.dat", ""}},
         9,
         "Not ready in drive D:"},
        {"write-protected, ignored: message, source kept",
         2,
         "D:\\DST",
         [](Drives& d) { d.m->dos().set_drive_state(drive_d, DriveState::write_protected); },
         "\r",
         {{"src/a.txt", "aa"}, {"src/big.dat", big}},
         {{"dst/a.txt", ""}, {"dst/big.dat", ""}},
         11,
         "Unable  To  Copy"},
        {"into its own directory: OverWrite never removes the source",
         1,
         "C:\\SRC",
         nullptr,
         "\r\r",
         {{"src/a.txt", "aa"}, {"src/big.dat", big}},
         {},
         19,
         "BIG.DAT already"},
        {"Rename copies under the new name",
         1,
         "C:\\SRC",
         nullptr,
         "s\rr\r\x7f\x7f\x7f\x7f\x7fNEW.TXT\r",
         {{"src/a.txt", "aa"}, {"src/new.txt", "aa"}, {"src/big.dat", big}},
         {},
         19,
         "A.TXT already"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Drives d;
        d.c.file("src/a.txt", "aa").file("src/big.dat", big).dir("dst");
        d.d.dir("dst");
        d.start();
        d.list("C:\\SRC", {"A.TXT", "BIG.DAT"});
        if (k.before) k.before(d);
        d.keys(k.keys);
        const int file_no = d.index_of("A.TXT");
        d.q->copy_f(k.mode == 1 ? copy_title : move_title, k.mode, file_no, "C:\\SRC", k.target);
        for (const auto& [path, content] : k.src) {
            if (content.empty())
                EXPECT_FALSE(d.c.exists(path)) << path;
            else
                EXPECT_EQ(d.c.read(path), content) << path;
        }
        for (const auto& [path, content] : k.dst) {
            if (content.empty())
                EXPECT_FALSE(d.d.exists(path)) << path;
            else
                EXPECT_EQ(d.d.read(path), content) << path;
        }
        if (k.message_row >= 0) {
            EXPECT_TRUE(d.saw(k.message_row, k.said)) << k.said;
        }
        // Drive and directory as before.
        EXPECT_EQ(d.m->dos().current_drive(), drive_c);
        auto here = d.m->dos().current_dir(drive_c);
        EXPECT_TRUE(here && *here == "SRC");
    }
}

TEST(CopyMove, CopyCarriesStampAndAttributesAndShowsProgress) {
    Drives d;
    d.c.file("src/r.txt", "read only")
        .file("src/e.txt", "")
        .file("src/b.dat", std::string(20481, 'z'));
    d.d.dir("dst").file("dst/b.dat", "old");
    d.start();
    ASSERT_TRUE(d.m->dos().set_attrib("C:\\SRC\\R.TXT", filemgr::at_rdonly | filemgr::at_hidden));
    d.q->hidden_family = 1;
    d.list("C:\\SRC", {"R.TXT", "E.TXT", "B.DAT"});
    const int r = d.index_of("R.TXT");
    d.q->mftime[r] = pc::u16(10 << 11 | 30 << 5 | 7);
    d.q->mfdate[r] = pc::u16(15 << 9 | 6 << 5 | 1);
    d.keys("\x1b"); // Esc at B.DAT, which is handled first (by extension)
    const int b = d.index_of("B.DAT");
    d.q->copy_f(copy_title, 1, b, "C:\\SRC", "D:\\DST");
    ASSERT_EQ(d.t.seen.size(), 1u);
    const std::string& p = d.t.seen[0];
    auto row = [&](int rr, int c, int n) {
        std::string s;
        for (int k = 0; k < n; ++k)
            s += p[std::size_t(rr * 160 + (c + k) * 2)];
        return s;
    };
    EXPECT_EQ(row(9, 18, 38), copy_title);
    EXPECT_EQ(row(11, 35, 9), "To D:\\DST");
    EXPECT_EQ(row(12, 20, 5), "B.DAT");
    EXPECT_EQ(row(12, 47, 13), " 20,481 Bytes");
    EXPECT_EQ(row(15, 20, 5), "<1/3>");
    EXPECT_EQ(row(15, 47, 13), " 20,490 Bytes");
    EXPECT_EQ(row(13, 20, 1), std::string(1, char(176))); // the file bar is empty
    EXPECT_EQ(d.d.read("dst/b.dat"), "old");
    EXPECT_FALSE(d.d.exists("dst/r.txt"));

    // Again with nothing in the way.
    d.t.seen.clear();
    std::filesystem::remove(d.d.path("dst/b.dat"));
    d.q->copy_f(copy_title, 1, b, "C:\\SRC", "D:\\DST");
    EXPECT_EQ(d.d.read("dst/b.dat"), std::string(20481, 'z'));
    EXPECT_EQ(d.d.read("dst/e.txt"), "");
    EXPECT_EQ(d.d.read("dst/r.txt"), "read only");
    EXPECT_EQ(d.attrib("D:\\DST\\R.TXT") & 0x07, filemgr::at_rdonly | filemgr::at_hidden);
    pc::crt::ffblk f;
    ASSERT_EQ(d.q->findfirst("D:\\DST\\R.TXT", &f, 7), 0);
    EXPECT_EQ(f.ff_ftime, d.q->mftime[r]);
    EXPECT_EQ(f.ff_fdate, d.q->mfdate[r]);
    EXPECT_EQ(d.c.read("src/r.txt"), "read only");
}

TEST(CopyMove, ALongTargetKeepsItsTailInsideTheFrame) {
    Drives d;
    const std::string deep = "dst/aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee";
    d.c.file("src/a.txt", "aa");
    d.d.file(deep + "/a.txt", "old");
    d.start();
    d.list("C:\\SRC", {"A.TXT"});
    d.keys("\x1b");
    d.q->copy_f(copy_title, 1, d.index_of("A.TXT"), "C:\\SRC",
                "D:\\DST\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE");
    ASSERT_FALSE(d.t.seen.empty());
    const std::string& p = d.t.seen[0];
    std::string row;
    for (int c = 17; c <= 62; ++c)
        row += p[std::size_t(11 * 160 + c * 2)];
    EXPECT_EQ(row, std::string(1, char(179)) + "To ...A\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE" +
                       std::string(1, '\0') + char(179));
}

TEST(CopyMove, NewerComparesDateThenTime) {
    struct {
        const char* what;
        pc::u16 src_date, src_time;
        bool copied;
    } const cases[] = {
        {"same date and time", 0x2A21, 0x5000, false},
        {"same date, later time", 0x2A21, 0x5001, true},
        {"later date, earlier time", 0x2A22, 0x0000, true},
        {"earlier date", 0x2A20, 0x6000, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Drives d;
        d.c.file("src/a.txt", "new");
        d.d.file("dst/a.txt", "old");
        d.start();
        auto h = d.m->dos().open("D:\\DST\\A.TXT", 2);
        ASSERT_TRUE(h);
        ASSERT_TRUE(d.m->dos().set_stamp(*h, {0x2A21, 0x5000}));
        ASSERT_TRUE(d.m->dos().close(*h));
        d.list("C:\\SRC", {"A.TXT"});
        const int i = d.index_of("A.TXT");
        d.q->mfdate[i] = k.src_date;
        d.q->mftime[i] = k.src_time;
        d.keys("n\r");
        d.q->copy_f(copy_title, 1, i, "C:\\SRC", "D:\\DST");
        EXPECT_EQ(d.d.read("dst/a.txt"), k.copied ? "new" : "old");
    }
}

// --- the prompt ---

TEST(CopyMove, PromptButtonsMoveAndWrap) {
    Drives d;
    d.start();
    // Left from OverWrite wraps to Newer; a letter selects only.
    d.t.words = {ext(s_left), ch('k'), ext(s_right), enter};
    EXPECT_EQ(d.q->ask_same("A.TXT"), 4);
    ASSERT_EQ(d.t.seen.size(), 4u);
    auto attr = [&](int n, int col) {
        return pc::u8(d.t.seen[std::size_t(n)][21 * 160 + col * 2 + 1]);
    };
    EXPECT_EQ(attr(0, 12), 0x07); // OverWrite chosen first
    EXPECT_EQ(attr(0, 25), 0x5E); // the A of All
    EXPECT_EQ(attr(1, 62), 0x07); // Newer
    EXPECT_EQ(attr(1, 12), 0x5E); // O back to its hot colour
    EXPECT_EQ(attr(1, 13), 0x5F);
    EXPECT_EQ(attr(2, 32), 0x07); // sKip_all
    d.t.words = {esc};
    EXPECT_EQ(d.q->ask_same("A.TXT"), 0);
}

// --- delete ---

TEST(Delete, SpecialFilesAskAndRefusedOnesKeepTheirAttributes) {
    Drives d;
    d.c.file("src/plain.txt", "p").file("src/hid.txt", "h").file("src/ro.txt", "r");
    d.start();
    ASSERT_TRUE(d.m->dos().set_attrib("C:\\SRC\\HID.TXT", filemgr::at_hidden | filemgr::at_arch));
    ASSERT_TRUE(d.m->dos().set_attrib("C:\\SRC\\RO.TXT", filemgr::at_rdonly));
    d.q->hidden_family = 1;
    d.list("C:\\SRC", {"PLAIN.TXT", "HID.TXT", "RO.TXT"});
    // HID.TXT comes first by name (same extension): No; RO.TXT: Yes.
    d.keys("n\ry\r");
    const int i = d.index_of("PLAIN.TXT");
    d.q->del_f("                 DELETE               ", 5, i, "C:\\SRC", "");
    EXPECT_FALSE(d.c.exists("src/plain.txt"));
    EXPECT_FALSE(d.c.exists("src/ro.txt"));
    EXPECT_EQ(d.c.read("src/hid.txt"), "h");
    EXPECT_EQ(d.attrib("C:\\SRC\\HID.TXT"), filemgr::at_hidden | filemgr::at_arch);
    EXPECT_TRUE(d.saw(12, "HID.T"));
    EXPECT_TRUE(d.saw(12, "A_H_"));
    EXPECT_TRUE(d.saw(9, " Special file Delete ? "));
}

// --- drives ---

TEST(Drives, PickerListsPresentDrivesAndMovesTheBar) {
    Drives d;
    d.start(true); // A, C and D; B is absent
    d.t.words = {ext(s_down), ext(s_down), ext(s_up), ch('M'), enter};
    EXPECT_EQ(d.q->disk_chang(), 13);
    EXPECT_EQ(d.m->dos().current_drive(), drive_d);
    d.q->setdisk(drive_c);
    ASSERT_EQ(d.t.seen.size(), 5u);
    const std::string& first = d.t.seen[0];
    const std::string& second = d.t.seen[1];
    auto chars = [](const std::string& p, int r, int c, int n) {
        std::string s;
        for (int k = 0; k < n; ++k)
            s += p[std::size_t(r * 160 + (c + k) * 2)];
        return s;
    };
    auto at = [](const std::string& p, int r, int c) {
        return pc::u8(p[std::size_t(r * 160 + c * 2 + 1)]);
    };
    EXPECT_EQ(chars(first, 9, 33, 12), "     Disk   ");
    EXPECT_EQ(chars(first, 11, 35, 10), "  [-A:-]  ");
    EXPECT_EQ(chars(first, 12, 35, 10), "  [-C:-]  ");
    EXPECT_EQ(chars(first, 13, 35, 10), "  [-D:-]  ");
    EXPECT_EQ(at(first, 11, 39), 0x0E);
    EXPECT_EQ(at(first, 12, 39), 0x6E);  // the letter in yellow
    EXPECT_EQ(at(second, 11, 39), 0x6F); // the bar left it: box colour
    EXPECT_EQ(at(second, 12, 35), 0x0E);

    d.t.seen.clear();
    d.t.words = {ext(s_down), ext(s_down), ext(s_down), esc};
    EXPECT_EQ(d.q->disk_chang(), 27);
    EXPECT_EQ(d.m->dos().current_drive(), drive_c);
    EXPECT_EQ(chars(d.t.seen.back(), 13, 35, 10), "  [-D:-]  ");
    EXPECT_NE(chars(Typist::page_of(*d.m), 12, 35, 10), "  [-C:-]  "); // the box is gone
}

TEST(Drives, NotReadyBoxAnswers) {
    struct {
        const char* what;
        std::vector<pc::u16> keys;
        int tries; // 0: never ready
        int result, current;
    } const cases[] = {
        {"No by default", {enter}, 0, 0, drive_c},
        {"Esc", {ch('y'), esc}, 0, 0, drive_c},
        {"Yes retries until ready", {ch('y'), enter, ext(s_left), enter}, 2, 1, 0},
        {"Yes, then No: the box again, then given up",
         {ch('Y'), enter, ext(s_right), enter},
         0,
         0,
         drive_c},
        {"K is Left, M is Right", {ch('K'), ch('M'), enter}, 1, 0, drive_c},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Drives d;
        d.a.file("x.txt");
        d.start(true);
        d.m->dos().set_drive_state(0, DriveState::not_ready, k.tries);
        d.t.words.assign(k.keys.begin(), k.keys.end());
        EXPECT_EQ(d.q->disk_state(0), k.result);
        EXPECT_EQ(d.m->dos().current_drive(), k.current);
        EXPECT_TRUE(d.saw(9, "  Not ready in drive A:  Yes(retry)/No(ignore) "));
    }
}

TEST(Drives, ANumberThatNamesNoDriveKeepsTheCurrentOne) {
    Drives d;
    d.start();
    EXPECT_EQ(d.q->disk_state(25), 1);
    EXPECT_EQ(d.m->dos().current_drive(), drive_c);
    EXPECT_TRUE(d.t.seen.empty());
}

} // namespace
