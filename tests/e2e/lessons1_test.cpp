// The lessons of chapter 1 over drives made of fixture trees: the path
// lines they print and the current directories they leave behind.
#include "pc/dos/dos.h"
#include "tests/e2e/harness.h"
#include "tests/support/host_tree.h"
#include "tests/support/setup.h"

#include <gtest/gtest.h>

namespace {

using e2e::run_program;
using testing_support::drives;
using testing_support::Tree;

std::vector<std::string> lines(e2e::Run& r) { return r.lines(); }

std::string cwd_of(e2e::Run& r, int drive) {
    return std::string(1, char('A' + drive)) + ":\\" + *r.machine->dos().current_dir(drive);
}

TEST(Lesson11, FromTheRootWithDosChangesSilentlyAndComesBack) {
    Tree c;
    c.dir("dos");
    auto r = run_program("q011", "xxx<Esc>", drives(c, "\\"));
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(lines(r), (std::vector<std::string>{"  Now  Path : C:\\", "  Chang  Path : C:\\DOS",
                                                  "  Start  Path : C:\\"}));
    EXPECT_EQ(cwd_of(r, 2), "C:\\");
}

TEST(Lesson11, WithoutDosBelowTheCurrentDirectoryItSaysSo) {
    Tree c;
    c.dir("dos").dir("work");
    auto r = run_program("q011", "xxxx<Esc>", drives(c, "\\WORK"));
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(lines(r),
              (std::vector<std::string>{"  Now  Path : C:\\WORK", "  C:DOS   is  New  Path",
                                        "  Chang  Path : C:\\DOS", "  Start  Path : C:\\WORK"}));
}

TEST(Lesson11, StartedOnAnotherDriveOnlyDriveCMoves) {
    Tree c, a;
    c.dir("dos");
    a.dir("games");
    auto r = run_program("q011", "xxx<Esc>", drives(c, "\\", &a, "\\GAMES", 'A'));
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(lines(r),
              (std::vector<std::string>{"  Now  Path : A:\\GAMES", "  Chang  Path : A:\\GAMES",
                                        "  Start  Path : A:\\GAMES"}));
    EXPECT_EQ(cwd_of(r, 2), "C:\\DOS"); // step 6 restores only the starting drive
    EXPECT_EQ(r.machine->dos().current_drive(), 0);
}

TEST(Lesson12, GoesUpOneLevelAndBackDown) {
    Tree c;
    c.dir("work/sub");
    auto r = run_program("q012", "xx<Esc>", drives(c, "\\WORK\\SUB"));
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(lines(r), (std::vector<std::string>{
                            "  Now  Path : C:\\WORK\\SUB", "  Up   Path    C:\\WORK\\SU",
                            "  Up   Path    C:\\WORK\\S", "  Up   Path    C:\\WORK\\",
                            "  Up   Path    C:\\WORK", "  Sub  Directory  SUB",
                            "  Chang  Path : C:\\WORK", "  Start  Path : C:\\WORK\\",
                            "  Start  Path : C:\\WORK\\SUB", "  Now   Path  : C:\\WORK\\SUB"}));
    EXPECT_EQ(cwd_of(r, 2), "C:\\WORK\\SUB");
}

TEST(Lesson12, AtTheRootTheParentIsTheDriveAlone) {
    Tree c;
    auto r = run_program("q012", "xx<Esc>", drives(c, "\\"));
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(lines(r), (std::vector<std::string>{
                            "  Now  Path : C:\\", "  Up   Path    C:", "  Sub  Directory",
                            "  Chang  Path : C:\\", "  Start  Path : C:\\\\",
                            "  Start  Path : C:\\\\", "  Now   Path  : C:\\"}));
}

// A lesson is a C program whose printf is the PC's console: the lines
// reach the PC's screen, and nothing reaches the host's standard output.
TEST(LessonC, PrintfGoesToThePcsScreenNeverToTheHost) {
    Tree c;
    testing::internal::CaptureStdout();
    auto r = run_program("q011", "xxx<Esc>", drives(c, "\\"));
    const std::string host_out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(lines(r).front(), "  Now  Path : C:\\");
    EXPECT_EQ(host_out, "");
}

} // namespace
