// The file manager end to end: fixture trees as drives, scripted keys, then
// the screen bytes and the DOS state it leaves.
#include "pc/crt/program_file.h"
#include "pc/dos/dos.h"
#include "tests/e2e/harness.h"
#include "tests/support/host_tree.h"
#include "tests/support/setup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// A fresh start shows the title box until a key, which it takes.
const std::string close_title = "x";

using testing_support::drives;
using testing_support::files;
using testing_support::Tree;

e2e::Run quor(const Tree& c, std::string_view keys, std::vector<std::string> args = {},
              const std::function<void(pc::Machine&)>& setup = {}) {
    return e2e::run_program("quor", close_title + std::string(keys), drives(c), std::move(args), setup);
}

// files(t, n): F000, F001, ... of 0, 1, ... bytes; with the drive entry
// [-C-] the list has n + 1 entries (n + 2 with "..").

// Where the cursor bar is (all 19 cells of one colour with a background),
// and the name of the first entry shown.
struct View {
    int x = -1, y = -1;
    std::string first;
};
View view(e2e::Run& r) {
    View v;
    for (int y = 3; y <= 21; ++y)
        for (int x : {1, 21, 41, 61}) {
            const unsigned a = r.video().cell(y, x).attr;
            if (a >= 0x10 && r.video().cell(y, x + 18).attr == a) {
                v.x = x;
                v.y = y;
            }
        }
    v.first = r.text(3, 1, 12);
    return v;
}

std::string cwd_of(e2e::Run& r, int drive) {
    return std::string(1, char('A' + drive)) + ":\\" + *r.machine->dos().current_dir(drive);
}

TEST(Quor, ListsSubdirectoriesFilesAndDrives) {
    Tree c, a;
    c.dir("work/b").dir("work/ab").dir("work/a.b").dir("work/hid");
    c.file("work/x.bat", "12345").file("work/readme", "1234567").file("work/h.txt", "h");
    c.file("work/s.sys", "ss");
    c.dosattrib("work/h.txt", "0x22").dosattrib("work/s.sys", "0x24").dosattrib("work/hid", "0x12");
    auto s = drives(c, "\\", &a);
    s.mounts[0].label = "MIRTEL";
    auto r = e2e::run_program("quor", close_title + "", s, {"*.*", "C:\\WORK"});
    // "..", the directories by name (a hidden one is not listed), the files
    // by extension (a system file that is not hidden is listed, a hidden one
    // is not), then the drives in letter order.
    const char* want[] = {"..",           "A.B",          "AB",    "B",    "README      ",
                          "X        BAT", "S        SYS", "[-A-]", "[-C-]"};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(r.text(3 + k, 1, 12).substr(0, std::strlen(want[k])), want[k]) << k;
    EXPECT_EQ(r.text(12, 1, 12), std::string(12, ' '));
    EXPECT_EQ(r.text(1, 0, 18), "PATH C:\\WORK\\*.*  ");
    EXPECT_EQ(r.text(1, 65, 15), "Volume[MIRTEL] ");
    EXPECT_EQ(r.text(23, 0, 37), "    3 File    4 Dir          14  Byte");
    EXPECT_EQ(r.text(24, 0, 9), "Up_Dir   ");
}

TEST(Quor, RootHasNoParentEntry) {
    Tree c;
    c.dir("zeta").dir("alpha").file("one.txt");
    auto r = quor(c, "");
    EXPECT_EQ(r.text(3, 1, 12), "ALPHA       ");
    EXPECT_EQ(r.text(4, 1, 4), "ZETA");
    EXPECT_EQ(r.text(5, 1, 12), "ONE      TXT");
    EXPECT_EQ(r.text(6, 1, 5), "[-C-]");
    EXPECT_EQ(r.text(1, 5, 8), "C:\\*.*  ");
}

