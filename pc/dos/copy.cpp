#include "pc/dos/copy.h"

#include "pc/dos/attrib.h"

#include <vector>

namespace pc::dos {

namespace {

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

// Closes what is open and removes the partial copy. The critical-error
// handler is not asked again while it does (an abort answer may be what
// brought it here).
struct Attempt {
    Dos& dos;
    int src = -1, dst = -1;
    std::string temp{};
    ~Attempt() {
        CriticalHandler h = dos.set_critical_handler({});
        if (src >= 0) (void)dos.close(u16(src));
        if (dst >= 0) (void)dos.close(u16(dst));
        if (!temp.empty()) (void)dos.remove(temp);
        dos.set_critical_handler(std::move(h));
    }
};

// The blocks of `src` to `dst`; the bytes read in all.
Result<std::uint64_t> blocks(Dos& dos, u16 src, u16 dst, const CopyOptions& o) {
    std::vector<u8> buf(o.block ? o.block : 1);
    std::uint64_t total = 0;
    for (;;) {
        auto n = dos.read(src, buf);
        if (!n) return n.error();
        if (o.progress) o.progress(*n);
        if (*n == 0) break;
        auto w = dos.write(dst, std::span<const u8>(buf.data(), *n));
        if (!w) return w.error();
        if (*w < *n) {
            auto info = dos.device_info(dst);
            return info && (*info & 0x80) ? DosError::write_fault : DosError::disk_full;
        }
        total += *n;
        if (*n < buf.size()) break; // the end of the file
    }
    return total;
}

// To a character device: the bytes go straight there.
Result<> copy_to_device(Dos& dos, std::string_view from, std::string_view to,
                        const CopyOptions& o) {
    Attempt a{dos};
    auto src = dos.open(from, 0);
    if (!src) return src.error();
    a.src = *src;
    auto dst = dos.open(to, 1);
    if (!dst) return dst.error();
    a.dst = *dst;
    auto n = blocks(dos, *src, *dst, o);
    if (!n) return n.error();
    return {};
}

} // namespace

Result<> copy_file(Dos& dos, std::string_view from, std::string_view to, CopyOptions o) {
    auto same = dos.same_file(from, to);
    if (!same) return same.error();
    if (*same) return DosError::access_denied; // a file cannot be copied onto itself
    auto attr = dos.get_attrib(from);
    if (!attr) return attr.error();
    if (*attr & attrib::directory) return DosError::access_denied;
    if (dos.is_device(to)) return copy_to_device(dos, from, to, o);
    auto old = dos.get_attrib(to);
    if (!old && old.error() != DosError::file_not_found) return old.error();
    const bool exists = bool(old);
    if (exists && (!o.replace || (*old & (attrib::read_only | attrib::directory))))
        return DosError::access_denied;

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

    auto total = blocks(dos, *src, u16(a.dst), o);
    if (!total) return total.error();
    auto written = dos.seek(u16(a.dst), 0, 2);
    if (!written) return written.error();
    if (*written != *total) return DosError::write_fault;
    if (auto s = dos.set_stamp(u16(a.dst), o.stamp.value_or(*stamp)); !s) return s.error();
    auto c = dos.close(u16(a.dst));
    a.dst = -1;
    if (!c) return c.error();
    auto src_size = dos.seek(*src, 0, 2);
    if (!src_size) return src_size.error();
    if (*src_size != *total) return DosError::read_fault; // the source changed meanwhile

    if (auto r = exists ? dos.replace(a.temp, to) : dos.rename(a.temp, to); !r) return r.error();
    a.temp.clear();
    (void)dos.set_attrib(to, u8(o.attrib.value_or(*attr) & ~attrib::directory));
    return {};
}

Result<> move_file(Dos& dos, std::string_view from, std::string_view to, CopyOptions o) {
    auto same = dos.same_file(from, to);
    if (!same) return same.error();
    if (*same) return DosError::access_denied; // a file is never moved onto itself
    if (drive_of(dos, from) != drive_of(dos, to)) {
        if (auto r = copy_file(dos, from, to, o); !r) return r;
        return dos.remove(from);
    }
    auto r = o.replace && dos.get_attrib(to) ? dos.replace(from, to) : dos.rename(from, to);
    // One drive over two host filesystems (a link to a folder elsewhere):
    // the data must move after all.
    if (!r && r.error() == DosError::not_same_device) {
        if (auto c = copy_file(dos, from, to, o); !c) return c;
        return dos.remove(from);
    }
    return r;
}

} // namespace pc::dos
