// The file manager's Alt and Ctrl commands end to end: keys typed over a
// fixture tree, then the screen, the files and the DOS state.
#include "pc/dev/faultfs.h"
#include "pc/dos/dos.h"
#include "tests/e2e/harness.h"
#include "tests/support/host_tree.h"
#include "tests/support/setup.h"

#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

using testing_support::drives;
using testing_support::Tree;

// A fresh start shows the title box until a key, which it takes.
const std::string close_title = "x";

e2e::Run quor(const Tree& c, const std::string& keys,
              const std::function<void(pc::Machine&)>& setup = {}) {
    return e2e::run_program("quor", close_title + keys, drives(c), {}, setup);
}

// The names shown with the mark between name and extension.
std::set<std::string> marked(e2e::Run& r) {
    std::set<std::string> m;
    for (int y = 3; y <= 21; ++y)
        for (int x : {1, 21, 41, 61})
            if (r.video().cell(y, x + 8).ch == 254) {
                std::string n = r.text(y, x, 8) + "." + r.text(y, x + 9, 3);
                std::string t;
                for (char ch : n)
                    if (ch != ' ') t += ch;
                m.insert(t);
            }
    return m;
}

std::set<std::string> marked(e2e::Run&& r) {
    return marked(r);
}

// The DOS attributes of a fixture file: read-only is the host's write bit,
// the others are kept beside the file.
int dos_attr(const Tree& t, const std::string& rel) {
    char v[32] = {};
    const auto n = ::getxattr(t.path(rel).c_str(), "user.DOSATTRIB", v, sizeof v - 1);
    int a = n > 0 ? std::stoi(std::string(v, std::size_t(n)), nullptr, 16) & ~0x01 : 0;
    const auto p = std::filesystem::status(t.path(rel)).permissions();
    if ((p & std::filesystem::perms::owner_write) == std::filesystem::perms::none) a |= 0x01;
    return a;
}

TEST(QuorAlt, RenameTheFileUnderTheCursorOrTheMarkedOnes) {
    Tree t;
    t.dir("sub").file("a.txt", "A").file("b.txt", "B").file("c.txt", "C");
    // On A.TXT, nothing marked: that one file.
    quor(t, "<Down><Alt+r><Del><Del><Del><Del><Del>NEW.TXT<Enter>");
    EXPECT_EQ(t.read("new.txt"), "A");
    EXPECT_FALSE(t.exists("a.txt"));
    // On the directory with nothing marked: refused, no box.
    auto dir = quor(t, "<Alt+r>");
    EXPECT_NE(dir.text(9, 31, 17), "     RENAME      ");
    EXPECT_TRUE(t.exists("sub"));
    // Two marked: Esc on the first stops, the second is not offered.
    quor(t, "<Down><Down> <Down> <Alt+r>Q<Esc>Z<Enter>");
    EXPECT_TRUE(t.exists("b.txt"));
    EXPECT_TRUE(t.exists("c.txt"));
}

TEST(QuorAlt, RenameToAnExistingNameSaysSoButNotForTheSameName) {
    Tree t;
    t.file("a.txt", "A").file("b.txt", "B");
    auto same = quor(t, "<Alt+r><Enter>");
    EXPECT_NE(same.text(11, 25, 25), "     Unable  To  Rename  ");
    auto taken = quor(t, "<Alt+r><Del><Del><Del><Del><Del>B.TXT<Enter>");
    EXPECT_EQ(taken.text(11, 25, 25), "     Unable  To  Rename  ");
    EXPECT_EQ(t.read("a.txt"), "A");
    EXPECT_EQ(t.read("b.txt"), "B");
}

