// Open files: the system file table (one entry per open file, shared by
// duplicated handles) and each process's handle table, which maps its
// handle numbers to those entries. Handles 0-4 are the standard devices.
#pragma once
#include "pc/dos/stamp.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pc::dos {

enum class Device : u8 { none, con, nul, prn, aux, clock };

// The character devices DOS finds under their names in every directory and
// with any extension: CON, NUL, PRN, AUX, CLOCK$ and their aliases (LPT1-3,
// COM1-4). `dos_name` is a canonical (upper-case) name component.
Device device_named(std::string_view dos_name);

struct OpenFile {
    int refs = 0;
    Device dev = Device::none;
    int fd = -1;
    int drive = -1;
    u8 access = 0; // 0 read, 1 write, 2 read and write
    std::uint64_t pos = 0;
    std::string host{};           // the host path it was opened by
    bool dirty = false;           // written since opened or since the program set its stamp
    std::optional<Stamp> stamp{}; // set by the program (INT 21h 5701h)
};

struct Process {
    static constexpr u8 closed = 0xFF;
    std::array<u8, 20> jft; // handle -> file table index
    Process() { jft.fill(closed); }
};

constexpr std::size_t files = 40; // FILES=40
constexpr u16 std_handles = 5;    // stdin, stdout, stderr, stdaux, stdprn

} // namespace pc::dos