TEST(Quor, CursorAndPagingAtThePageEnds) {
    struct {
        int files; // the list has one more entry: drive C
        const char* keys;
        int x, y;
        const char* first;
    } const cases[] = {
        {30, "<Up>", 1, 3, "F000"},
        {30, "<Left>", 1, 3, "F000"},
        {30, "<Down><Down><Left>", 1, 4, "F000"},
        {30, "<PgUp>", 1, 3, "F000"},
        {30, "<PgDn>", 21, 14, "F000"},        // the last entry
        {30, "<PgDn><Right>", 21, 14, "F000"}, // at the last entry it stays
        {30, "<Right><Right>", 21, 4, "F000"}, // nothing to the right: next entry
        {30, "<Down><Down><Right><Right>", 21, 6, "F000"},
        {30, "HPKMIQ", 1, 3, "F000"},        // the letters of the codes do nothing
        {100, "<PgDn><PgDn>", 1, 3, "F038"}, // the view slides by a column
        {100, "<PgDn><PgUp>", 1, 3, "F000"},
        {100, "<PgDn><PgDn><PgDn><PgDn>", 61, 8, "F038"}, // last page: onto the last entry
        {76, "<Right><Right><Right><Right>", 61, 3, "F019"},
        {76, "<Right><Right><Right><Right><Left>", 41, 3, "F019"},
        {76, "<Right><Right><Right><Right><Left><Left><Left><Left>", 1, 3, "F000"},
        {100, "<PgDn><Up>", 1, 21, "F000"}, // up from the first cell pages back
        {40, "<Down><Down>", 1, 5, "F000"},
    };
    for (const auto& c : cases) {
        Tree t;
        files(t, c.files);
        auto r = quor(t, c.keys);
        const View v = view(r);
        EXPECT_EQ(v.x, c.x) << c.files << " " << c.keys;
        EXPECT_EQ(v.y, c.y) << c.files << " " << c.keys;
        EXPECT_EQ(v.first.substr(0, 4), c.first) << c.files << " " << c.keys;
    }
}

TEST(Quor, BottomRightCellOfAFullPage) {
    Tree t;
    files(t, 75); // 76 entries: [-C-] is the last, at the bottom-right cell
    auto down = quor(t, "<PgDn><Down>x");
    EXPECT_EQ(view(down).x, 61);
    EXPECT_EQ(view(down).y, 21);
    EXPECT_EQ(view(down).first.substr(0, 4), "F000");
    // Space always slides the view there; the cursor comes back to the
    // entry, with the bar on it at once.
    auto space = quor(t, "<PgDn> ");
    EXPECT_EQ(view(space).first.substr(0, 4), "F019");
    EXPECT_EQ(view(space).x, 41);
    EXPECT_EQ(view(space).y, 21);
    EXPECT_EQ(space.text(24, 0, 9), "Drive : C");
}

TEST(Quor, SpaceMarksFilesOnly) {
    Tree t;
    t.dir("dir").file("a.txt", std::string(1234, 'a')).file("b.txt", "bb");
    auto r = quor(t, "   ");
    EXPECT_EQ(r.text(3, 1, 12), "DIR         ");
    EXPECT_EQ(r.text(4, 1, 12), "A       \xFETXT");
    EXPECT_EQ(r.text(5, 1, 12), "B       \xFETXT");
    EXPECT_EQ(r.text(24, 30, 25), "  2 Files     1,236 Bytes");
    auto off = quor(t, "<Down> <Up> ");
    EXPECT_EQ(off.text(4, 1, 12), "A        TXT");   // marked and unmarked again
    EXPECT_EQ(off.video().cell(24, 30).attr, 0x9Fu); // the clock's field is back
}

TEST(Quor, ParentDirectoryPutsTheCursorOnTheOneLeft) {
    Tree t;
    t.dir("a/b").dir("a/c").dir("a/aa").file("a/b/x.txt");
    for (const char* keys : {"<Backspace>", "<Enter>"}) {
        auto r = e2e::run_program("quor", close_title + std::string(keys), drives(t, "\\A\\B"));
        EXPECT_EQ(r.text(1, 5, 10), "C:\\A\\*.*  ") << keys;
        EXPECT_EQ(view(r).y, 5) << keys; // "..", "AA", "B"
        EXPECT_EQ(r.text(24, 0, 9), "Directory") << keys;
    }
    auto root = e2e::run_program("quor", close_title + "<Down><Backspace><Backspace>", drives(t, "\\A"));
    EXPECT_EQ(root.text(1, 5, 8), "C:\\*.*  ");
    EXPECT_EQ(view(root).y, 3);
    // G and Home go back where Backspace came from; before any change the
    // empty path fails and the same directory is read again.
    auto back = e2e::run_program("quor", close_title + "<Backspace><CapsLock>g<CapsLock>", drives(t, "\\A\\B"));
    EXPECT_EQ(back.text(1, 5, 10), "C:\\A\\B\\*.*");
    auto home = e2e::run_program("quor", close_title + "<Backspace><Home>", drives(t, "\\A\\B"));
    EXPECT_EQ(home.text(1, 5, 10), "C:\\A\\B\\*.*");
    auto nowhere = e2e::run_program("quor", close_title + "<Down>G", drives(t, "\\A"));
    EXPECT_EQ(nowhere.text(1, 5, 8), "C:\\A\\*.*");
    EXPECT_EQ(view(nowhere).y, 3);
}

