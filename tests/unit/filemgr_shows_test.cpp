// The file manager's screen shows on a bare machine: the animations, the
// collapse and re-open, the title box and the demonstration steps. The
// typist hands a key in at a chosen keyboard test and keeps the page as it
// was at that moment, so a test sees one frame and then the page after.
#include "programs/quor/quor.h"
#include "tests/support/typist.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

struct Shows : ::testing::Test {
    pc::Machine m{pc::MachineSettings{pc::Clock::Pace::instant}};
    Typist t;
    filemgr::quor q{m};
    std::string before;

    Shows() {
        m.attach(&t);
        m.clock().set_time(10, 20, 30, 0);
        distinct_page(m);
        before = snapshot();
    }
    std::string snapshot() { return Typist::page_of(m); }
    // The key 'q' arrives at keyboard test number `poll`.
    void key_at(long poll) {
        t.words.push_back(ch('q'));
        t.poll_key_at = poll;
    }
    static std::string row(const std::string& p, int r) { return p.substr(std::size_t(r * 160), 160); }
    static std::string blank_cells(int n) {
        std::string s;
        for (int k = 0; k < n; ++k)
            s += std::string(" ") + '\0';
        return s;
    }
};

TEST_F(Shows, AKeyEndsEveryAnimationWithThePageBackAndTheIdleReferenceRenewed) {
    for (int mode = 1; mode <= 8; ++mode)
        for (long poll : {1L, 2L, 3L}) {
            SCOPED_TRACE(testing::Message() << "animation " << mode << ", key at test " << poll);
            m.keyboard().take();
            t.polls = 0;
            key_at(poll);
            q.old_ran = 5;
            q.saver_min = q.saver_sec = 0;
            m.clock().advance(std::chrono::seconds(1));
            q.saver2(mode);
            EXPECT_EQ(snapshot(), before);
            ASSERT_EQ(m.keyboard().peek().value_or(0), ch('q')); // left for the main loop
            EXPECT_EQ(q.old_ran, 0);
            const auto now = m.clock().now();
            EXPECT_EQ(q.saver_min, now.minute);
            EXPECT_EQ(q.saver_sec, now.second);
        }
}

TEST_F(Shows, AnimationsLeftAloneRunToTheEndAndChangeNothingElse) {
    for (int mode = 0; mode <= 9; ++mode) {
        q.old_ran = 5;
        q.saver_min = 7;
        q.saver2(mode);
        EXPECT_EQ(snapshot(), before) << mode;
        EXPECT_EQ(q.old_ran, 5) << mode;
        EXPECT_EQ(q.saver_min, 7) << mode;
        EXPECT_TRUE(m.keyboard().empty()) << mode;
    }
}

TEST_F(Shows, FirstFramesOfTheAnimations) {
    struct {
        int mode;
        long poll;
        void (*check)(const std::string& before, const std::string& frame);
    } const cases[] = {
        // Row 0 has slid one cell to the right.
        {1, 3,
         [](const std::string& b, const std::string& f) {
             EXPECT_EQ(row(f, 0), blank_cells(1) + row(b, 0).substr(0, 158));
             for (int r = 1; r < 24; ++r)
                 EXPECT_EQ(row(f, r), row(b, r)) << r;
         }},
        // One cell has gone black, its character kept.
        {2, 2,
         [](const std::string& b, const std::string& f) {
             int diff = 0;
             for (std::size_t a = 0; a < 4000; ++a)
                 if (f[a] != b[a]) {
                     ++diff;
                     EXPECT_EQ(a % 2, 1u);
                     EXPECT_EQ(f[a], 0);
                 }
             EXPECT_EQ(diff, 1);
         }},
        // Row 1 has climbed out over the top: rows 0 and 1 are blank.
        {3, 3,
         [](const std::string& b, const std::string& f) {
             EXPECT_EQ(row(f, 0), blank_cells(80));
             EXPECT_EQ(row(f, 1), blank_cells(80));
             for (int r = 2; r < 25; ++r)
                 EXPECT_EQ(row(f, r), row(b, r)) << r;
         }},
        // One row has turned by one cell, to one side or the other.
        {4, 3,
         [](const std::string& b, const std::string& f) {
             int turned = 0;
             for (int r = 0; r < 24; ++r) {
                 const std::string was = row(b, r), now = row(f, r);
                 if (now == was) continue;
                 ++turned;
                 EXPECT_TRUE(now == was.substr(2) + was.substr(0, 2) ||
                             now == was.substr(158) + was.substr(0, 158))
                     << r;
             }
             EXPECT_EQ(turned, 1);
         }},
        // The bottom row has slid one cell to the right.
        {5, 3,
         [](const std::string& b, const std::string& f) {
             EXPECT_EQ(row(f, 24), blank_cells(1) + row(b, 24).substr(0, 158));
             for (int r = 0; r < 24; ++r)
                 EXPECT_EQ(row(f, r), row(b, r)) << r;
         }},
        // Six stores of the three block characters and grey-scale colours.
        {6, 2,
         [](const std::string& b, const std::string& f) {
             const std::set<int> shades = {0, 7, 8, 15};
             int diff = 0;
             for (std::size_t a = 0; a < 4000; ++a) {
                 if (f[a] == b[a]) continue;
                 ++diff;
                 const int v = pc::u8(f[a]);
                 if (a % 2 == 0)
                     EXPECT_TRUE(v == 254 || v == 223 || v == 220) << v;
                 else
                     EXPECT_TRUE(shades.count(v / 16) && shades.count(v % 16)) << v;
             }
             EXPECT_GE(diff, 1);
             EXPECT_LE(diff, 6);
         }},
        // The first strip has moved down one row.
        {8, 3,
         [](const std::string& b, const std::string& f) {
             EXPECT_EQ(row(f, 0).substr(0, 8), blank_cells(4));
             for (int r = 1; r < 25; ++r)
                 EXPECT_EQ(row(f, r).substr(0, 8), row(b, r - 1).substr(0, 8)) << r;
             for (int r = 0; r < 24; ++r)
                 EXPECT_EQ(row(f, r).substr(8), row(b, r).substr(8)) << r;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "animation " << c.mode);
        m.keyboard().take();
        t.polls = 0;
        t.seen.clear();
        key_at(c.poll);
        q.saver2(c.mode);
        ASSERT_EQ(t.seen.size(), 1u);
        c.check(before, t.seen[0]);
    }
}

TEST_F(Shows, CollapseEndsOnADotAndTheReOpenBringsThePageBack) {
    q.ending();
    const std::string dark = snapshot();
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 80; ++c)
            ASSERT_EQ(dark[std::size_t(r * 160 + c * 2 + 1)], 0) << r << " " << c;
    EXPECT_EQ(pc::u8(dark[12 * 160 + 39 * 2]), 249);
    EXPECT_EQ(row(dark, 24), [] {
        std::string s;
        for (int k = 0; k < 80; ++k)
            s += std::string(" ") + '\x07';
        return s;
    }());
    q.startting(before.data());
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(t.seen.empty()); // no key is read or tested
}

