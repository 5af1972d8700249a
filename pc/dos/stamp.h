// File time stamps in DOS's packed form and the host's seconds. DOS keeps
// local time with 2-second resolution, years 1980 to 2107; host times
// outside that range clamp to its ends.
#pragma once
#include "pc/dev/clock.h"

#include <array>
#include <cstdint>
#include <limits>

namespace pc::dos {

struct Stamp {
    std::uint16_t date = 0x21; // year-1980 15-9, month 8-5, day 4-0 (1980-01-01)
    std::uint16_t time = 0;    // hour 15-11, minute 10-5, seconds/2 4-0
    bool operator==(const Stamp&) const = default;
};

Stamp stamp_from_host(std::int64_t secs);

// stamp_from_host with the conversions made before kept by host time. The
// C library's local time (a search of the zone's transitions under a lock)
// costs more than the rest of handing out a found file, and the files of a
// directory share few distinct times, listed again on every re-read. The
// zone is read once, as localtime_r reads it.
class StampCache {
  public:
    Stamp operator()(std::int64_t secs);

  private:
    static constexpr int slot_bits = 10;
    struct Slot {
        std::int64_t secs = std::numeric_limits<std::int64_t>::min(); // min: empty
        Stamp stamp;
    };
    std::array<Slot, std::size_t(1) << slot_bits> slots_{};
};
// The host time of a stamp; fields out of range (month 13, hour 25) carry
// over as the C library normalises them.
std::int64_t host_from_stamp(Stamp s);
Stamp stamp_from_clock(const DateTime& t);

} // namespace pc::dos
