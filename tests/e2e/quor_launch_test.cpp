// The file manager on a booted PC: it launches a program through the
// hidden batch file and the keyboard ring, the command interpreter runs the
// batch (cls, the program, pause), and the batch's last line brings the file
// manager back in the same directory, filter, page and cell.
#include "pc/crt/program_file.h"
#include "pc/dos/dos.h"
#include "tests/e2e/harness.h"
#include "tests/support/host_tree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A fresh start shows the title box until a key, which it takes.
const std::string close_title = "x";

using testing_support::Tree;

// Boots the PC over `c` as drive C: (current directory `cwd`), types
// `first` at the prompt and then the script.
e2e::Run boot(const Tree& c, const std::string& cwd, const std::string& first,
              const std::string& keys) {
    e2e::Boot b;
    b.drives.mounts.push_back({'C', c.root(), cwd});
    b.first = first;
    b.keys = close_title + keys;
    return e2e::boot(b);
}

// Rows 0 to 23 as character and attribute bytes (row 24 holds the clock).
std::string panel(e2e::Run& r) {
    std::string s;
    for (int row = 0; row < 24; ++row)
        for (int col = 0; col < 80; ++col) {
            const auto cell = r.video().cell(row, col);
            s += char(cell.ch);
            s += char(cell.attr);
        }
    return s;
}

struct RoundTrip : ::testing::Test {
    Tree c;
    RoundTrip() {
        c.file("AUTOEXEC.BAT", "@echo off\r\npath c:\\\r\n");
        c.file("Q.EXE", pc::image::make("quor", "the file manager"));
        c.dir("WORK");
        // More files than two pages show; the list puts .EXE before .TXT.
        for (int i = 100; i < 220; ++i)
            c.file("WORK/F" + std::to_string(i) + ".TXT", "x");
        c.file("WORK/Q001.EXE", pc::image::make("q001", "lesson 0.0.1"));
    }
};

TEST_F(RoundTrip, LessonRunsAndTheFileManagerComesBackOnTheSameCell) {
    // Q001.EXE follows "..". Up and Down at the end redraw the cell above
    // the same way in both runs, so the pages compare cell by cell.
    auto before = boot(c, "\\WORK", "q", "<Down><Up><Down>");
    const std::string want = panel(before);
    ASSERT_EQ(before.text(1, 5, 7), "C:\\WORK");
    ASSERT_EQ(before.text(4, 1, 4), "Q001");

    // Enter ends the file manager; the interpreter clears the screen and
    // runs the lesson, which waits for Esc; then pause waits for a key.
    auto lesson = boot(c, "\\WORK", "q", "<Down><Enter>");
    EXPECT_EQ(lesson.text(0, 0, 2), "A ");
    EXPECT_EQ(lesson.text(12, 0, 80), std::string(80, ' '));
    auto paused = boot(c, "\\WORK", "q", "<Down><Enter><Esc>");
    std::string screen;
    for (int r = 0; r < 25; ++r)
        screen += paused.text(r, 0, 80);
    EXPECT_NE(screen.find("Press a key to go on"), std::string::npos);

    auto after = boot(c, "\\WORK", "q", "<Down><Enter><Esc>x<Up><Down>");
    EXPECT_EQ(c.read("_ulfa_.bat"),
              "@echo off\r\ncls\r\nC:\\WORK\\Q001.EXE\r\npause\r\nq.exe *.* C:\\WORK 000001004");
    EXPECT_EQ(panel(after), want);
}

TEST_F(RoundTrip, FilterAndPageSurviveAFunctionKeyLaunch) {
    // F2 runs a stored command; the restart line keeps the filter, the page
    // (two columns on) and the cell (second column, third row).
    c.file("QUOR.CFG", "!F2 [Type]type *;show the file\r\n");
    const std::string keys = "<PgDn><PgDn><Down><Down><Right>";
    auto before = boot(c, "\\WORK", "q *.TXT", keys);
    const std::string want = panel(before);
    EXPECT_EQ(before.text(0, 2, 4), "Type");
    EXPECT_EQ(before.text(5, 21, 4), "F158");

    auto after = boot(c, "\\WORK", "q *.TXT", keys + "<F2>x");
    EXPECT_EQ(c.read("_ulfa_.bat"),
              "@echo off\r\ncls\r\ntype F158.TXT\r\npause\r\nq.exe *.TXT C:\\WORK 038021005");
    EXPECT_EQ(panel(after), want);
}

TEST_F(RoundTrip, LaunchWithoutABatchFileKeepsTheFileManager) {
    // C: refuses writes: the message closes on the x, nothing is stuffed,
    // and the file manager goes on with its panel.
    pc::dos::DosSettings d;
    pc::dos::Mount ro{'C', c.root(), "\\WORK"};
    ro.read_only = true;
    d.mounts.push_back(ro);
    auto shown = e2e::run_program("quor", close_title + "<Down><Enter>", d);
    EXPECT_EQ(shown.text(11, 25, 26), "Cannot write C:\\_ULFA_.BAT");
    auto r = e2e::run_program("quor", close_title + "<Down><Enter>x", d);
    EXPECT_FALSE(r.ended);
    EXPECT_FALSE(c.exists("_ulfa_.bat"));
    EXPECT_EQ(r.text(4, 1, 4), "Q001");
    EXPECT_EQ(r.text(11, 20, 1)[0], '\xB3'); // the box is gone, the grid is back
    EXPECT_TRUE(r.machine->keyboard().empty());
}

TEST_F(RoundTrip, FilterTheRestartLineCouldNotCarryIsRefusedAtStart) {
    pc::dos::DosSettings d;
    d.mounts.push_back({'C', c.root(), "\\WORK"});
    for (const char* bad : {"*.T|X", "*.<", "%1", "A B"}) {
        auto refused = e2e::run_program("quor", close_title + "", d, {bad});
        auto plain = e2e::run_program("quor", close_title + "", d, {});
        EXPECT_EQ(panel(refused), panel(plain)) << bad;
    }
    auto txt = e2e::run_program("quor", close_title + "", d, {"*.EXE"});
    auto plain = e2e::run_program("quor", close_title + "", d, {});
    EXPECT_NE(panel(txt), panel(plain));
}

} // namespace
