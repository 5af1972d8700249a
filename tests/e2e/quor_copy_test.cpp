// Copy, move and delete end to end: the file manager started by the command
// interpreter, the keys typed as a person would, with the tree program
// choosing the target.
#include "pc/crt/program_file.h"
#include "pc/dev/faultfs.h"
#include "pc/dos/dos.h"
#include "tests/e2e/harness.h"
#include "tests/support/host_tree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using testing_support::Tree;

struct TwoDrives {
    Tree c, d;
    TwoDrives() {
        c.file("work/q.exe", pc::image::make("quor", ""));
        c.file("work/r.exe", pc::image::make("r", ""));
        c.file("work/a.dat", "alpha").file("work/b.dat", "beta");
        // The tree program runs on the chosen drive, where the command
        // interpreter looks for it first.
        d.dir("dst").file("r.exe", pc::image::make("r", ""));
    }
    e2e::Run run(const std::string& keys) {
        e2e::Boot b;
        b.drives.mounts.push_back({'C', c.root(), "\\WORK"});
        b.drives.mounts.push_back({'D', d.root(), "\\"});
        b.first = "q.exe";
        b.keys = "x" + keys; // the key that closes the title box of a fresh start
        return e2e::boot(b);
    }
};

// The list of C:\WORK is "..", A.DAT, B.DAT, Q.EXE, R.EXE (by extension),
// then the drives; the cursor starts on "..". In the picker C is the first row, D
// the second; in the tree of D: the root, then DST.
TEST(QuorCopy, AltCCopiesTheMarkedFileIntoTheChosenDirectory) {
    TwoDrives t;
    auto r = t.run("<Down> <+Alt>c<-Alt><Down><Enter><Down><Enter>");
    EXPECT_EQ(t.d.read("dst/a.dat"), "alpha");
    EXPECT_FALSE(t.d.exists("dst/b.dat"));
    EXPECT_EQ(t.c.read("work/a.dat"), "alpha");
    EXPECT_EQ(r.text(1, 0, 18), "PATH C:\\WORK\\*.*  ");
    EXPECT_EQ(r.text(4, 1, 12), "A        DAT");
    EXPECT_NE(r.text(24, 34, 5), "Files"); // the marks are cleared
    EXPECT_EQ(*r.machine->dos().current_dir(2), "WORK");
    EXPECT_EQ(r.machine->dos().current_drive(), 2);
}

