#include "pc/dos/drives.h"

#include <algorithm>

namespace pc::dos {

Geometry geometry(std::uint64_t total, std::uint64_t free) {
    constexpr std::uint64_t sector = 512, max_clusters = 65535;
    std::uint64_t spc = 1;
    while (spc < 64 && total / (spc * sector) > max_clusters) spc *= 2;
    const std::uint64_t cluster = spc * sector;
    const std::uint64_t t = std::clamp<std::uint64_t>(total / cluster, 1, max_clusters);
    const std::uint64_t f = std::min(free / cluster, t);
    return {std::uint16_t(spc), std::uint16_t(sector), std::uint16_t(t), std::uint16_t(f)};
}

} // namespace pc::dos