TEST(Quor, EnterOpensDirectoriesAndLaunchesPrograms) {
    Tree t;
    t.file("a/prog.exe").file("a/read.me").dir("a/sub");
    auto sub = e2e::run_program("quor", close_title + "<Down><Enter>", drives(t, "\\A"));
    EXPECT_FALSE(sub.ended);
    EXPECT_EQ(sub.text(1, 5, 14), "C:\\A\\SUB\\*.*  ");
    EXPECT_EQ(cwd_of(sub, 2), "C:\\A\\SUB");
    // A program ends the file manager at once (the launcher has queued it).
    auto prog = e2e::run_program("quor", close_title + "<Down><Down><Enter>", drives(t, "\\A"));
    EXPECT_TRUE(prog.ended);
    EXPECT_EQ(prog.text(1, 0, 4), "PATH"); // no exit show: the panel stays
    auto other = e2e::run_program("quor", close_title + "<Down><Down><Down><Enter>", drives(t, "\\A"));
    EXPECT_FALSE(other.ended);
}

TEST(Quor, DriveChanges) {
    Tree c, a;
    c.dir("work/sub").file("work/c.txt");
    a.file("floppy.txt");
    auto s = drives(c, "\\WORK\\SUB", &a);
    // Enter on a drive entry ("..", [-A-], [-C-]).
    auto enter = e2e::run_program("quor", close_title + "<Down><Enter>", s);
    EXPECT_EQ(enter.text(1, 5, 8), "A:\\*.*  ");
    EXPECT_EQ(enter.text(3, 1, 12), "FLOPPY   TXT");
    EXPECT_EQ(enter.machine->dos().current_drive(), 0);
    // Left Shift with a letter; with a digit the current drive is read again.
    auto shift = e2e::run_program("quor", close_title + "<Down><+Shift>a<-Shift>", s);
    EXPECT_EQ(shift.text(1, 5, 8), "A:\\*.*  ");
    EXPECT_EQ(view(shift).y, 3);
    auto digit = e2e::run_program("quor", close_title + "<Down><+Shift>1<-Shift>", s);
    EXPECT_EQ(digit.text(1, 5, 14), "C:\\WORK\\SUB\\*.");
    EXPECT_EQ(view(digit).y, 3);
    // G after a drive change changes the directory of the drive it names,
    // not the current drive, which is listed again.
    auto g = e2e::run_program("quor", close_title + "<Backspace><+Shift>a<-Shift><CapsLock>g<CapsLock>", s);
    EXPECT_EQ(g.text(1, 5, 8), "A:\\*.*  ");
    EXPECT_EQ(cwd_of(g, 2), "C:\\WORK\\SUB");
    EXPECT_EQ(g.machine->dos().current_drive(), 0);
}

TEST(Quor, NetworkDriveShowsAsCdRom) {
    Tree c, e;
    auto s = drives(c);
    s.mounts.push_back({'E', e.root(), "\\"});
    s.mounts.back().network = true;
    auto r = e2e::run_program("quor", close_title + "<Down>", s);
    EXPECT_EQ(r.text(4, 1, 5), "[-E-]");
    EXPECT_EQ(r.text(24, 0, 18), "Drive : E\xB3 CD-ROM ");
}