// Alt-C and COPY both copy through the kernel's safe copy, whose bytes
// move inside the host kernel; the screen and the files are those of a
// copy by read and write, over several steps of the file manager's block.
TEST(QuorCopy, AltCAndCopyMoveTheBytesInTheHostKernelAndShowTheSame) {
    std::string big(5 * 20'480 + 77, 0);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = char('a' + i * 11 % 26);
    struct Way {
        const char* what;
        std::string first, keys;
    };
    const Way ways[] = {
        {"Alt-C", "q.exe", "x<Down> <+Alt>c<-Alt><Down><Enter><Down><Enter>"},
        {"COPY", "copy c:\\work\\a.dat d:\\dst", ""},
    };
    for (const Way& w : ways) {
        std::vector<std::string> screens[2];
        for (const bool kernel : {true, false}) {
            TwoDrives t;
            t.c.file("work/a.dat", big);
            auto fs = std::make_shared<pc::dos::FaultFs>();
            if (!kernel) fs->without_copy_range();
            e2e::Boot b;
            b.drives.mounts.push_back({'C', t.c.root(), "\\WORK"});
            b.drives.mounts.push_back({'D', t.d.root(), "\\"});
            b.drives.fs = fs;
            b.first = w.first;
            b.keys = w.keys;
            auto r = e2e::boot(b);
            EXPECT_EQ(t.d.read("dst/a.dat"), big) << w.what;
            EXPECT_EQ(t.c.read("work/a.dat"), big) << w.what;
            EXPECT_EQ(fs->copy_ranges() > 0, kernel) << w.what;
            screens[kernel] = r.lines();
        }
        EXPECT_EQ(screens[true], screens[false]) << w.what;
    }
}

TEST(QuorCopy, AltMMovesAndEscInTheTreeCancels) {
    {
        TwoDrives t;
        auto r = t.run("<Down><Down><+Alt>m<-Alt><Down><Enter><Down><Enter>");
        EXPECT_EQ(t.d.read("dst/b.dat"), "beta");
        EXPECT_FALSE(t.c.exists("work/b.dat"));
        EXPECT_EQ(r.text(5, 1, 12), "Q        EXE");
    }
    {
        TwoDrives t;
        auto r = t.run("<Down> <+Alt>m<-Alt><Down><Enter><Esc><wait 5>");
        EXPECT_FALSE(t.d.exists("dst/a.dat"));
        EXPECT_EQ(t.c.read("work/a.dat"), "alpha");
        EXPECT_EQ(r.text(4, 1, 12), "A        DAT");
        EXPECT_EQ(r.machine->dos().current_drive(), 2);
    }
}

TEST(QuorCopy, RenameAtAnExistingTargetTakesOneNameInThatDirectory) {
    TwoDrives t;
    t.d.file("dst/a.dat", "old");
    // Rename, then "..\N.DAT" (the editor turns '|' into '\').
    auto r = t.run("<Down> <+Alt>c<-Alt><Down><Enter><Down><Enter>r<Enter>"
                   "<Del><Del><Del><Del><Del>..|N.DAT<Enter>");
    EXPECT_EQ(r.text(11, 25, 25), "     Unable  To  Rename  ");
    EXPECT_FALSE(t.d.exists("n.dat"));
    EXPECT_EQ(t.d.read("dst/a.dat"), "old");
    auto ok = t.run("<Down> <+Alt>c<-Alt><Down><Enter><Down><Enter>r<Enter>"
                    "<Del><Del><Del><Del><Del>N.DAT<Enter>");
    EXPECT_EQ(t.d.read("dst/n.dat"), "alpha");
}

TEST(QuorCopy, ADirectoryOfTheTargetsNameIsSkippedWithAMessageByCopyAndMove) {
    // A.DAT and B.DAT marked; the target holds a directory A.DAT. The x
    // closes the message, and B.DAT is handled after it.
    struct Row {
        const char* what;
        const char* keys;
        const char* dir; // the target, on D: or on C:
        bool on_d, moved;
    } rows[] = {
        {"copy", "<+Alt>c<-Alt><Down><Enter><Down><Enter>x", "dst", true, false},
        {"move to another drive", "<+Alt>m<-Alt><Down><Enter><Down><Enter>x", "dst", true, true},
        {"move within the drive", "<+Alt>m<-Alt><Enter><Up><Up><Enter>x", "dst2", false, true},
    };
    for (const auto& row : rows) {
        TwoDrives t;
        t.d.dir("dst/a.dat");
        t.c.dir("dst2/a.dat");
        auto r = t.run(std::string("<Down>  ") + row.keys);
        Tree& target = row.on_d ? t.d : t.c;
        const std::string dir = row.dir;
        EXPECT_TRUE(std::filesystem::is_directory(target.path(dir + "/a.dat"))) << row.what;
        EXPECT_EQ(t.c.read("work/a.dat"), "alpha") << row.what;
        EXPECT_EQ(target.read(dir + "/b.dat"), "beta") << row.what;
        EXPECT_EQ(t.c.exists("work/b.dat"), !row.moved) << row.what;
        auto shown =
            t.run(std::string("<Down>  ") + std::string(row.keys, std::strlen(row.keys) - 1));
        EXPECT_EQ(shown.text(11, 25, 33), "  A  Directory  Has  That  Name  ") << row.what;
    }
}

TEST(QuorCopy, AltDDeletesAfterTheQuestionAndRefusesOnADriveEntry) {
    {
        TwoDrives t;
        auto r = t.run("<Down><Down><+Alt>d<-Alt>y<Enter>");
        EXPECT_FALSE(t.c.exists("work/b.dat"));
        EXPECT_TRUE(t.c.exists("work/a.dat"));
        EXPECT_EQ(r.text(5, 1, 12), "Q        EXE");
    }
    {
        TwoDrives t;
        // On "..", with nothing marked, the command is refused at once (and
        // the Enter then goes up to the root).
        auto r = t.run("<+Alt>d<-Alt>y<Enter>");
        EXPECT_EQ(r.text(1, 0, 13), "PATH C:\\*.*  ");
        EXPECT_TRUE(t.c.exists("work/a.dat"));
        EXPECT_TRUE(t.c.exists("work/b.dat"));
    }
}

} // namespace
