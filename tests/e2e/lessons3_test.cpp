// The clock lessons of chapter 3 on a machine whose clock stands at a chosen
// moment: the status row's bytes, the clock's fields, the prompts and what
// the typed times and dates do to the DOS clock.
#include "tests/e2e/harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using e2e::run_program;

const char bar = char(179);

std::function<void(pc::Machine&)> clock_at(pc::DateTime t) {
    return [t](pc::Machine& m) { m.clock() = pc::Clock::instant(t); };
}

// Columns 30-54 of the status row: the date field, the weekday and the time.
std::string clock_cells(const char* date, const char* wd, const char* time) {
    return std::string(" ") + date + " " + bar + wd + bar + time + " ";
}

std::string row24(e2e::Run& r) { return r.text(24, 0, 80); }

TEST(Lesson31, DrawsTheViewersStatusRowWithBlinkingOff) {
    // The script ends at the second poll: the screen as the clock runs.
    auto r = run_program("q031", "<wait 1>", {}, clock_at({1997, 12, 25, 9, 59, 59}));
    EXPECT_FALSE(r.ended);
    EXPECT_FALSE(r.video().blink());
    EXPECT_EQ(row24(r), std::string(9, ' ') + bar + std::string(8, ' ') + bar + "     " + bar +
                            "    " + bar + clock_cells("97-12-25", "TH", "10:00:00am") + bar +
                            "F1=Help" + bar + "F10=NXB" + bar + "F12=Menu");
    std::vector<unsigned> want(80, 0x9F);
    for (int c : {9, 18, 24, 29, 40, 43, 55, 63, 71}) want[c] = 0x90;
    for (int c : {56, 57, 64, 65, 66, 72, 73, 74}) want[c] = 0x9E;
    EXPECT_EQ(r.attrs(24, 0, 80), want);
    EXPECT_EQ(r.video().cursor_row(), 24);
    EXPECT_EQ(r.video().cursor_col(), 79);
}

TEST(Lesson31, EndsOnAnyKeyWithBlinkingOn) {
    auto r = run_program("q031", "<wait 1><F5>", {}, clock_at({1997, 12, 25, 10, 0, 0}));
    EXPECT_TRUE(r.ended);
    EXPECT_TRUE(r.video().blink());
}

// The clock one second after the start, across the turns of the day and
// the century: hours above 12 count again from 1 with pm, the rest keep
// their number with am.
TEST(Lesson31, ClockFields) {
    const struct {
        pc::DateTime start;
        const char *date, *wd, *time;
    } cases[] = {
        {{1999, 12, 31, 23, 59, 59}, "00-01-01", "SA", "00:00:00am"},
        {{2001, 6, 15, 11, 59, 59}, "01-06-15", "FR", "12:00:00am"},
        {{2026, 12, 21, 13, 5, 8}, "26-12-21", "MO", "01:05:09pm"},
        {{2009, 3, 1, 9, 8, 6}, "09-03-01", "SU", "09:08:07am"},
        {{2010, 7, 4, 23, 0, 0}, "10-07-04", "SU", "11:00:01pm"},
    };
    for (const auto& k : cases) {
        auto r = run_program("q031", "<wait 1>", {}, clock_at(k.start));
        EXPECT_EQ(r.text(24, 30, 25), clock_cells(k.date, k.wd, k.time)) << k.time;
    }
}

TEST(Lesson32, DrawsItsStatusRow) {
    auto r = run_program("q032", "<wait 1>", {}, clock_at({2004, 2, 29, 0, 30, 0}));
    EXPECT_FALSE(r.video().blink());
    EXPECT_EQ(row24(r), std::string("F2 changtime") + bar + " F3 changdate   " + bar +
                            clock_cells("04-02-29", "SU", "00:30:01am") + bar + "F1=Help" + bar +
                            "F10=NXB" + bar + "F12=Menu");
    std::vector<unsigned> want(80, 0x9F);
    for (int c : {12, 29, 40, 43, 55, 63, 71}) want[c] = 0x90;
    for (int c : {0, 1, 14, 15}) want[c] = 0x9E;
    EXPECT_EQ(r.attrs(24, 0, 80), want);
}

// F2 and '<' open the time prompt, F3 and '=' the date prompt, on row 10,
// the typed text echoed after it; Enter wipes the line.
TEST(Lesson32, PromptsOnRowTenAndWipesThem) {
    const std::string time_prompt = "  New  Time Input (ex : 12:30:00) : ";
    const std::string date_prompt = "  New  Date  Input (ex : 1997-12-25) : ";
    const struct {
        const char* opener;
        const std::string& prompt;
    } cases[] = {{"<F2>", time_prompt}, {"<lt>", time_prompt}, {"<F3>", date_prompt},
                 {"=", date_prompt}};
    for (const auto& k : cases) {
        auto open = run_program("q032", std::string("<wait 1>") + k.opener + "12", {},
                                clock_at({1997, 12, 25, 10, 0, 0}));
        EXPECT_EQ(open.text(10, 0, 80), k.prompt + "12" + std::string(80 - k.prompt.size() - 2, ' '))
            << k.opener;
        EXPECT_EQ(open.text(9, 0, 80), std::string(80, ' ')) << k.opener;

        auto done = run_program("q032", std::string(k.opener) + "12<Enter><wait 1>", {},
                                clock_at({1997, 12, 25, 10, 0, 0}));
        EXPECT_EQ(done.text(10, 0, 52), std::string(52, ' ')) << k.opener;
    }
}

