// Find first/next: the search state a program keeps in its 21 reserved bytes
// of the find record (the DTA), and the searches the kernel keeps for them.
#pragma once
#include "pc/dev/hostfs.h"
#include "pc/dos/names.h"
#include "pc/dos/stamp.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
constexpr std::size_t found_attrib = 0x15, found_time = 0x16, found_date = 0x18, found_size = 0x1A,
                      found_name = 0x1E, record = 0x2B;
} // namespace dta

struct FindEntry {
    u8 attrib = 0;
    Stamp stamp;
    std::uint32_t size = 0;
    std::string name; // NAME.EXT
};

// A directory's names with their DOS names (names::map_directory). The map
// depends on the set of names alone, so a directory read again with the same
// names in the same order takes the map made before.
struct Listing {
    std::vector<std::string> host;     // as the host listed them
    std::vector<names::Entry> entries; // sorted by DOS name
    std::vector<names::Fcb> fcbs;      // entries' DOS names in FCB form, for matching

    // The host name of a DOS name (NAME.EXT), if the directory has it.
    const std::string* host_of(std::string_view dos) const;
};

// A listing kept, with the directory it was read from: while that directory
// keeps its inode and change time, and the change time was settled when the
// names were read, the names are still the same and need no new read.
struct KeptListing {
    std::shared_ptr<const Listing> listing;
    std::uint64_t dev = 0, ino = 0;
    std::int64_t mtime = 0, ctime_ns = 0;
    bool trusted = false;
    bool holds(const HostStat& dir) const {
        return listing && trusted && dir.dev == dev && dir.ino == ino && dir.mtime == mtime &&
               dir.ctime_ns == ctime_ns;
    }
};

struct Search {
    std::uint32_t serial = 0; // 0: free
    int drive = 0;
    HostDir dir;                     // the directory, held open
    std::vector<names::Entry> first; // ".", ".." or the label, given first
    std::shared_ptr<const Listing> listing; // then its entries that match
    names::Fcb pattern{};
    // The next entry to look at, counting the first ones: the reserved
    // bytes hold only its low 16 bits, and a directory can hold more.
    std::size_t next = 0;
    std::uint64_t last_use = 0;
    std::size_t size() const { return first.size() + (listing ? listing->entries.size() : 0); }
    const names::Entry& operator[](std::size_t i) const {
        return i < first.size() ? first[i] : listing->entries[i - first.size()];
    }
    // Whether entry i is one the search hands out, as far as its name goes.
    bool matches(std::size_t i) const {
        return i < first.size() || names::fcb_match(pattern, listing->fcbs[i - first.size()]);
    }
};

constexpr std::size_t search_slots = 32;
constexpr std::size_t listings_kept = 4; // directories whose maps are kept

} // namespace pc::dos
