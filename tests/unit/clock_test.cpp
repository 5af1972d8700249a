#include "pc/dev/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, CalendarRoundTripAndWeekdays) {
    struct Row {
        int y, m, d, weekday;
    } rows[] = {{1980, 1, 1, 2}, {1997, 12, 25, 4}, {2000, 2, 29, 2}, {2026, 12, 21, 1},
                {2099, 12, 31, 4}};
    for (auto r : rows) {
        auto c = pc::Clock::instant({r.y, r.m, r.d, 12, 0, 0, 0});
        auto n = c.now();
        EXPECT_EQ(n.year, r.y);
        EXPECT_EQ(n.month, r.m);
        EXPECT_EQ(n.day, r.d);
        EXPECT_EQ(n.weekday, r.weekday) << r.y << "-" << r.m << "-" << r.d;
    }
}

TEST(Clock, SetDateValidatesLikeDos) {
    auto c = pc::Clock::instant({1997, 12, 25, 10, 30, 0, 0});
    struct Row {
        int y, m, d;
        bool ok;
    } rows[] = {{2000, 2, 29, true},  {1999, 2, 29, false}, {1900, 2, 28, false},
                {1979, 12, 31, false}, {2099, 12, 31, true}, {2100, 1, 1, false},
                {2001, 4, 31, false}, {2001, 13, 1, false}, {2001, 0, 10, false}};
    for (auto r : rows) EXPECT_EQ(c.set_date(r.y, r.m, r.d), r.ok) << r.y << "-" << r.m << "-" << r.d;
    auto n = c.now();
    EXPECT_EQ(n.year, 2099); // the last good date stands, the time of day kept
    EXPECT_EQ(n.hour, 10);
    EXPECT_EQ(n.minute, 30);
}

TEST(Clock, SetTimeKeepsTheDateAndTimePassesFromThere) {
    auto c = pc::Clock::instant({1997, 12, 25, 10, 30, 0, 0});
    EXPECT_FALSE(c.set_time(24, 0, 0, 0));
    EXPECT_FALSE(c.set_time(10, 60, 0, 0));
    EXPECT_TRUE(c.set_time(23, 59, 59, 0));
    c.advance(std::chrono::seconds(2));
    auto n = c.now();
    EXPECT_EQ(n.day, 26);
    EXPECT_EQ(n.hour, 0);
    EXPECT_EQ(n.second, 1);
}

TEST(Clock, BusyTimeMovesAnInstantClock) {
    auto c = pc::Clock::instant({1997, 12, 25, 10, 0, 0, 0});
    c.spend(std::chrono::milliseconds(1500));
    EXPECT_EQ(c.now().second, 1);
    EXPECT_EQ(c.now().hundredths, 50);
}

TEST(Clock, RealtimeOffsetFollowsASetDate) {
    auto c = pc::Clock::realtime();
    ASSERT_TRUE(c.set_date(1999, 12, 31));
    EXPECT_EQ(c.now().year, 1999);
    EXPECT_NE(c.offset(), 0);
}

// However long a scripted run waits, the clock never wraps round to the past.
TEST(Clock, EndlessWaitsStopAtTheFarFuture) {
    pc::Clock c = pc::Clock::instant({});
    const auto before = c.now_centis();
    c.advance(std::chrono::nanoseconds::max());
    const auto far = c.now_centis();
    EXPECT_GT(far, before + 100LL * 365 * 24 * 3600 * 100); // a century on
    for (int i = 0; i < 4; ++i) c.advance(std::chrono::nanoseconds::max());
    c.spend(std::chrono::nanoseconds::max());
    c.advance(std::chrono::nanoseconds::min());
    EXPECT_EQ(c.now_centis(), far);
}

} // namespace
