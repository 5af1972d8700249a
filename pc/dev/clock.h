// The machine's clock: the DOS date and time, and the pace of busy loops.
//
// DOS time is "civil" local time counted in centiseconds from 1980-01-01
// 00:00. In a real-time run it follows the host's local clock plus an offset;
// setting the DOS date or time moves the offset and never the host clock. In
// an instant run (tests, scripted runs) it starts at a chosen moment and moves
// only when told to or when a program spends time in busy loops.
#pragma once
#include "pc/base/types.h"

#include <chrono>
#include <cstdint>

namespace pc {

struct DateTime {
    int year = 1980, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, hundredths = 0;
    int weekday = 2; // 0 = Sunday; 1980-01-01 was a Tuesday
};

// Days from 1980-01-01 for a proleptic Gregorian date, and back.
std::int64_t days_from_date(int year, int month, int day);
void date_from_days(std::int64_t days, int& year, int& month, int& day);
bool valid_date(int year, int month, int day);
int days_in_month(int year, int month);

class Clock final {
  public:
    enum class Pace { realtime, instant };
    using centis = std::int64_t;

    // Real-time clock following the host, with `offset` centiseconds added.
    static Clock realtime(centis offset = 0);
    // Instant clock standing at `start`.
    static Clock instant(const DateTime& start);

    Pace pace() const { return pace_; }
    DateTime now() const;
    centis now_centis() const;

    // DOS set date (year 1980-2099) and set time; false when DOS would refuse.
    bool set_date(int year, int month, int day);
    bool set_time(int hour, int minute, int second, int hundredths);

    // Time a program spends in a busy loop or a keyboard poll: an instant
    // clock moves on; a real-time one owes it to the host, and whoever runs
    // the machine waits it off (due, owe).
    void spend(std::chrono::nanoseconds t);
    // The time owed once it is at least `slice` (so that short spends add
    // up to a wait worth making), else zero; what it returns is no longer
    // owed.
    std::chrono::nanoseconds due(std::chrono::nanoseconds slice);
    // The time owed so far.
    std::chrono::nanoseconds owed() const { return std::chrono::nanoseconds(debt_ns_); }
    // What was owed is no longer: the wait it stood for is over.
    void forgive() { debt_ns_ = 0; }
    // Time a service is worth to a real-time clock's program (a read of the
    // DOS clock), owed like a spend; an instant clock ignores it.
    void owe(std::chrono::nanoseconds t) {
        if (pace_ == Pace::realtime) debt_ns_ += t.count();
    }
    // Scripted waits move an instant clock; a real-time one ignores them.
    void advance(std::chrono::nanoseconds t);

    centis offset() const { return offset_; }

  private:
    Clock(Pace p, centis base) : pace_(p), offset_(base) {}
    centis host_centis() const;
    void set_now(centis c);

    Pace pace_;
    centis offset_;   // realtime: DOS minus host; instant: DOS time itself
    std::int64_t elapsed_ns_ = 0;  // instant: time spent since start
    std::int64_t debt_ns_ = 0;     // realtime: spent but not yet slept
    // Realtime: the host second cached_local_ stands for, in nanoseconds of
    // the host clock (none yet: an empty range).
    mutable std::int64_t cached_second_ns_ = 0, cached_second_end_ = 0;
    mutable centis cached_local_ = 0;
    // The calendar of the last reading: a program reads the time many times
    // within one hundredth.
    mutable centis last_centis_ = INT64_MIN;
    mutable DateTime last_date_;
};

} // namespace pc