TEST(QuorAlt, RenameTakesOneNameInTheFilesOwnDirectory) {
    // The editor turns '|' into '\', so these answers are paths, a drive,
    // a blank or a wildcard: none is one 8.3 name.
    for (const char* typed : {"..|X.TXT", "SUB|X.TXT", "|X.TXT", "C:X.TXT", "A B.TXT", "X.TXT.OLD",
                              "*.TXT", "LONGERNAME.T", "X.LONG", ".TXT", ""}) {
        Tree t;
        t.file("w/a.txt", "A").dir("w/sub");
        auto s = drives(t);
        // "..", SUB, A.TXT: two down to the file.
        auto r = e2e::run_program("quor", close_title + "<Down><Down><Alt+r><Del><Del><Del><Del><Del>" +
                                              typed + "<Enter>",
                                  s, {"*.*", "C:\\W"});
        EXPECT_EQ(r.text(11, 25, 25), "     Unable  To  Rename  ") << typed;
        EXPECT_EQ(t.read("w/a.txt"), "A") << typed;
        EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(t.root()), {}), 3) << typed;
    }
}

TEST(QuorAlt, ADeleteThatFailsSaysSoAndGoesOn) {
    auto run = [](const Tree& t, const std::string& keys, bool read_only) {
        auto s = drives(t);
        s.mounts[0].read_only = read_only;
        auto fs = std::make_shared<pc::dos::FaultFs>();
        fs->fail(pc::dos::FaultFs::Op::unlink, EACCES, "a.txt");
        s.fs = fs;
        return e2e::run_program("quor", close_title + keys, s);
    };
    // A.TXT, B.TXT: both marked; the host refuses to remove A.TXT.
    for (const char* keys : {"  <Alt+d>y<Enter>", "  <Alt+d>y<Enter>x"}) {
        Tree t;
        t.file("a.txt", "A").file("b.txt", "B");
        auto r = run(t, keys, false);
        EXPECT_TRUE(t.exists("a.txt"));
        if (std::string(keys).back() == '>') {
            EXPECT_EQ(r.text(11, 25, 25), "     Unable  To  Delete  ");
        } else {
            EXPECT_FALSE(t.exists("b.txt")) << "the next file is deleted after the message";
        }
    }
    Tree t;
    t.file("a.txt", "A");
    auto ro = run(t, "<Alt+d>y<Enter>", true);
    EXPECT_EQ(ro.text(11, 25, 25), "     Unable  To  Delete  ");
    EXPECT_TRUE(t.exists("a.txt"));
}

TEST(QuorAlt, PatternSelectionMarksAndAddsToMarks) {
    Tree t;
    for (const char* f : {"ab1.txt", "abx.doc", "a.c", "readme.txt", "top.tex", "b.t", "ax.txt"})
        t.file(f);
    struct {
        const char* typed;
        std::set<std::string> want;
    } const cases[] = {
        {"AB*.TXT", {"AB1.TXT"}},
        {"A*.*", {"AB1.TXT", "ABX.DOC", "A.C", "AX.TXT"}},
        {"*.T*", {"AB1.TXT", "README.TXT", "TOP.TEX", "B.T", "AX.TXT"}},
        {"README.TXT", {"README.TXT"}},
        {"*.*", {"AB1.TXT", "ABX.DOC", "A.C", "README.TXT", "TOP.TEX", "B.T", "AX.TXT"}},
        {"ZZ*.*", {}},
    };
    for (const auto& c : cases) {
        // The box starts with the filter "*.*"; it is cleared first.
        auto r = quor(t, std::string("<Alt+y><Del><Del><Del>") + c.typed + "<Enter>");
        EXPECT_EQ(marked(r), c.want) << c.typed;
    }
    // Marks made before stay (Space marks ABX.DOC, the second by
    // extension).
    auto added = quor(t, "<Down> <Alt+y><Del><Del><Del>TOP.TEX<Enter>");
    EXPECT_EQ(marked(added), (std::set<std::string>{"ABX.DOC", "TOP.TEX"}));
}

