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

// ~MIRnnnn.$$$ as the host spells it.
bool is_work_name(std::string_view h) {
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    if (h.size() != 12 || h.substr(8) != ".$$$") return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (up(h[i]) != "~MIR"[i]) return false;
    for (std::size_t i = 4; i < 8; ++i)
        if (h[i] < '0' || h[i] > '9') return false;
    return true;
}

std::string work_name(const std::string& dir, int n) {
    return dir + "~MIR" + std::to_string(1000 + n) + ".$$$";
}

// The file the copy is written into, in the target's directory. Unnamed
// where the host can make one, so that a run killed midway leaves nothing;
// else under a work name, held while it is written, so that the next
// copy into that directory (of this run or another) removes it when it
// was left by a killed run and leaves it while its copy runs.
Result<> make_work_file(Dos& dos, std::string_view to, Attempt& a) {
    dos.sweep_work_files(to, is_work_name);
    if (auto h = dos.create_unnamed(to)) {
        a.dst = *h;
        (void)dos.hold(*h); // for the moment it has a work name (name_work_file)
        return {};
    } else if (h.error() != DosError::invalid_function) {
        return h.error();
    }
    const std::string dir(dir_of(to));
    for (int n = 0; n < 100; ++n) {
        std::string t = work_name(dir, n);
        auto h = dos.create_new(t, 0);
        if (!h) {
            if (h.error() != DosError::file_exists) return h.error();
            continue;
        }
        // Not held only where the host has no holds, and then never swept.
        if (auto held = dos.hold(*h); !held && held.error() == DosError::file_not_found) {
            (void)dos.close(*h); // swept by another run: the name is no longer this file's
            continue;
        }
        a.dst = *h;
        a.temp = std::move(t);
        return {};
    }
    return DosError::access_denied;
}

// The whole unnamed copy gets a work name (a link cannot replace a file,
// and the rename into place is what keeps the old target whole).
Result<> name_work_file(Dos& dos, std::string_view to, Attempt& a) {
    if (!a.temp.empty()) return {};
    const std::string dir(dir_of(to));
    for (int n = 0; n < 100; ++n) {
        std::string t = work_name(dir, n);
        auto r = dos.name_file(u16(a.dst), t);
        if (r) {
            a.temp = std::move(t);
            return {};
        }
        if (r.error() != DosError::file_exists) return r.error();
    }
    return DosError::access_denied;
}

// Steps the host kernel copies in one call: a call per 20,480-byte step
// costs nearly twice what one call for the whole file does, 64 steps a
// call come within a few percent of it.
constexpr std::size_t kernel_steps = 64;

// The blocks of `src` to `dst`; the bytes read in all. The host kernel
// copies while it can, many steps a call, and each whole step is told as
// if read alone; after a call that falls short (the end of the file, or an
// error) the rest goes by read and write from the last whole step, which
// meets the end of the file or the error just as a copy by read and write
// does, with the same steps told.
Result<std::uint64_t> blocks(Dos& dos, u16 src, u16 dst, const CopyOptions& o) {
    const std::size_t step = o.block ? o.block : 1;
    std::uint64_t total = 0;
    for (;;) {
        const auto k = dos.copy_range(src, dst, step * kernel_steps);
        if (!k) break;
        const std::size_t whole = *k / step;
        if (o.progress)
            for (std::size_t i = 0; i < whole; ++i)
                o.progress(step);
        total += whole * step;
        if (*k == step * kernel_steps) continue;
        if (const std::size_t part = *k - whole * step) {
            const auto back = -std::int32_t(part);
            if (auto r = dos.seek(src, back, 1); !r) return r.error();
            if (auto r = dos.seek(dst, back, 1); !r) return r.error();
        }
        break;
    }
    std::vector<u8> buf(step);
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

    if (auto w = make_work_file(dos, to, a); !w) return w.error();

    auto total = blocks(dos, *src, u16(a.dst), o);
    if (!total) return total.error();
    auto written = dos.seek(u16(a.dst), 0, 2);
    if (!written) return written.error();
    if (*written != *total) return DosError::write_fault;
    if (auto s = dos.set_stamp(u16(a.dst), o.stamp.value_or(*stamp)); !s) return s.error();
    if (auto n = name_work_file(dos, to, a); !n) return n.error();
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
