#include "pc/dos/attrib.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pc::dos::attrib {

namespace {

constexpr unsigned char kept = read_only | hidden | system | archive;

std::uint32_t le32(std::string_view v, std::size_t at) {
    std::uint32_t x = 0;
    for (std::size_t i = 0; i < 4; ++i)
        x |= std::uint32_t(static_cast<unsigned char>(v[at + i])) << (8 * i);
    return x;
}

bool unsupported(int e) {
    return e == ENOTSUP || e == EOPNOTSUPP || e == ENOSYS;
}

// What a file or directory has when nothing is stored for it.
unsigned char plain(const HostStat& st) {
    return st.kind == HostStat::Kind::dir ? 0 : archive;
}

} // namespace

std::optional<unsigned char> parse(std::string_view v) {
    if (v.size() >= 3 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        unsigned x = 0;
        std::size_t i = 2;
        for (; i < v.size(); ++i) {
            const char c = v[i];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                break;
            x = x * 16 + unsigned(d);
            if (x > 0xFFFF) return std::nullopt;
        }
        if (i == 2) return std::nullopt;
        return static_cast<unsigned char>(x);
    }
    // Samba's blob: a NUL-terminated hex text (empty from version 4 on),
    // padded to an even length, a 16-bit version, the version again as a
    // 32-bit union level, then the version's fields. Versions 2 and later
    // begin with a 32-bit flags word before the attribute.
    const std::size_t nul = v.find('\0');
    if (nul == std::string_view::npos) return std::nullopt;
    std::size_t at = (nul + 2) & ~std::size_t(1);
    if (at + 2 > v.size()) return std::nullopt;
    const unsigned version =
        static_cast<unsigned char>(v[at]) | static_cast<unsigned char>(v[at + 1]) << 8;
    at = (at + 2 + 3) & ~std::size_t(3);
    at += 4; // the union level
    if (version >= 2 && version <= 5)
        at += 4;
    else if (version != 1)
        return std::nullopt;
    if (at + 4 > v.size()) return std::nullopt;
    return static_cast<unsigned char>(le32(v, at));
}

std::string format(unsigned char attr) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%x", unsigned(attr));
    return buf;
}

namespace {

// Reads of user.DOSATTRIB are kept by inode (Drive::attrib_cache) and
// reused while the inode's change time and size stay as they were; a read
// is kept only when that change time was settled (hostfs.h) before it, on a
// drive whose change times the host kernel stamps itself.
constexpr std::size_t cache_limit = 16384; // inodes kept per drive at least

template <class Path>
std::optional<unsigned char> stored_value(HostFs& fs, Drive& d, const HostStat& st, Path&& path) {
    if (!d.xattrs) {
        const auto it = d.attrib_store.find({st.dev, st.ino});
        if (it == d.attrib_store.end()) return std::nullopt;
        return it->second;
    }
    auto& seen = d.attrib_cache;
    const AttribCache::Key key{st.dev, st.ino};
    if (const auto* it = seen.find(key); it && it->ctime_ns == st.ctime_ns && it->size == st.size)
        return it->stored;
    const std::int64_t now = fs.now_ns(); // before the read: see above
    auto v = fs.get_xattr(path(), xattr_name);
    std::optional<unsigned char> stored;
    if (v)
        stored = parse(*v);
    else if (unsupported(v.error().code)) {
        d.xattrs = false;
        seen.clear();
        return stored_value(fs, d, st, path);
    } else if (v.error().code != ENODATA) {
        return std::nullopt; // unreadable now: nothing learnt
    }
    if (d.stamped && settled(st, now)) {
        if (seen.size() >= std::max(cache_limit, 2 * d.attrib_room)) seen.clear();
        seen.put(key, AttribCache::Seen{st.ctime_ns, st.size, stored});
    } else {
        seen.erase(key);
    }
    return stored;
}

unsigned char combine(std::optional<unsigned char> stored, const HostStat& st) {
    unsigned char a = stored ? static_cast<unsigned char>(*stored & kept) : plain(st);
    if (st.kind == HostStat::Kind::dir)
        a |= directory;
    else {
        a = static_cast<unsigned char>(a & ~read_only);
        if ((st.mode & 0200) == 0) a |= read_only;
    }
    return a;
}

} // namespace

