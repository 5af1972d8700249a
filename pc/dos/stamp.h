// File time stamps in DOS's packed form and the host's seconds. DOS keeps
// local time with 2-second resolution, years 1980 to 2107; host times
// outside that range clamp to its ends.
#pragma once
#include "pc/clock.h"

#include <cstdint>

namespace pc::dos {

struct Stamp {
    std::uint16_t date = 0x21; // year-1980 15-9, month 8-5, day 4-0 (1980-01-01)
    std::uint16_t time = 0;    // hour 15-11, minute 10-5, seconds/2 4-0
    bool operator==(const Stamp&) const = default;
};

Stamp stamp_from_host(std::int64_t secs);
// The host time of a stamp; fields out of range (month 13, hour 25) carry
// over as the C library normalises them.
std::int64_t host_from_stamp(Stamp s);
Stamp stamp_from_clock(const DateTime& t);

} // namespace pc::dos