TEST(QuorAlt, TagAllThenNoneAndMarksClearTags) {
    Tree t;
    t.file("a.txt").file("b.txt").dir("d");
    auto once = quor(t, "<Alt+u>");
    EXPECT_EQ(marked(once), (std::set<std::string>{"A.TXT", "B.TXT"}));
    EXPECT_TRUE(marked(quor(t, "<Alt+u><Alt+u>")).empty());
    // With a file marked, Alt-U clears the marks.
    EXPECT_TRUE(marked(quor(t, "<Down><Down> <Alt+u>")).empty());
}

TEST(QuorAlt, PrintSendsLineEndsAsLfCrAndEndsWithAFormFeed) {
    Tree t, out;
    t.file("three.txt", "one\r\ntwo\r\nthree\r\n\x1Atail").file("x.bin", "x");
    auto setup = [&](pc::Machine& m) { m.printer().set_output(out.path("lpt1")); };
    // On THREE.TXT, Yes.
    auto r = quor(t, "<Down><Alt+p>y<Enter>", setup);
    EXPECT_EQ(out.read("lpt1"), "one\n\rtwo\n\rthree\n\r\f\r");
    // No: nothing printed.
    Tree none;
    auto s2 = [&](pc::Machine& m) { m.printer().set_output(none.path("lpt1")); };
    quor(t, "<Down><Alt+p>n<Enter>", s2);
    EXPECT_FALSE(none.exists("lpt1"));
}

TEST(QuorAlt, PrintRefusedOnADirectoryAndStoppedByAPrinterThatIsOff) {
    Tree t, out;
    t.dir("d").file("a.txt", "abc");
    auto off = quor(t, "<Down><Alt+p>y<Enter>", [&](pc::Machine& m) {
        m.printer().set_output(out.path("lpt1"));
        m.printer().set_state(pc::Printer::State::not_ready);
    });
    EXPECT_EQ(off.text(11, 25, 24), "     Unable  To  Print  ");
    EXPECT_FALSE(out.exists("lpt1"));
    auto dir = quor(t, "<Alt+p>");
    EXPECT_NE(dir.text(9, 26, 26), "   PRINT  Seleted  files  ");
}

// A printer whose output file cannot be written is a printer in trouble,
// not one that swallows the text.
TEST(QuorAlt, PrintToAnOutputThatCannotBeWrittenSaysUnableToPrint) {
    Tree t, out;
    t.file("a.txt", "abc");
    out.dir("folder");
    for (const std::string& where : {out.path("folder"), std::string("/dev/full"), out.path("missing/lpt1")}) {
        auto r = quor(t, "<Alt+p>y<Enter>", [&](pc::Machine& m) { m.printer().set_output(where); });
        EXPECT_EQ(r.text(11, 25, 24), "     Unable  To  Print  ") << where;
    }
    EXPECT_FALSE(out.exists("missing"));
}

TEST(QuorAlt, FilterAndListOptions) {
    Tree t;
    t.file("a.txt").file("b.exe").file("h.txt").dosattrib("h.txt", "0x22").file("c.bat");
    auto f = quor(t, "<Alt+f><Del><Del><Del>*.TXT<Enter>");
    EXPECT_EQ(f.text(1, 5, 10), "C:\\*.TXT  ");
    EXPECT_EQ(f.text(3, 1, 12), "A        TXT");
    // What the restart line of a launch could not carry, or a path: refused
    // with a message, the filter stays.
    for (const char* bad : {"*.T|X", "A:*.*", "..\\*.*", "%1"}) {
        auto r = quor(t, std::string("<Alt+f><Del><Del><Del>") + bad + "<Enter>");
        EXPECT_EQ(r.text(11, 25, 22), "    Unusable  Filter  ") << bad;
        EXPECT_EQ(r.text(1, 5, 8), "C:\\*.*  ") << bad;
    }
    auto exe = quor(t, "<Alt+g>");
    EXPECT_EQ(exe.text(3, 1, 12), "C        BAT");
    EXPECT_EQ(exe.text(4, 1, 12), "B        EXE");
    EXPECT_EQ(exe.text(5, 1, 5), "[-C-]");
    auto hidden = quor(t, "<Alt+z>");
    EXPECT_EQ(hidden.text(6, 1, 12), "H        TXT");
    auto both_back = quor(t, "<Alt+g><Alt+g>");
    EXPECT_EQ(both_back.text(3, 1, 12), "C        BAT");
    auto by_name = quor(t, "<Alt+`>");
    EXPECT_EQ(by_name.text(3, 1, 12), "A        TXT");
    EXPECT_EQ(by_name.text(4, 1, 12), "B        EXE");
}

