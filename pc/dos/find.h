// Find first/next: the search state a program keeps in its 21 reserved bytes
// of the find record (the DTA), and the searches the kernel keeps for them.
#pragma once
#include "pc/dev/hostfs.h"
#include "pc/dos/names.h"
#include "pc/dos/stamp.h"

#include <cstdint>
#include <memory>
#include <optional>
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

// A directory's names with their DOS names (names::dos_names). The map
// depends on the set of names alone, so a directory read again with the same
// names in the same order takes the map made before. The entries are put in
// DOS name order only as far as a search goes through them (a program that
// takes the first 600 of 60,000 names has only those ordered), and freeing
// a listing frees a few blocks.
class Listing {
  public:
    explicit Listing(NameList host);
    const NameList& host() const { return host_; }
    std::size_t size() const { return order_.size(); } // the names shown
    // The k-th entry in DOS name order: its host name and DOS name.
    std::string_view host_name(std::size_t k) const { return host_[index(k).at]; }
    const names::Packed& dos_name(std::size_t k) const { return index(k).dos; }
    // The host name of a DOS name (NAME.EXT), if the directory has it.
    std::optional<std::string_view> host_of(std::string_view dos) const;

  private:
    struct Key {
        names::Packed dos;
        std::uint32_t at; // the host name's place in host_
    };
    const Key& index(std::size_t k) const {
        if (k >= sorted_) order_through(k);
        return order_[k];
    }
    void order_through(std::size_t k) const;
    NameList host_;
    // The entries, the first sorted_ of them in DOS name order: the search
    // that needs one further orders a stretch more (the kernel runs one
    // program at a time, so const calls may do it).
    mutable std::vector<Key> order_;
    mutable std::size_t sorted_ = 0;
};

// A listing kept, with the directory it was read from: while that directory
// keeps its inode and change time, and the change time was settled when the
// names were read on a filesystem whose change times the host kernel stamps
// itself (HostFs::keeps_change_times), the names are still the same and need
// no new read.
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
    HostDir dir;                            // the directory, held open
    std::vector<names::Entry> first;        // ".", ".." or the label, given first
    std::shared_ptr<const Listing> listing; // then its entries that match
    names::Fcb pattern{};
    // The next entry to look at, counting the first ones: the reserved
    // bytes hold only its low 16 bits, and a directory can hold more.
    std::size_t next = 0;
    std::uint64_t last_use = 0;
    std::size_t size() const { return first.size() + (listing ? listing->size() : 0); }
    // Whether entry i is one the search hands out, as far as its name goes.
    bool matches(std::size_t i) const {
        return i < first.size() ||
               names::fcb_match(pattern,
                                names::fcb_form(listing->dos_name(i - first.size()).str()));
    }
};

constexpr std::size_t search_slots = 32;
constexpr std::size_t listings_kept = 4; // directories whose maps are kept

} // namespace pc::dos
