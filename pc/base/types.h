// Fixed-width names used throughout the machine.
#pragma once
#include <cstdint>

namespace pc {
using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using i16 = std::int16_t;
using i32 = std::int32_t;
} // namespace pc