TEST(QuorAlt, DateAndTimeAreSetThroughTheEditors) {
    Tree t;
    t.file("a.txt");
    auto at = [](pc::Machine& m) {
        m.clock().set_date(1995, 3, 7);
        m.clock().set_time(10, 20, 30, 0);
    };
    auto d = quor(t, "<Alt+a>2001-12-24<Enter>", at);
    EXPECT_EQ(d.machine->clock().now().year, 2001);
    EXPECT_EQ(d.machine->clock().now().month, 12);
    EXPECT_EQ(d.machine->clock().now().day, 24);
    // The box starts with the date of the moment.
    auto shown = quor(t, "<Alt+a>", at);
    EXPECT_EQ(shown.text(11, 35, 10), "1995-03-07");
    auto tm = quor(t, "<Alt+t>23:59:58<Enter>", at);
    EXPECT_EQ(tm.machine->clock().now().hour, 23);
    EXPECT_EQ(tm.machine->clock().now().minute, 59);
    auto tshown = quor(t, "<Alt+t>", at);
    EXPECT_EQ(tshown.text(11, 36, 8), "10:20:30");
    // An impossible date, a time with letters, or Esc: nothing changes.
    for (const char* keys : {"<Alt+a>1995-02-30<Enter>", "<Alt+t>ab:cd:ef<Enter>",
                             "<Alt+a>2001-12-24<Esc>"}) {
        auto r = quor(t, keys, at);
        EXPECT_EQ(r.machine->clock().now().day, 7) << keys;
        EXPECT_EQ(r.machine->clock().now().hour, 10) << keys;
    }
}

TEST(QuorAlt, SaverOnDemandEndsOnAKeyWithThePageAsItWas) {
    Tree t;
    t.file("a.txt").file("b.txt");
    auto before = quor(t, "<Down>");
    std::string pause;
    for (int k = 0; k < 40; ++k)
        pause += "<wait 0>";
    auto r = quor(t, "<Down><Alt+s>" + pause + "q");
    for (int y = 0; y < 24; ++y)
        EXPECT_EQ(r.text(y, 0, 80), before.text(y, 0, 80)) << y;
}

TEST(QuorCtrl, LastScreenUntilAKey) {
    Tree t;
    t.file("a.txt");
    auto dos = [](pc::Machine& m) { m.video().put(5, 5, {'D', 0x07}); };
    auto shown = quor(t, "<Ctrl+t>", dos);
    EXPECT_EQ(shown.text(5, 5, 1), "D");
    EXPECT_EQ(shown.text(0, 0, 2), "  ");
    auto back = quor(t, "<Ctrl+t>q", dos);
    EXPECT_EQ(back.text(0, 0, 2), "F2");
}

