// The lessons of chapters 4 and 5: the shift flags with the command bars,
// the viewer's screen with an empty bar, the disk line of drive C: and the
// list of drives.
#include "pc/dos/dos.h"
#include "pc/facts/bda.h"
#include "tests/e2e/harness.h"
#include "tests/support/host_tree.h"

#include <gtest/gtest.h>

namespace {

using e2e::run_program;
using testing_support::Tree;

std::string flag_column(e2e::Run& r) {
    std::string s;
    for (int row = 5; row <= 12; ++row) s += r.text(row, 24, 3) + "|";
    return s;
}

TEST(Lesson41, FlagLinesAndTheNormalRow) {
    auto r = run_program("q041", "<wait 0>", {}, [](pc::Machine& m) {
        m.clock().set_date(2001, 3, 4);
        m.clock().set_time(15, 7, 9, 0);
    });
    EXPECT_EQ(r.text(5, 0, 27), "          Right_Shift : Off");
    EXPECT_EQ(r.text(9, 0, 27), "          Scrool_Lock : Off");
    EXPECT_EQ(r.text(12, 0, 27), "          Insert      : Off");
    EXPECT_EQ(r.text(24, 31, 23), "01-03-04 \xB3SU\xB3" "03:07:09pm");
    EXPECT_EQ(r.text(24, 56, 24), "F1=Help\xB3" "F10=NXB\xB3" "F12=Menu");
}

TEST(Lesson41, ToggleStatesAndHeldKeys) {
    // The toggles show their state, not whether their key is down.
    auto toggles = run_program("q041", "<wait 0>", {}, [](pc::Machine& m) {
        m.keyboard().set_shift_flags(pc::bda::shift::caps_lock | pc::bda::shift::insert, true);
    });
    EXPECT_EQ(flag_column(toggles), "Off|Off|Off|Off|Off|Off|On |On |");
    // The lock keys and Ins flip them, as a keyboard does; pressed again,
    // they go back.
    auto pressed = run_program("q041", "<ScrollLock><NumLock><CapsLock><Ins><wait 0>");
    EXPECT_EQ(flag_column(pressed), "Off|Off|Off|Off|On |On |On |On |");
    auto twice = run_program("q041", "<CapsLock><Ins><wait 0><CapsLock><Ins><wait 0>");
    EXPECT_EQ(flag_column(twice), "Off|Off|Off|Off|Off|Off|Off|Off|");

    // Ctrl: "On " at once; the normal row at the first poll, the Ctrl bar
    // (79 characters, cell 79 a NUL) from the next.
    auto first = run_program("q041", "<+Ctrl>");
    EXPECT_EQ(flag_column(first), "Off|Off|On |Off|Off|Off|Off|Off|");
    EXPECT_EQ(first.text(24, 56, 7), "F1=Help");
    auto ctrl = run_program("q041", "<+Ctrl><wait 0>");
    EXPECT_EQ(ctrl.text(24, 0, 14), " Z-change attr");
    EXPECT_EQ(ctrl.video().cell(24, 79).ch, 0);
    EXPECT_EQ(ctrl.text(24, 31, 8), "t\xB3Park\xB3T"); // no clock over it

    auto alt = run_program("q041", "<+Alt><wait 0><wait 0>");
    EXPECT_EQ(alt.text(24, 0, 9), "Copy\xB3Move");
    auto both = run_program("q041", "<+Ctrl><+Alt><wait 0>");
    EXPECT_EQ(flag_column(both), "Off|Off|On |On |Off|Off|Off|Off|");
    EXPECT_EQ(both.text(24, 56, 7), "F1=Help");
    EXPECT_TRUE(run_program("q041", "a<Esc>").ended);
}

std::pair<int, int> bar42(e2e::Run& r) {
    std::pair<int, int> at{0, 0};
    int bars = 0;
    for (int row = 3; row <= 21; ++row)
        for (int x = 1; x <= 4; ++x)
            if (r.video().cell(row, (x - 1) * 20 + 1).attr == 0x9F) at = {x, row - 2}, ++bars;
    return bars == 1 ? at : std::pair{-bars, 0};
}

TEST(Lesson42, ViewerScreenWithoutAList) {
    auto r = run_program("q042", "<Down><Right>");
    EXPECT_EQ(r.text(1, 0, 4), "PATH");
    EXPECT_EQ(r.text(0, 0, 2), "F2");
    EXPECT_EQ(r.text(23, 6, 4), "File");
    EXPECT_EQ(r.video().cell(12, 40).ch, 179);
    EXPECT_EQ(r.text(24, 56, 7), "F1=Help");
    // The old bars are black again; the bar's cells are blank.
    EXPECT_EQ(r.attrs(3, 1, 19), std::vector<unsigned>(19, 0x00));
    EXPECT_EQ(r.attrs(4, 1, 19), std::vector<unsigned>(19, 0x00));
    EXPECT_EQ(r.attrs(4, 21, 19), std::vector<unsigned>(19, 0x9F));
    EXPECT_EQ(r.text(4, 21, 19), std::string(19, ' '));
}

TEST(Lesson42, BarMoves) {
    struct Case {
        const char* keys;
        std::pair<int, int> at;
    } cases[] = {
        {"", {1, 1}},
        {"<Up>", {1, 1}},
        {"<Left>", {1, 1}},
        {"<Right><Up>", {1, 19}},
        {"<PgDn><Down>", {2, 1}},
        {"<End>", {4, 1}},
        {"<End><Right>", {4, 2}},
        {"<End><PgDn><Right>", {4, 19}},
        {"<End><PgDn><Down>", {4, 19}},
        {"<Down><Left>", {1, 1}},
        {"MMIQ", {3, 19}}, // Right, Right, PgUp, PgDn as letters
        {"OGP", {1, 2}},   // End, Home, Down
        {"PPH", {1, 2}},
        {"PK", {1, 1}},
        {"ab<F1>", {1, 1}},
    };
    for (const Case& k : cases) {
        auto r = run_program("q042", k.keys);
        EXPECT_EQ(bar42(r), k.at) << k.keys;
    }
    EXPECT_TRUE(run_program("q042", "<Alt+]>").ended);
}

pc::dos::DosSettings disk_c(const Tree& c, const Tree& a, std::uint64_t total, std::uint64_t free,
                            char current) {
    pc::dos::DosSettings s;
    pc::dos::Mount m{'C', c.root()};
    m.total_bytes = total;
    m.free_bytes = free;
    s.mounts.push_back(m);
    s.mounts.push_back({'A', a.root()});
    s.current = current;
    return s;
}

TEST(Lesson51, DiskLineOfDriveC) {
    struct Case {
        std::uint64_t total, free;
        const char* values; // columns 35-79
    } cases[] = {
        {9'437'184, 4'718'592, "        4,718,592(50.0%)byte free  (9.4M)    "},
        {40'960'000, 40'960'000, "       40,960,000( 100%)byte free  (040M)    "},
        {1'572'864'000, 3'276'800, "        3,276,800(   2%)byte free  (1.5G)    "},
        {1'572'864'000, 32'768, "           32,768(   0%)byte free  (1.5G)    "},
        {10'027'008, 1'048'576, "        1,048,576(10.4%)byte free  (010M)    "},
    };
    Tree c, a;
    for (const Case& k : cases) {
        // Started on A:, it reports C:.
        auto r = run_program("q051", "", disk_c(c, a, k.total, k.free, 'A'));
        EXPECT_EQ(r.text(23, 0, 35), "      File      Dir              By") << k.total;
        EXPECT_EQ(r.text(23, 35, 45), k.values) << k.total;
    }
    // Without a drive C: the value cells stay blank.
    pc::dos::DosSettings only_a;
    only_a.mounts.push_back({'A', a.root()});
    only_a.current = 'A';
    auto none = run_program("q051", "x<Esc>", only_a);
    EXPECT_TRUE(none.ended);
    EXPECT_EQ(none.text(23, 35, 45), "                 (    %)byte free  (    )    ");
}

TEST(Lesson52, ListsThePresentDrives) {
    Tree a, b, c;
    pc::dos::DosSettings s;
    s.mounts.push_back({'C', c.root()});
    s.mounts.push_back({'A', a.root()});
    s.mounts.push_back({'B', b.root()});
    s.lastdrive = 10;
    auto r = run_program("q052", "x<Esc>", s);
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.lines(), (std::vector<std::string>{"  A  Driver  Exist", "  B  Driver  Exist",
                                                   "  C  Driver  Exist",
                                                   "  Total 3 Driver Contain"}));
    EXPECT_EQ(r.text(5, 0, 5), "  A  ");

    s.version = {2, 11};
    auto old = run_program("q052", "", s);
    EXPECT_EQ(old.lines(), (std::vector<std::string>{"  Total 0 Driver Contain"}));
}

} // namespace