// Deletes files on the host once the machine's clock has passed a moment,
// so that a re-read finds a shorter list.
struct Shrink final : pc::Frontend {
    pc::Frontend* inner = nullptr;
    std::function<void()> act;
    void input(pc::Machine& m, Wait w) override {
        if (act && m.clock().now().second >= 5) std::exchange(act, nullptr)();
        inner->input(m, w);
    }
};

TEST(Quor, RereadOfAShorterListPagesBackToItsLastEntry) {
    Tree t;
    files(t, 100);
    Shrink shrink;
    shrink.act = [&] {
        char name[16];
        for (int k = 10; k < 100; ++k) {
            std::snprintf(name, sizeof name, "f%03d", k);
            std::remove(t.path(name).c_str());
        }
    };
    // At F038 (two columns slid); then the directory loses 90 files and a
    // Ctrl key that is no command reads it again.
    auto r = quor(t, "<PgDn><PgDn><wait 5><+Ctrl>q<-Ctrl>", {}, [&](pc::Machine& m) {
        shrink.inner = m.frontend();
        m.attach(&shrink);
    });
    EXPECT_EQ(r.text(3, 1, 4), "F000");
    EXPECT_EQ(view(r).x, 1);
    EXPECT_EQ(view(r).y, 13);                    // [-C-], the last of 11 entries
    EXPECT_EQ(r.video().cell(3, 1).attr, 0x07u); // the other cells keep their colours
}

TEST(Quor, EmptyListUnderDos2) {
    // DOS 2 has no drive table, so an empty root lists nothing at all.
    Tree t;
    auto s = drives(t);
    s.version = {2, 11};
    auto r = e2e::run_program("quor", close_title + "<Down><Enter> <Right><PgDn><Left>", s);
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(r.text(3, 1, 19), std::string(19, ' '));
    EXPECT_EQ(r.text(24, 0, 29), "         \xB3  -  -  \xB3  :  \xB3....");
    EXPECT_EQ(r.text(23, 0, 20), "    0 File    0 Dir ");
}

TEST(Quor, CommandLineForms) {
    Tree t;
    files(t, 60, "dos/");
    t.file("dos/note.txt");
    // ".." (0), F000-F059 (1-60), NOTE.TXT (61), [-C-] (62).
    auto restart = quor(t, "", {"*.*", "C:\\DOS", "019041007"});
    EXPECT_EQ(restart.text(3, 1, 4), "F018");
    EXPECT_EQ(view(restart).x, 41);
    EXPECT_EQ(view(restart).y, 7);
    EXPECT_EQ(restart.text(24, 0, 9), "        0");
    auto filter = quor(t, "", {"*.TXT", "C:\\DOS"});
    EXPECT_EQ(filter.text(4, 1, 12), "NOTE     TXT");
    EXPECT_EQ(filter.text(5, 1, 5), "[-C-]");
    EXPECT_EQ(filter.text(1, 5, 14), "C:\\DOS\\*.TXT  ");
    auto one = quor(t, "", {"*.TXT"});
    EXPECT_EQ(one.text(1, 5, 10), "C:\\*.TXT  ");
    EXPECT_EQ(one.text(3, 1, 3), "DOS");
    // Two arguments, or a position that is short, not digits or off the
    // grid: a fresh start in that directory.
    for (const char* pos : {"", "01904100", "0190410x7", "019042007", "020041007", "019041022"}) {
        auto fresh = quor(t, "",
                          *pos ? std::vector<std::string>{"*.*", "C:\\DOS", pos}
                               : std::vector<std::string>{"*.*", "C:\\DOS"});
        EXPECT_EQ(fresh.text(1, 5, 10), "C:\\DOS\\*.*") << pos;
        EXPECT_EQ(view(fresh).x, 1) << pos;
        EXPECT_EQ(view(fresh).y, 3) << pos;
    }
    // A position past the end of the list (it shrank meanwhile) is brought
    // onto the last entry before the first key.
    auto stale = quor(t, "", {"*.*", "C:\\DOS", "038061021"});
    EXPECT_EQ(stale.text(3, 1, 4), "F037");
    EXPECT_EQ(view(stale).x, 21);
    EXPECT_EQ(view(stale).y, 8);
    auto gone = quor(t, "", {"*.*", "C:\\DOS", "380001003"});
    EXPECT_EQ(gone.text(3, 1, 2), "..");
    EXPECT_EQ(view(gone).x, 61);
    EXPECT_EQ(view(gone).y, 8);
    // A filter with a drive or a path is refused; a long one is cut.
    auto refused = quor(t, "", {"C:\\*.TXT"});
    EXPECT_EQ(refused.text(1, 5, 8), "C:\\*.*  ");
    auto longer = quor(t, "", {"ABCDEFGHIJKLMNOP"});
    EXPECT_EQ(longer.text(1, 5, 17), "C:\\ABCDEFGHIJKL  ");
}

