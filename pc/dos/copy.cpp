#include "pc/dos/copy.h"

#include "pc/dos/attrib.h"

#include <vector>

namespace pc::dos {

namespace {

constexpr std::size_t block = 32 * 1024;

// The directory part of a DOS path, with its separator ("C:\WORK\", "C:").
std::string_view dir_of(std::string_view p) {
    const std::size_t cut = p.find_last_of("\\/");
    if (cut != std::string_view::npos) return p.substr(0, cut + 1);
    return p.size() >= 2 && p[1] == ':' ? p.substr(0, 2) : std::string_view();
}

int drive_of(const Dos& dos, std::string_view p) {
    if (p.size() >= 2 && p[1] == ':') {
        const char c = p[0];
        return (c >= 'a' ? c - 'a' : c - 'A');
    }
    return dos.current_drive();
}

// Closes what is open and removes the partial copy; the first error wins.
struct Attempt {
    Dos& dos;
    int src = -1, dst = -1;
    std::string temp{};
    ~Attempt() {
        if (src >= 0) (void)dos.close(u16(src));
        if (dst >= 0) (void)dos.close(u16(dst));
        if (!temp.empty()) (void)dos.remove(temp);
    }
};

} // namespace

Result<> copy_file(Dos& dos, std::string_view from, std::string_view to, CopyOptions o) {
    auto same = dos.same_file(from, to);
    if (same && *same) return DosError::access_denied; // a file cannot be copied onto itself
    auto attr = dos.get_attrib(from);
    if (!attr) return attr.error();
    if (*attr & attrib::directory) return DosError::access_denied;
    const bool exists = bool(dos.get_attrib(to));
    if (exists && !o.replace) return DosError::access_denied;

    Attempt a{dos};
    auto src = dos.open(from, 0);
    if (!src) return src.error();
    a.src = *src;
    auto stamp = dos.get_stamp(*src);
    if (!stamp) return stamp.error();

    // A temporary name beside the target that no file has yet.
    const std::string dir(dir_of(to));
    for (int n = 0;; ++n) {
        if (n == 100) return DosError::access_denied;
        std::string t = dir + "~MIR" + std::to_string(1000 + n) + ".$$$";
        auto h = dos.create_new(t, 0);
        if (h) {
            a.dst = *h;
            a.temp = std::move(t);
            break;
        }
        if (h.error() != DosError::file_exists) return h.error();
    }

    std::vector<u8> buf(block);
    std::uint64_t total = 0;
    for (;;) {
        auto n = dos.read(*src, buf);
        if (!n) return n.error();
        if (*n == 0) break;
        auto w = dos.write(u16(a.dst), std::span<const u8>(buf.data(), *n));
        if (!w) return w.error();
        if (*w < *n) return DosError::disk_full;
        total += *n;
    }
    if (auto s = dos.set_stamp(u16(a.dst), *stamp); !s) return s.error();
    auto c = dos.close(u16(a.dst));
    a.dst = -1;
    if (!c) return c.error();
    auto src_size = dos.seek(*src, 0, 2);
    if (!src_size) return src_size.error();
    if (*src_size != total) return DosError::read_fault; // the source changed meanwhile

    if (exists) {
        if (auto r = dos.remove(to); !r) return r.error();
    }
    if (auto r = dos.rename(a.temp, to); !r) return r.error();
    a.temp.clear();
    (void)dos.set_attrib(to, u8(*attr & ~attrib::directory));
    return {};
}

Result<> move_file(Dos& dos, std::string_view from, std::string_view to, CopyOptions o) {
    if (drive_of(dos, from) != drive_of(dos, to)) {
        if (auto r = copy_file(dos, from, to, o); !r) return r;
        return dos.remove(from);
    }
    auto same = dos.same_file(from, to);
    if (!o.replace || (same && *same) || !dos.get_attrib(to)) return dos.rename(from, to);
    // Replacing within a drive: the old target steps aside under a temporary
    // name and is removed only once the source has its name.
    if (dos.get_attrib(to).value() & attrib::read_only) return DosError::access_denied;
    const std::string dir(dir_of(to));
    std::string aside;
    for (int n = 0; aside.empty(); ++n) {
        if (n == 100) return DosError::access_denied;
        std::string t = dir + "~MIR" + std::to_string(1000 + n) + ".$$$";
        if (dos.get_attrib(t)) continue;
        if (auto r = dos.rename(to, t); !r) return r.error();
        aside = std::move(t);
    }
    if (auto r = dos.rename(from, to); !r) {
        (void)dos.rename(aside, to);
        return r;
    }
    return dos.remove(aside);
}

} // namespace pc::dos
