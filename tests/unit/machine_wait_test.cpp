// How a real-time machine waits off the time a polling program owes the
// host: in slices, longer while the screen stands still, and never so long
// that a change on the screen waits more than one slice to be seen.
#include "pc/machine/machine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// A front end that records the waits it is asked for and makes none.
struct Watch final : pc::Frontend {
    int polls = 0, change_at = -1; // the screen changes at that poll (-1: never)
    int key_at = -1;               // a key comes at that poll
    int presents = 0;
    std::vector<nanoseconds> waits;
    std::vector<int> presents_at_wait;
    void input(pc::Machine& m, Wait) override {
        if (polls == key_at) m.keyboard().press(0x1C0D);
    }
    void present(pc::Machine&) override { ++presents; }
    bool still(pc::Machine&) override { return change_at < 0 || polls < change_at; }
    void idle(pc::Machine&, nanoseconds t) override {
        presents_at_wait.push_back(presents);
        waits.push_back(t);
    }
};

TEST(MachineWaits, LongerWhileTheScreenStandsStillAndAChangeShowsWithinASlice) {
    const int per_ms = int(milliseconds(1) / pc::Machine::poll_time); // polls a millisecond is worth
    struct Case {
        const char* what;
        int change_at_ms; // -1: the screen stands still
        std::size_t waits;
        milliseconds first_wait;
    };
    const Case cases[] = {
        {"still", -1, 3, milliseconds(100)},
        {"changing from the start", 0, 15, milliseconds(20)},
        {"changed after 50 ms", 50, 13, milliseconds(60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pc::Machine m{pc::MachineSettings{}};
        Watch w;
        w.change_at = c.change_at_ms < 0 ? -1 : c.change_at_ms * per_ms;
        m.attach(&w);
        for (; w.polls < 300 * per_ms; ++w.polls)
            m.poll_key();
        ASSERT_EQ(w.waits.size(), c.waits);
        EXPECT_EQ(std::chrono::round<milliseconds>(w.waits[0]), c.first_wait);
        nanoseconds all{};
        for (nanoseconds t : w.waits)
            all += t;
        EXPECT_LE(all, milliseconds(300)); // only the time owed, and all but the last slice of it
        EXPECT_GT(all, milliseconds(200));
    }
}

// The program answers a key at once: the time its polls still owed is not
// waited off after it. Whatever it drew is shown before each wait.
TEST(MachineWaits, AKeyIsAnsweredAtOnceAndTheScreenIsShownBeforeEachWait) {
    const int per_ms = int(milliseconds(1) / pc::Machine::poll_time);
    pc::Machine m{pc::MachineSettings{}};
    Watch w;
    w.change_at = 0;
    w.key_at = 50 * per_ms;
    m.attach(&w);
    while (!m.poll_key())
        ++w.polls;
    EXPECT_EQ(w.waits.size(), 2u); // at 20 and 40 ms of polls
    EXPECT_EQ(m.clock().owed(), nanoseconds(0));
    int before = 0;
    for (int shown : w.presents_at_wait) {
        EXPECT_GT(shown, before);
        before = shown;
    }
}

} // namespace
