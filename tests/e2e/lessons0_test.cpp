// The lessons of chapter 0, checked by the bytes they leave in video memory.
#include "pc/front/screen.h"
#include "tests/e2e/harness.h"

#include <gtest/gtest.h>

namespace {

using e2e::run_program;

TEST(Lesson0, CharacterAtTopLeftUntilEsc) {
    auto r = run_program("q001", "x<Esc>");
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.video().cell(0, 0).ch, 'A');
    EXPECT_EQ(r.video().cell(0, 0).attr, 0x0F);
    EXPECT_EQ(r.video().cell(0, 1).ch, ' ');
    EXPECT_EQ(r.video().cursor_row(), 0);
    EXPECT_EQ(r.video().cursor_col(), 0);
}

TEST(Lesson0, OtherKeysDoNotEnd) {
    auto r = run_program("q001", "abc<Enter>");
    EXPECT_FALSE(r.ended);
}

TEST(Lesson0, ScanCode27EndsLikeEsc) {
    // Alt+[ is the extended key 0, 1Ah; Alt+Esc gives 0, 01h; the scan code
    // 27 (1Bh) is Alt+].
    EXPECT_FALSE(run_program("q001", "<Alt+[>").ended);
    EXPECT_TRUE(run_program("q001", "<Alt+]>").ended);
}

TEST(Lesson0, CharacterAtRow10Column15) {
    auto r = run_program("q002", "<Esc>");
    EXPECT_EQ(r.video().cell(10, 15).ch, 'A');
    EXPECT_EQ(r.video().cell(10, 15).attr, 0x0F);
    EXPECT_EQ(r.video().cell(0, 0).ch, ' ');
}

TEST(Lesson0, TitleBlinksWithoutTouchingTheSwitch) {
    auto r = run_program("q003", "<Esc>", {}, [](pc::Machine& m) { m.video().set_blink(false); });
    EXPECT_EQ(r.text(10, 0, 24), " video  buffer  testing ");
    EXPECT_EQ(r.attrs(10, 0, 24), std::vector<unsigned>(24, 0x9F));
    EXPECT_EQ(r.video().cell(10, 24).attr, 0x07);
    EXPECT_FALSE(r.video().blink());
}

TEST(Lesson0, BlinkSwitchesAtEachKey) {
    // After the first key blinking is off, after the second on again.
    auto r1 = run_program("q004", "<Enter>");
    EXPECT_EQ(r1.text(10, 0, 38), " video  buffer  testing  (Enter  hit) ");
    EXPECT_EQ(r1.attrs(10, 0, 38), std::vector<unsigned>(38, 0x9F));
    EXPECT_FALSE(r1.video().blink());
    auto r2 = run_program("q004", "<Enter><Enter>");
    EXPECT_TRUE(r2.video().blink());
    // Esc at a single-key wait only moves on.
    auto r3 = run_program("q004", "<Esc><Esc><Esc>");
    EXPECT_TRUE(r3.ended);
    EXPECT_TRUE(r3.video().blink());
}

// What the window draws: with blinking on, the title's frames differ between
// the blink's two phases; switched to bright backgrounds, they are the same.
TEST(Lesson0, BlinkingTitleInTheWindowsFrames) {
    auto frames_differ = [](e2e::Run& r) {
        const auto on = pc::front::render_screen(*r.machine, {true, true});
        const auto off = pc::front::render_screen(*r.machine, {true, false});
        return on.rgb != off.rgb;
    };
    auto bright = run_program("q004", "<Enter>");
    EXPECT_FALSE(frames_differ(bright));
    auto blinking = run_program("q004", "<Enter><Enter>");
    EXPECT_TRUE(frames_differ(blinking));
}

TEST(Lesson0, ArrowKeyFeedsTwoSingleKeyWaits) {
    auto r = run_program("q004", "<Up>");
    EXPECT_FALSE(r.ended);
    EXPECT_TRUE(r.video().blink()); // both waits passed: blink back on
}

TEST(Lesson0, TitleRowAndKeyRow) {
    auto r = run_program("q005", "aa<Esc>");
    ASSERT_TRUE(r.ended);
    std::string title(25, ' ');
    title += "Vellam Change Directory";
    title.resize(80, ' ');
    EXPECT_EQ(r.text(0, 0, 80), title);
    for (int c = 0; c < 80; ++c) {
        const unsigned want = (c == 25 || c == 32 || c == 39) ? 0xF4 : 0xF0;
        EXPECT_EQ(r.video().cell(0, c).attr, want) << "column " << c;
    }
    std::string keys = "F1-Help|F2-Rescan|F3-Drive|F4-Move|F5-Copy|F6-Ren|F7-Make|F8-Del|"
                       "F9-Size|F10=Wpj";
    for (char& ch : keys)
        if (ch == '|') ch = char(179);
    EXPECT_EQ(r.text(24, 0, 80), keys);
    const int hot[] = {3, 11, 21, 30, 38, 46, 53, 61, 68, 77};
    for (int c = 0; c < 80; ++c) {
        const bool is_hot = std::find(std::begin(hot), std::end(hot), c) != std::end(hot);
        EXPECT_EQ(r.video().cell(24, c).attr, is_hot ? 0xF4u : 0xF0u) << "column " << c;
    }
    for (int row = 1; row <= 23; ++row)
        for (int c = 0; c < 80; ++c) {
            ASSERT_EQ(r.video().cell(row, c).ch, ' ');
            ASSERT_EQ(r.video().cell(row, c).attr, 0x9F);
        }
    EXPECT_TRUE(r.video().blink());
}

TEST(Lesson0, KeyRowWaitsForItsKey) {
    auto r = run_program("q005", "a");
    EXPECT_EQ(r.video().cell(0, 25).ch, 'V');
    EXPECT_EQ(r.video().cell(24, 0).ch, 'F');
    EXPECT_EQ(r.video().cell(1, 0).attr, 0x07); // the fill comes after the next key
    EXPECT_FALSE(r.video().blink());
}

} // namespace