unsigned char get(HostFs& fs, Drive& d, const std::string& path, const HostStat& st) {
    return combine(stored_value(fs, d, st, [&] { return path; }), st);
}

unsigned char get(HostFs& fs, Drive& d, const std::string& dir, const std::string& name,
                  const HostStat& st) {
    return combine(stored_value(fs, d, st, [&] { return dir + "/" + name; }), st);
}

Result<> set(HostFs& fs, Drive& d, const std::string& path, const HostStat& st,
             unsigned char attr) {
    const bool dir = st.kind == HostStat::Kind::dir;
    attr &= kept;
    const bool was_ro = !dir && (st.mode & 0200) == 0;
    const bool ro = !dir && (attr & read_only);
    // A read-only host file may refuse changes to its extended attributes;
    // it gets its write bit back first and loses it again last.
    if (was_ro && !(fs.chmod(path, st.mode | 0200))) return DosError::access_denied;
    unsigned mode = st.mode | (was_ro ? 0200u : 0u);

    const bool needs_store = dir ? attr != 0 : (attr & (hidden | system)) || !(attr & archive);
    bool stored = false;
    if (d.xattrs) {
        const unsigned char value = static_cast<unsigned char>(attr | (dir ? directory : 0));
        auto r = needs_store ? fs.set_xattr(path, xattr_name, format(value))
                             : fs.remove_xattr(path, xattr_name);
        if (r || (!needs_store && r.error().code == ENODATA))
            stored = true;
        else if (unsupported(r.error().code))
            d.xattrs = false;
        else {
            if (was_ro) (void)fs.chmod(path, st.mode);
            return DosError::access_denied;
        }
    }
    d.attrib_cache.erase({st.dev, st.ino});
    if (!stored) {
        if (needs_store)
            d.attrib_store[{st.dev, st.ino}] = attr;
        else
            d.attrib_store.erase({st.dev, st.ino});
    }
    // The file may have got its write bit for the store above: compare with
    // the mode it has now, so a file that stays read-only loses it again.
    const unsigned now = mode;
    if (ro) mode &= ~0222u;
    if (mode != now) {
        if (!fs.chmod(path, mode)) return DosError::access_denied;
    }
    return {};
}

void forget(Drive& d, const HostStat& st) {
    d.attrib_store.erase({st.dev, st.ino});
    d.attrib_cache.erase({st.dev, st.ino});
}

} // namespace pc::dos::attrib

namespace pc::dos {

std::size_t AttribCache::home(const Key& k) const {
    return std::size_t((k.ino * 0x9E3779B97F4A7C15u ^ k.dev * 0xC2B2AE3D27D4EB4Fu) >> shift_);
}

std::size_t AttribCache::slot_of(const Key& k) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(k);
    while (slots_[i].full && !(slots_[i].key == k))
        i = (i + 1) & mask;
    return i;
}

const AttribCache::Seen* AttribCache::find(const Key& k) const {
    if (slots_.empty()) return nullptr;
    const Slot& s = slots_[slot_of(k)];
    return s.full ? &s.seen : nullptr;
}

void AttribCache::put(const Key& k, const Seen& seen) {
    // At most half full, so that scans stay short.
    if ((used_ + 1) * 2 > slots_.size()) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
        shift_ = 64 - std::countr_zero(slots_.size());
        used_ = 0;
        for (const Slot& s : old)
            if (s.full) put(s.key, s.seen);
    }
    Slot& s = slots_[slot_of(k)];
    if (!s.full) ++used_;
    s = {k, seen, true};
}

void AttribCache::erase(const Key& k) {
    if (slots_.empty()) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = slot_of(k);
    if (!slots_[hole].full) return;
    slots_[hole].full = false;
    --used_;
    // Entries after the hole whose scan passes it move back into it, so that
    // every entry stays reachable from its home without gaps.
    for (std::size_t j = (hole + 1) & mask; slots_[j].full; j = (j + 1) & mask) {
        const std::size_t h = home(slots_[j].key);
        if (((hole - h) & mask) <= ((j - h) & mask)) {
            slots_[hole] = slots_[j];
            slots_[j].full = false;
            hole = j;
        }
    }
}

void AttribCache::clear() {
    for (Slot& s : slots_)
        s.full = false;
    used_ = 0;
}

} // namespace pc::dos