TEST(Quor, AltAndCtrlBarsWhileHeld) {
    Tree t;
    t.file("a.txt", std::string(1234, 'a')).file("b.txt");
    auto before = quor(t, " "); // A.TXT marked: the totals are on row 24
    ASSERT_EQ(before.video().cell(24, 30).attr, 0x4Eu);
    auto alt = quor(t, " <+Alt>");
    EXPECT_EQ(alt.text(24, 0, 14), "Copy\xB3Move\xB3"
                                   "Del\xB3");
    EXPECT_EQ(alt.text(24, 32, 20), "chcopY\xB3"
                                    "cdAte \xB3"
                                    "cTime ");
    EXPECT_EQ(alt.text(24, 60, 20), "Z-Hidden\xB3G-Exe\xB3U-Tag");
    for (int c : {0, 5, 10, 14, 21, 26, 37, 41, 47, 53, 60, 69, 75})
        EXPECT_EQ(alt.video().cell(24, c).attr, 0x9Eu) << c;
    EXPECT_EQ(alt.video().cell(24, 1).attr, 0x9Fu);
    EXPECT_EQ(alt.video().cell(24, 4).attr, 0x90u);
    EXPECT_EQ(alt.text(0, 70, 10), "\xB3"
                                   "9KW      ");
    auto ctrl = quor(t, " <+Ctrl>");
    EXPECT_EQ(ctrl.text(24, 0, 38), " Z-change attr\xB3"
                                    "Add(Move)/eXtract\xB3"
                                    "Park\xB3");
    EXPECT_EQ(ctrl.text(24, 38, 42), "T-last screen\xB3L-Next search\xB3"
                                     "Enter-Run\xB3"
                                     "EGA ");
    for (int c : {1, 33, 38, 66, 67, 68, 69, 70})
        EXPECT_EQ(ctrl.video().cell(24, c).attr, 0x9Eu) << c;
    EXPECT_EQ(ctrl.video().cell(24, 52).attr, 0x9Fu);
    // Released, the rows are exactly what they were.
    for (const char* keys : {" <+Alt><-Alt>", " <+Ctrl><-Ctrl>"}) {
        auto after = quor(t, keys);
        for (int r : {0, 24})
            for (int c = 0; c < 80; ++c) {
                ASSERT_EQ(after.video().cell(r, c).ch, before.video().cell(r, c).ch) << keys << c;
                ASSERT_EQ(after.video().cell(r, c).attr, before.video().cell(r, c).attr)
                    << keys << c;
            }
    }
}

TEST(Quor, CtrlArrowsStepTheBackground) {
    Tree t;
    files(t, 3);
    auto r = quor(t, "<+Ctrl><Right><Right><-Ctrl>");
    EXPECT_EQ(r.video().cell(10, 30).attr, 0x20u); // an empty cell
    EXPECT_EQ(r.video().cell(4, 1).attr, 0x27u);   // a grey name
    EXPECT_EQ(r.video().cell(10, 20).attr, 0x03u); // the frame
    auto l = quor(t, "<+Ctrl><Left><-Ctrl>");
    EXPECT_EQ(l.video().cell(10, 30).attr, 0xF0u);
    std::string wrap = "<+Ctrl>";
    for (int k = 0; k < 16; ++k)
        wrap += "<Right>";
    EXPECT_EQ(quor(t, wrap + "<-Ctrl>").video().cell(10, 30).attr, 0x00u);
}

