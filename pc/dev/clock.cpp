#include "pc/dev/clock.h"

#include <ctime>
#include <limits>
#include <thread>

namespace pc {

namespace {
constexpr std::int64_t centis_per_day = 24LL * 3600 * 100;

// Days since 1970-01-01 of a civil date; the usual era-based conversion.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}
const std::int64_t epoch1980 = days_from_civil(1980, 1, 1);
} // namespace

std::int64_t days_from_date(int year, int month, int day) {
    return days_from_civil(year, unsigned(month), unsigned(day)) - epoch1980;
}

void date_from_days(std::int64_t days, int& year, int& month, int& day) {
    std::int64_t z = days + epoch1980 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(std::int64_t(yoe) + era * 400 + (month <= 2));
}

int days_in_month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return days[month - 1];
}

bool valid_date(int year, int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month);
}

Clock Clock::realtime(centis offset) { return Clock(Pace::realtime, offset); }

Clock Clock::instant(const DateTime& s) {
    const centis c = days_from_date(s.year, s.month, s.day) * centis_per_day +
                     ((s.hour * 60 + s.minute) * 60 + s.second) * 100 + s.hundredths;
    return Clock(Pace::instant, c);
}

// The local time of the host second is worked out once a second: a program
// that reads the clock in a polling loop then pays for the host clock only.
Clock::centis Clock::host_centis() const {
    using namespace std::chrono;
    const std::int64_t ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    if (ns < cached_second_ns_ || ns >= cached_second_end_) {
        const std::time_t secs = std::time_t(ns / 1'000'000'000 - (ns % 1'000'000'000 < 0));
        std::tm lt{};
        localtime_r(&secs, &lt);
        cached_second_ns_ = std::int64_t(secs) * 1'000'000'000;
        cached_second_end_ = cached_second_ns_ + 1'000'000'000;
        cached_local_ = days_from_date(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday) * centis_per_day +
                        ((lt.tm_hour * 60 + lt.tm_min) * 60 + lt.tm_sec) * 100;
    }
    return cached_local_ + (ns - cached_second_ns_) / 10'000'000;
}

Clock::centis Clock::now_centis() const {
    if (pace_ == Pace::realtime) return host_centis() + offset_;
    return offset_ + elapsed_ns_ / 10'000'000;
}

DateTime Clock::now() const {
    centis c = now_centis();
    if (c == last_centis_) return last_date_;
    last_centis_ = c;
    std::int64_t days = c / centis_per_day;
    centis in_day = c % centis_per_day;
    if (in_day < 0) {
        in_day += centis_per_day;
        --days;
    }
    DateTime d;
    date_from_days(days, d.year, d.month, d.day);
    d.weekday = int(((days + 2) % 7 + 7) % 7);
    d.hundredths = int(in_day % 100);
    d.second = int(in_day / 100 % 60);
    d.minute = int(in_day / 6000 % 60);
    d.hour = int(in_day / 360000);
    last_date_ = d;
    return d;
}

void Clock::set_now(centis c) {
    if (pace_ == Pace::realtime) offset_ = c - host_centis();
    else offset_ = c - elapsed_ns_ / 10'000'000;
}

bool Clock::set_date(int year, int month, int day) {
    if (year < 1980 || year > 2099 || !valid_date(year, month, day)) return false;
    const centis in_day = ((now_centis() % centis_per_day) + centis_per_day) % centis_per_day;
    set_now(days_from_date(year, month, day) * centis_per_day + in_day);
    return true;
}

bool Clock::set_time(int hour, int minute, int second, int hundredths) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        hundredths < 0 || hundredths > 99)
        return false;
    const centis c = now_centis();
    std::int64_t days = c / centis_per_day - (c % centis_per_day < 0);
    set_now(days * centis_per_day + ((hour * 60 + minute) * 60 + second) * 100 + hundredths);
    return true;
}

namespace {
// Time only moves on, and a clock that has run for centuries stops there
// rather than wrapping round.
void add_time(std::int64_t& to, std::int64_t t) {
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max() / 2;
    if (t <= 0) return;
    to = t > most - to ? most : to + t;
}
} // namespace

void Clock::spend(std::chrono::nanoseconds t) {
    if (pace_ == Pace::instant) {
        add_time(elapsed_ns_, t.count());
        return;
    }
    debt_ns_ += t.count();
}

std::chrono::nanoseconds Clock::due(std::chrono::nanoseconds slice) {
    if (debt_ns_ < slice.count() || debt_ns_ == 0) return std::chrono::nanoseconds(0);
    const std::int64_t d = debt_ns_;
    debt_ns_ = 0;
    return std::chrono::nanoseconds(d);
}

void Clock::advance(std::chrono::nanoseconds t) {
    if (pace_ == Pace::instant) add_time(elapsed_ns_, t.count());
}

} // namespace pc
