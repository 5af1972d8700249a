#include "pc/dos/stamp.h"

#include <ctime>

namespace pc::dos {

namespace {
constexpr int first_year = 1980, last_year = 2107;

Stamp pack(int year, int month, int day, int hour, int minute, int second) {
    return {std::uint16_t((year - first_year) << 9 | month << 5 | day),
            std::uint16_t(hour << 11 | minute << 5 | second / 2)};
}
} // namespace

Stamp stamp_from_host(std::int64_t secs) {
    const std::time_t t = std::time_t(secs);
    std::tm lt{};
    if (!localtime_r(&t, &lt) || lt.tm_year + 1900 < first_year)
        return pack(first_year, 1, 1, 0, 0, 0);
    if (lt.tm_year + 1900 > last_year) return pack(last_year, 12, 31, 23, 59, 58);
    return pack(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec);
}

Stamp StampCache::operator()(std::int64_t secs) {
    // Files written together differ in their low bits: spread those.
    const auto h = std::uint64_t(secs) * 0x9E3779B97F4A7C15u;
    Slot& s = slots_[std::size_t(h >> (64 - slot_bits))];
    if (s.secs != secs) s = {secs, stamp_from_host(secs)};
    return s.stamp;
}

std::int64_t host_from_stamp(Stamp s) {
    std::tm lt{};
    lt.tm_year = (s.date >> 9) + first_year - 1900;
    lt.tm_mon = ((s.date >> 5) & 0x0F) - 1;
    lt.tm_mday = s.date & 0x1F;
    lt.tm_hour = s.time >> 11;
    lt.tm_min = (s.time >> 5) & 0x3F;
    lt.tm_sec = (s.time & 0x1F) * 2;
    lt.tm_isdst = -1;
    return std::int64_t(std::mktime(&lt));
}

Stamp stamp_from_clock(const DateTime& t) {
    if (t.year < first_year) return pack(first_year, 1, 1, 0, 0, 0);
    if (t.year > last_year) return pack(last_year, 12, 31, 23, 59, 58);
    return pack(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

} // namespace pc::dos
