// Find first/next: the search state a program keeps in its 21 reserved bytes
// of the find record (the DTA), and the searches the kernel keeps for them.
#pragma once
#include "pc/dos/names.h"
#include "pc/dos/stamp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pc::dos {

// Offsets in the reserved bytes, laid out as DOS 3+ lays them out.
namespace dta {
constexpr std::size_t drive = 0x00;   // byte: drive number, 1 = A
constexpr std::size_t pattern = 0x01; // 11 bytes: the template, FCB form
constexpr std::size_t attrib = 0x0C;  // byte: the search attribute
constexpr std::size_t index = 0x0D;   // word: the next entry to look at
constexpr std::size_t slot = 0x0F;    // word: the kernel's search slot
constexpr std::size_t serial = 0x11;  // dword: which search the slot must hold
constexpr std::size_t reserved = 21;  // then: attribute, time, date, size, name
constexpr std::size_t found_attrib = 0x15, found_time = 0x16, found_date = 0x18,
                      found_size = 0x1A, found_name = 0x1E, record = 0x2B;
} // namespace dta

struct FindEntry {
    u8 attrib = 0;
    Stamp stamp;
    std::uint32_t size = 0;
    std::string name; // NAME.EXT
};

struct Search {
    std::uint32_t serial = 0; // 0: free
    int drive = 0;
    std::string dir;                    // host path of the directory
    std::vector<names::Entry> items;    // matching names, in the order given
    std::uint64_t last_use = 0;
};

constexpr std::size_t search_slots = 32;

} // namespace pc::dos