TEST_F(Shows, TitleBoxClosesByItselfOrOnAKeyThatItTakes) {
    q.ititle();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(t.polls, 52'001);
    EXPECT_TRUE(t.seen.empty());

    t.polls = 0;
    key_at(1);
    q.ititle();
    ASSERT_FALSE(t.seen.empty());
    const std::string& box = t.seen[0];
    std::string title;
    for (int c = 17; c < 62; ++c)
        title += box[std::size_t(9 * 160 + c * 2)];
    EXPECT_EQ(title, "        Quor  Opral  Sample  Program         ");
    // The initials and the ID in yellow on the box colour.
    for (int c : {40, 44, 49})
        EXPECT_EQ(pc::u8(box[std::size_t(11 * 160 + c * 2 + 1)]), 0x6E) << c;
    for (int c = 41; c <= 45; ++c)
        EXPECT_EQ(pc::u8(box[std::size_t(12 * 160 + c * 2 + 1)]), 0x6E) << c;
    EXPECT_EQ(pc::u8(box[std::size_t(12 * 160 + 46 * 2 + 1)]), 0x6F);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(m.keyboard().empty());
}

// Each idle call puts one kind of step into the keyboard ring: a cursor
// letter, which the next calls repeat; a command code, eight cursor letters
// and Esc; or, after an animation, the letter K.
TEST_F(Shows, DemonstrationStepsPutCursorLettersOrAClosedDialog) {
    const std::string cursor = "HPMK";
    const std::vector<int> dialogs = {46, 32, 19, 25, 30, 20, 21};
    int moves = 0, repeats = 0, dialog_steps = 0, shows = 0;
    for (int call = 0; call < 60; ++call) {
        const int ran_before = q.ran_count, old_before = q.old_ran;
        const auto t0 = m.clock().now_centis();
        q.screen_saver();
        std::vector<pc::u16> got;
        while (auto w = m.keyboard().take())
            got.push_back(*w);
        ASSERT_FALSE(got.empty());
        for (pc::u16 w : got)
            ASSERT_EQ(w >> 8, 0) << "scan codes are 0";
        SCOPED_TRACE(testing::Message() << "call " << call);
        if (ran_before != 0) {
            ++repeats;
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0], pc::u8(cursor[std::size_t(old_before)]));
            EXPECT_EQ(q.ran_count, ran_before - 1);
        } else if (got.size() == 10) {
            ++dialog_steps;
            ASSERT_GE(q.old_ran, 4);
            EXPECT_EQ(got[0], dialogs[std::size_t(q.old_ran - 4)]);
            for (int k = 1; k <= 8; ++k)
                EXPECT_NE(cursor.find(char(got[std::size_t(k)])), std::string::npos);
            EXPECT_EQ(got[9], 27);
            EXPECT_EQ(q.ran_count, 0);
        } else if (q.old_ran == old_before && q.ran_count == 0 && got[0] == 'K' &&
                   m.clock().now_centis() - t0 > 100) {
            ++shows; // an animation ran (it takes seconds)
        } else {
            ++moves;
            ASSERT_EQ(got.size(), 1u);
            ASSERT_LE(q.old_ran, 3);
            EXPECT_EQ(got[0], pc::u8(cursor[std::size_t(q.old_ran)]));
            EXPECT_LE(q.ran_count, 9);
        }
        // The pause before the keys: 700,000 counts.
        EXPECT_GE(m.clock().now_centis() - t0, 35);
    }
    EXPECT_GT(moves, 0);
    EXPECT_GT(repeats, 0);
    EXPECT_GT(dialog_steps, 0);
    EXPECT_GT(shows, 0);
}

} // namespace
