// Drives: the mount table (which host directory is which DOS drive) and the
// state of each drive, which tests and removable media change: ready, not
// ready, write-protected, ready again after some tries, full.
#pragma once
#include "pc/dev/hostfs.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pc::dos {

struct Mount {
    char letter = 'C';
    std::string host_dir;   // the drive's root
    std::string cwd = "\\"; // its current directory at start, a DOS path
    bool read_only = false; // like a CD-ROM: writes are refused (access denied)
    std::string label{};    // volume label, at most 11 characters
    bool network = false;   // shows as a redirected drive (flags bit 15)
    // Fixed sizes reported as free space instead of the host filesystem's.
    std::optional<std::uint64_t> total_bytes{}, free_bytes{};
};

enum class DriveState {
    ready,
    not_ready,       // an empty floppy drive, an open door
    write_protected, // writes raise the critical error "write-protect"
};

struct DosVersion {
    int major = 5, minor = 0; // 3.30 is {3, 30}
};

struct DosSettings {
    std::vector<Mount> mounts;
    DosVersion version;
    char current = 'C';
    int lastdrive = 0;          // drive letters DOS provides; 0: E or the last mounted one
    std::shared_ptr<HostFs> fs; // null: the host's own filesystem
};

// The user.DOSATTRIB values already read, by device and inode, with the
// change time and size the object had then: any change of the extended
// attribute, the mode or the data moves the change time, so an entry whose
// time and size still agree needs no reading again.
// The attribute reads kept by inode (see attrib.cpp). Open addressing with
// linear probing in a table of a power of two: a look-up on every found file
// is a multiply and a short scan, with no division and no node to follow.
class AttribCache {
  public:
    struct Key {
        std::uint64_t dev, ino;
        bool operator==(const Key&) const = default;
    };
    struct Seen {
        std::int64_t ctime_ns;
        std::uint64_t size;
        std::optional<unsigned char> stored; // the parsed value; none: no attribute
    };
    const Seen* find(const Key& k) const;
    void put(const Key& k, const Seen& s);
    void erase(const Key& k);
    void clear();
    std::size_t size() const { return used_; }

  private:
    struct Slot {
        Key key{};
        Seen seen{};
        bool full = false;
    };
    std::size_t home(const Key& k) const;
    std::size_t slot_of(const Key& k) const; // where k is or would go
    std::vector<Slot> slots_;                // empty, or a power of two long
    std::size_t used_ = 0;
    int shift_ = 64;
};

// One mounted drive as the kernel keeps it.
struct Drive {
    Mount mount;
    std::string root;             // the host root's real path
    std::vector<std::string> cwd; // current directory, DOS name components
    DriveState state = DriveState::ready;
    int tries = 0;                      // not ready: this many more accesses fail, then ready
    std::optional<std::uint64_t> quota; // bytes that may still be added
    bool xattrs = true;                 // false once the host said it has none
    // Whether the host kernel stamps the change times of the root's
    // filesystem itself (HostFs::keeps_change_times): only then are the
    // attributes read kept while a file's change time stands.
    bool stamped = false;
    // Attributes kept for the host files (by device and inode) where the
    // filesystem has no extended attributes.
    std::map<std::pair<std::uint64_t, std::uint64_t>, unsigned char> attrib_store;
    AttribCache attrib_cache; // see attrib.cpp
    // The entries of the directories the kernel has listings of: the cache
    // keeps at least this many, so a large directory in use stays in it.
    std::size_t attrib_room = 0;
};

// Free space in DOS's terms: 512-byte sectors in clusters of at most 64
// sectors (32 KiB), at most 65,535 clusters, so at most about 2 GB, the
// limit 16-bit programs were written for. A present drive is never 0.
struct Geometry {
    std::uint16_t sectors_per_cluster, bytes_per_sector, total_clusters, free_clusters;
};
Geometry geometry(std::uint64_t total_bytes, std::uint64_t free_bytes);

} // namespace pc::dos