TEST(Quor, SaverFiresAfterTheDelay) {
    // The built-in delay is one minute: the saver fires once the reference
    // minute plus 1 is below the minute now. The key read after it counts as
    // extended, so the letter H (typed without Shift under Caps Lock) moves
    // the cursor up.
    struct {
        const char* keys;
        int y; // one row above the row before H when the saver fired
    } const cases[] = {
        {"<CapsLock><Down><wait 60>h", 4},
        {"<CapsLock><Down><wait 120>h", 3},
        {"<CapsLock><Down><wait 60><Enter><wait 60>h", 3}, // plain keys do not renew the reference
        {"<CapsLock><wait 60><Down><wait 60>h", 4},        // arrow keys do
        {"<CapsLock><Down> <wait 120>h", 5},               // files marked: no saver
        {"<CapsLock><Down><+Alt><wait 120><-Alt>h", 4},    // nor while Alt is held
        // After the saver an arrow key's 0 is the key, and its scan code then
        // comes as a plain character, which does not move the cursor.
        {"<Down><wait 120><Down>", 4},
    };
    Tree t;
    files(t, 10);
    for (const auto& c : cases) {
        auto r = quor(t, c.keys);
        EXPECT_EQ(view(r).y, c.y) << c.keys;
    }
    // A reference late in the hour lets it fire only after a reset.
    auto late =
        quor(t, "<CapsLock><Down><wait 300>h", {}, [](pc::Machine& m) { m.clock().set_time(10, 58, 0, 0); });
    EXPECT_EQ(view(late).y, 4);
    // Esc after the saver still ends the program.
    EXPECT_TRUE(quor(t, "<Down><wait 120><Esc>x").ended);
}

TEST(Quor, EscThatEndsASaverAnimationEndsWithTheExitShowAndNothingStray) {
    Tree t;
    files(t, 10);
    // The nineteenth idle step after the delay is an animation (the random
    // draws are the same in every run); each wait is one poll, and the Esc
    // comes during the animation. The x is typed during the exit show,
    // which stops for it and leaves it, alone, for the interpreter.
    std::string keys = "<wait 120>";
    for (int k = 0; k < 19; ++k) keys += "<wait 1>";
    auto r = quor(t, keys + "<Esc>x");
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.machine->keyboard().peek().value_or(0) & 0xFF, 'x');
    // Without the x the exit show is still waiting for a key, over an
    // empty buffer.
    EXPECT_TRUE(quor(t, keys + "<Esc>").machine->keyboard().empty());
}

TEST(Quor, EscEndsWithTheKeyLeftForTheInterpreter) {
    Tree t;
    files(t, 3);
    auto r = quor(t, "<Esc>x", {}, [](pc::Machine& m) {
        m.video().put(5, 5, {'D', 0x07}); // the DOS screen of before
    });
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.machine->keyboard().peek().value_or(0) & 0xFF, 'x');
    EXPECT_TRUE(r.video().blink());
    EXPECT_EQ(r.text(5, 5, 1), "D"); // the DOS screen is back
    EXPECT_EQ(r.text(0, 0, 4), "    ");
}

TEST(Quor, F10RunsTheTreeProgramAndListsWhereItLeft) {
    Tree c;
    c.file("q.exe", pc::image::make("quor", "")).file("r.exe", pc::image::make("r", ""));
    c.dir("alpha").file("alpha/in.txt").dir("beta");
    e2e::Boot b;
    b.drives = drives(c);
    b.first = "q.exe";
    // In the tree: Down to ALPHA, Enter makes it current.
    b.keys = close_title + "<Down><F10><Down><Enter>";
    auto r = e2e::boot(b);
    EXPECT_EQ(r.text(1, 0, 17), "PATH C:\\ALPHA\\*.*");
    EXPECT_EQ(r.text(3, 1, 2), "..");
    EXPECT_EQ(r.text(4, 1, 12), "IN       TXT");
    EXPECT_EQ(view(r).y, 3);
    EXPECT_EQ(r.text(24, 0, 9), "Up_Dir   ");
    EXPECT_EQ(r.text(0, 0, 2), "F2"); // the panel was drawn anew
    EXPECT_EQ(r.video().cell(2, 20).ch, 209);
    EXPECT_EQ(cwd_of(r, 2), "C:\\ALPHA");
}

} // namespace