TEST(QuorCtrl, AttributeEditorSetsTogglesOnDisk) {
    Tree t;
    t.dir("d").file("a.txt").file("b.txt").file("c.txt");
    t.dosattrib("c.txt", "0x24");
    // On A.TXT: R and Enter make it read-only (archive stays as it was).
    auto box = quor(t, "<Down><Ctrl+z>r");
    EXPECT_EQ(box.text(9, 23, 32), "          Change Attributes     ");
    EXPECT_EQ(box.text(11, 25, 13), "A.TXT        ");
    EXPECT_EQ(box.text(12, 25, 5), "<1/1>");
    EXPECT_EQ(box.text(12, 54, 1), "O");
    quor(t, "<Down><Ctrl+z>r<Enter>");
    EXPECT_EQ(dos_attr(t, "a.txt") & 0x07, 0x01);
    // Esc sets nothing.
    quor(t, "<Down><Down><Ctrl+z>rhsa<Esc>");
    EXPECT_EQ(dos_attr(t, "b.txt") & 0x07, 0);
    // A, B and C marked: Enter sets A as edited (hidden added, read-only
    // kept); on B, End applies B's edit (archive off) to B and to C, whatever
    // C had (system).
    quor(t, "<Down>   <Ctrl+z>h<Enter>a<End>");
    EXPECT_EQ(dos_attr(t, "a.txt") & 0x07, 0x03);
    EXPECT_EQ(dos_attr(t, "b.txt") & 0x27, 0);
    EXPECT_EQ(dos_attr(t, "c.txt") & 0x27, 0);
    // On the directory with nothing marked: refused.
    auto dir = quor(t, "<Ctrl+z>");
    EXPECT_NE(dir.text(9, 23, 32), "          Change Attributes     ");
}

} // namespace

namespace {

// Left alone for long, the saver wanders with the cursor bar, opens the
// rename and date dialogs and plays animations; no dialog is ever answered
// with Enter, so the files, the printer and the date stay as they were.
TEST(QuorDemo, DemonstrationWandersAndOpensDialogsThatChangeNothing) {
    Tree t, out;
    t.dir("sub").file("a.txt", "A").file("b.txt", "B").file("c.txt", "C");
    std::string keys = "<wait 120>";
    for (int k = 0; k < 6000; ++k)
        keys += "<wait 1>";
    auto r = quor(t, keys, [&](pc::Machine& m) {
        m.clock().set_date(1995, 3, 7);
        m.clock().set_time(10, 0, 0, 0);
        m.printer().set_output(out.path("lpt1"));
    });
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(t.read("a.txt"), "A");
    EXPECT_EQ(t.read("b.txt"), "B");
    EXPECT_EQ(t.read("c.txt"), "C");
    EXPECT_FALSE(out.exists("lpt1"));
    EXPECT_EQ(r.machine->clock().now().year, 1995);
    EXPECT_EQ(r.machine->clock().now().day, 7);
}

} // namespace

namespace {

// Once the idle delay has passed on the clock, each further idle test
// runs one demonstration step: the first draws move the bar up four times,
// down three times, then to the right, each move put as its cursor letter.
TEST(QuorDemo, IdleStepsMoveTheCursorBar) {
    Tree t;
    for (int k = 0; k < 30; ++k)
        t.file(std::string("f").append(std::to_string(100 + k)));
    const struct {
        int x, y;
    } after[] = {{1, 10}, {1, 9}, {1, 8}, {1, 7}, {1, 8}, {1, 9}, {1, 10}, {21, 10}};
    for (int k = 0; k < 8; ++k) {
        // From the ninth entry (row 11); a wait of nothing lets one more
        // idle test pass.
        std::string keys = "<Down><Down><Down><Down><Down><Down><Down><Down><wait 120>";
        for (int j = 0; j < k; ++j)
            keys += "<wait 0>";
        auto r = quor(t, keys);
        int x = -1, y = -1;
        for (int row = 3; row <= 21; ++row)
            for (int col : {1, 21, 41, 61})
                if (r.video().cell(row, col).attr >= 0x10 &&
                    r.video().cell(row, col + 18).attr == r.video().cell(row, col).attr) {
                    x = col;
                    y = row;
                }
        EXPECT_EQ(x, after[k].x) << k;
        EXPECT_EQ(y, after[k].y) << k;
    }
    // Before the delay nothing moves.
    auto early = quor(t, "<Down><Down><Down><Down><Down><Down><Down><Down><wait 30><wait 0>");
    EXPECT_GE(early.video().cell(11, 1).attr, 0x10u);
}

} // namespace
