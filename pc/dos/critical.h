// Critical errors (INT 24h): when a drive is not ready or write-protected,
// DOS asks the program's handler what to do before the call returns.
#pragma once
#include "pc/base/types.h"

#include <functional>

namespace pc::dos {

// What DOS hands the handler: AX (AL the drive, AH the kind of access), DI
// (the error), BP:SI (the device header).
struct CriticalError {
    u16 ax, di, bp, si;
};

namespace critical {
// AH bits.
constexpr u8 write = 0x01;   // the failed access was a write
constexpr u8 area_shift = 1; // bits 1-2: 0 DOS area, 1 FAT, 2 directory, 3 data
constexpr u8 fail_ok = 0x08; // the answers allowed
constexpr u8 retry_ok = 0x10;
constexpr u8 ignore_ok = 0x20;
constexpr u8 not_disk = 0x80; // a character device
// DI: the error.
constexpr u16 write_protect = 0x00, not_ready = 0x02, general_failure = 0x0C;
// Areas.
constexpr u8 area_directory = 2, area_data = 3;
} // namespace critical

// The handler's answer, in INT 24h's AL codes.
enum class CriticalAnswer : u8 { ignore = 0, retry = 1, abort = 2, fail = 3 };

using CriticalHandler = std::function<CriticalAnswer(const CriticalError&)>;

// Exit code of a program ended by an abort answer: termination type 2 in
// the high byte, as INT 21h 4Dh reports it.
constexpr int abort_exit_code = 0x0200;

} // namespace pc::dos