// Esc ends, and so does Alt+], whose scan code is Esc's character code.
TEST(Lesson32, EndsOnEscOnly) {
    auto r = run_program("q032", "x<F1><Alt+x>", {}, clock_at({1997, 12, 25, 10, 0, 0}));
    EXPECT_FALSE(r.ended);
    for (const char* last : {"<Esc>", "<Alt+]>"}) {
        auto e = run_program("q032", std::string("x<F1><Alt+x>") + last, {},
                             clock_at({1997, 12, 25, 10, 0, 0}));
        EXPECT_TRUE(e.ended) << last;
        EXPECT_TRUE(e.video().blink()) << last;
    }
}

// The lesson keeps its last key in a global that starts at 0: a run after
// one that ended on Esc starts from fresh globals, as a program loaded
// again from its file does, and waits for keys again.
TEST(Lesson32, EveryRunStartsFromFreshGlobals) {
    EXPECT_TRUE(run_program("q032", "<Esc>", {}, clock_at({1997, 12, 25, 10, 0, 0})).ended);
    auto again = run_program("q032", "x", {}, clock_at({1997, 12, 25, 10, 0, 0}));
    EXPECT_FALSE(again.ended);
    EXPECT_EQ(again.text(24, 0, 12), "F2 changtime");
}

// What the setters make of typed texts: the DOS clock and the status row one
// second later. A refused text leaves the clock running from 10:00:00.
TEST(Lesson32, TypedTimesAndDates) {
    const pc::DateTime untouched{1997, 12, 25, 10, 0, 1};
    const struct {
        const char* keys;
        pc::DateTime want;
    } cases[] = {
        {"<F2>12:30:00", {1997, 12, 25, 12, 30, 1}},
        {"<F2>23:59:58", {1997, 12, 25, 23, 59, 59}},
        {"<lt>00:00:00", {1997, 12, 25, 0, 0, 1}},
        {"<F2>12.30.00", {1997, 12, 25, 12, 30, 1}},     // separators are not looked at
        {"<F2>07:08:09:99", {1997, 12, 25, 7, 8, 10}},   // only 8 characters are taken
        {"<F2>  07:08:09 x", {1997, 12, 25, 7, 8, 10}},  // one word, leading blanks skipped
        {"<F2>24:00:00", untouched},                     // DOS refuses these
        {"<F2>12:60:00", untouched},
        {"<F2>12:30:60", untouched},
        {"<F2>12:30", untouched},                        // too short
        {"<F2>1a:30:00", untouched},                     // not a digit
        {"<F2>", untouched},                             // nothing typed
        {"<F3>2000-02-29", {2000, 2, 29, 10, 0, 1}},
        {"=2099-12-31", {2099, 12, 31, 10, 0, 1}},
        {"<F3>1980-01-01", {1980, 1, 1, 10, 0, 1}},
        {"<F3>2001-02-29", untouched},
        {"<F3>1979-12-31", untouched},
        {"<F3>2100-01-01", untouched},
        {"<F3>1997-13-01", untouched},
        {"<F3>97-12-25", untouched},
        {"<F3>199x-01-01", untouched},
    };
    for (const auto& k : cases) {
        auto r = run_program("q032", std::string(k.keys) + "<Enter><wait 1><Esc>", {},
                             clock_at({1997, 12, 25, 10, 0, 0}));
        ASSERT_TRUE(r.ended) << k.keys;
        const pc::DateTime now = r.machine->clock().now();
        const auto& w = k.want;
        EXPECT_EQ((std::vector<int>{now.year, now.month, now.day, now.hour, now.minute, now.second}),
                  (std::vector<int>{w.year, w.month, w.day, w.hour, w.minute, w.second}))
            << k.keys;
        char shown[24];
        std::snprintf(shown, sizeof shown, "%02d-%02d-%02d", w.year % 100, w.month, w.day);
        EXPECT_EQ(r.text(24, 31, 8), shown) << k.keys;
        std::snprintf(shown, sizeof shown, "%02d:%02d:%02d", w.hour > 12 ? w.hour - 12 : w.hour,
                      w.minute, w.second);
        EXPECT_EQ(r.text(24, 44, 8), shown) << k.keys;
    }
}

} // namespace
