// Files by handle: open, create, read, write, seek, close, time stamps,
// duplicates, and the character devices.
#include "pc/dev/printer.h"
#include "pc/dos/attrib.h"
#include "pc/dos/dos.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>

namespace pc::dos {

namespace {
// The `how` of open_file. Besides the host flags it decides which checks apply: only open_existing
// looks at the access value, and a missing directory is told apart from a missing file only for an
// open.
enum { open_existing = 0, create_always = 1, create_new_only = 2 };
constexpr std::uint64_t max_size = 0xFFFFFFFFu; // DOS sizes are 32 bits

// Without a dot, find gives npos and the whole name comes back.
std::string_view base_name(std::string_view dos) {
    return dos.substr(0, dos.find('.'));
}
} // namespace

// Expects one canonical, upper-case component, since the comparisons are exact. The extension does
// not count, so "NUL.TXT" is the null device just as "NUL" is. The three LPT names and PRN share
// one printer.
Device device_named(std::string_view dos) {
    const std::string_view b = base_name(dos);
    if (b == "CON") return Device::con;
    if (b == "NUL") return Device::nul;
    if (b == "PRN" || b == "LPT1" || b == "LPT2" || b == "LPT3") return Device::prn;
    if (b == "AUX" || b == "COM1" || b == "COM2" || b == "COM3" || b == "COM4") return Device::aux;
    if (b == "CLOCK$") return Device::clock;
    return Device::none;
}

// Takes over f.fd: it ends up in the system file table or is closed here, so callers must not
// close it after a failure. Two tables are searched separately: sft_ is shared by the processes,
// while jft belongs to the current one and maps a handle to an sft_ slot. Handle 5 may thus stand
// for slot 3. The lowest free handle is given out.
Result<u16> Dos::new_handle(OpenFile f) {
    std::size_t slot = 0;
    while (slot < sft_.size() && sft_[slot].refs > 0)
        ++slot;
    u16 h = 0;
    while (h < proc().jft.size() && proc().jft[h] != Process::closed)
        ++h;
    if (slot == sft_.size() || h == proc().jft.size()) {
        if (f.fd >= 0) (void)fs_->close(f.fd);
        return DosError::too_many_open_files;
    }
    // A slot with refs 0 counts as free, so the count is set before the entry goes in.
    f.refs = 1;
    sft_[slot] = std::move(f);
    proc().jft[h] = u8(slot);
    return h;
}

// The way from a handle to its table entry for the calls below. The pointer goes into sft_, so
// after the last release of the slot it shows an empty entry. Access is 0 read, 1 write, 2 both;
// the default need of 3 skips both access checks, as for seek, close or the stamps.
Result<OpenFile*> Dos::file(u16 h, u8 need) {
    if (h >= proc().jft.size() || proc().jft[h] == Process::closed) return DosError::invalid_handle;
    OpenFile& f = sft_[proc().jft[h]];
    // need: 1 reading, 2 writing, 3 either.
    if (need == 1 && f.access == 1) return DosError::access_denied;
    if (need == 2 && f.access == 0) return DosError::access_denied;
    return &f;
}

Result<u16> Dos::open_file(std::string_view path, u8 access, u8 attr, int how) {
    auto p = parse(path);
    if (!p) return p.error();
    // Comes before the device test, so a bad access value is refused for CON or NUL too. The
    // creating calls pass 2 themselves.
    if (how == open_existing && access > 2) return DosError::invalid_access;
    if (!p->parts.empty()) {
        // Devices are recognised by the last component alone and before the drive is checked, so a
        // path such as C:\WORK\NUL opens the device even when the drive is not ready.
        if (const Device dv = device_named(p->parts.back()); dv != Device::none)
            return new_handle(OpenFile{0, dv, -1, -1, how == open_existing ? access : u8(2)});
    }
    // A plain read needs only a ready drive; opening for writing or creating must also pass the
    // write checks. Either way this precedes locate, so the drive's state is reported before the
    // host is searched.
    if (how != open_existing || access != 0) {
        if (auto w = writable(p->drive); !w) return w.error();
    } else if (auto r = ready(p->drive, false, critical::area_directory); !r) {
        return r.error();
    }
    // For a create the absence of the file is no error, so a file_not_found from locate is passed
    // on as path_not_found.
    auto L = locate(*p);
    if (!L)
        return L.error() == DosError::file_not_found && how != open_existing
                   ? DosError::path_not_found
                   : L.error();
    // No components means the root directory itself, which cannot be opened as a file.
    if (p->parts.empty()) return DosError::access_denied;
    Drive& d = *L->drive;
    OpenFile f;
    f.drive = p->drive;
    f.host = L->path;
    const int quiet = O_NOFOLLOW | O_NONBLOCK; // never a link swapped in, never a FIFO's wait
    if (how == open_existing) {
        if (!L->exists) return DosError::file_not_found;
        if (L->st.kind != HostStat::Kind::file) return DosError::access_denied;
        // The DOS read-only attribute matters only when writing is asked for; reading such a file
        // goes through.
        if (access != 0 && (attrib::get(*fs_, d, L->path, L->st) & attrib::read_only))
            return DosError::access_denied;
        const int flags = access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR;
        auto fd = fs_->open(L->path, flags | quiet, 0);
        if (!fd) return from_errno(fd.error().code, DosError::access_denied);
        f.fd = *fd;
        f.access = access;
    } else {
        if (attr & (attrib::label | attrib::directory)) return DosError::access_denied;
        int flags = O_RDWR | quiet;
        if (L->exists) {
            if (how == create_new_only) return DosError::file_exists;
            if (L->st.kind != HostStat::Kind::file) return DosError::access_denied;
            if (attrib::get(*fs_, d, L->path, L->st) & attrib::read_only)
                return DosError::access_denied;
            // An existing file is emptied in place and so stays the same host file. For a new one
            // O_EXCL makes the open fail if the name has appeared since locate looked.
            flags |= O_TRUNC;
        } else {
            flags |= O_CREAT | O_EXCL;
        }
        auto fd = fs_->open(L->path, flags, 0666);
        if (!fd) return from_errno(fd.error().code, DosError::access_denied);
        f.fd = *fd;
        f.access = 2;
        f.dirty = true; // a new or emptied file takes the clock's time
        auto st = fs_->fstat(f.fd);
        // Failing to store the attributes does not fail the create. A file created read-only can
        // still be written through this handle, because file() checks the handle's access and not
        // the attribute.
        if (st) (void)attrib::set(*fs_, d, L->path, *st, u8(attr | attrib::archive));
    }
    // The kind is checked again on the descriptor, since the name may have come to stand for
    // something else between locate and the open. O_NONBLOCK lets the open of a FIFO return, so
    // that it can be turned away here.
    auto st = fs_->fstat(f.fd);
    if (!st || st->kind != HostStat::Kind::file) {
        (void)fs_->close(f.fd);
        return DosError::access_denied;
    }
    return new_handle(std::move(f));
}

Result<u16> Dos::open(std::string_view path, u8 access) {
    return open_file(path, access, 0, open_existing);
}
Result<u16> Dos::create(std::string_view path, u8 attr) {
    return open_file(path, 2, attr, create_always);
}
Result<u16> Dos::create_new(std::string_view path, u8 attr) {
    return open_file(path, 2, attr, create_new_only);
}

Result<std::size_t> Dos::read(u16 h, std::span<u8> buf) {
    auto f = file(h, 1);
    if (!f) return f.error();
    OpenFile& o = **f;
    switch (o.dev) {
    case Device::con: {
        // Cooked console input: a line with echo, ended by Enter (CR LF).
        std::size_t n = 0;
        // Backspace takes back the last byte and is never stored; at the start of the line it does
        // nothing. Typing A, B, backspace, C, Enter into a 10-byte buffer gives "AC" CR LF, so 4
        // bytes. A full buffer ends the read without Enter, and if CR takes the last byte the LF
        // is echoed but not stored.
        while (n < buf.size()) {
            const u8 c = devs_.con_in ? devs_.con_in() : u8('\r');
            if (c == '\b') {
                if (n > 0) {
                    --n;
                    for (u8 e : {u8('\b'), u8(' '), u8('\b')})
                        if (devs_.con_out) devs_.con_out(e);
                }
                continue;
            }
            if (devs_.con_out) devs_.con_out(c);
            buf[n++] = c;
            if (c == '\r') {
                if (devs_.con_out) devs_.con_out('\n');
                if (n < buf.size()) buf[n++] = '\n';
                break;
            }
        }
        return n;
    }
    case Device::nul:
    case Device::prn:
    case Device::aux:
    case Device::clock:
        return std::size_t(0);
    case Device::none:
        break;
    }
    if (auto r = ready(o.drive, false, critical::area_data); !r) return r.error();
    // The position is kept in the table entry and passed with each transfer, so handles made by
    // dup share it and the host descriptor's own offset plays no part.
    auto n = fs_->read_at(o.fd, buf.data(), buf.size(), o.pos);
    if (!n) return from_errno(n.error().code, DosError::read_fault);
    o.pos += *n;
    return *n;
}

Result<std::size_t> Dos::write(u16 h, std::span<const u8> buf) {
    auto f = file(h, 2);
    if (!f) return f.error();
    OpenFile& o = **f;
    switch (o.dev) {
    case Device::con:
        if (devs_.con_out)
            for (u8 c : buf)
                devs_.con_out(c);
        return buf.size();
    case Device::prn:
        // A printer time-out ends the write with the count of bytes printed before it, which the
        // caller sees as a short write.
        if (devs_.printer)
            for (std::size_t i = 0; i < buf.size(); ++i)
                if (devs_.printer->print(buf[i]) & Printer::time_out) return i;
        return buf.size();
    case Device::nul:
    case Device::aux:
    case Device::clock:
        return buf.size();
    case Device::none:
        break;
    }
    // Devices have returned by now; only a file's entry has a drive number that may index drives_.
    Drive& d = *drives_[std::size_t(o.drive)];
    if (d.mount.read_only) return DosError::access_denied;
    if (auto r = ready(o.drive, true, critical::area_data); !r) return r.error();
    // A drive with a quota takes only as many new bytes as it has left; it
    // alone needs the file's size, so other drives write without asking.
    std::uint64_t size = 0;
    if (d.quota) {
        auto st = fs_->fstat(o.fd);
        if (!st) return from_errno(st.error().code, DosError::write_fault);
        size = st->size;
    }
    // Cuts the count so that the file cannot pass the 32-bit size: at position 0xFFFFFFFA a write
    // of 10 bytes becomes 5. The inner min keeps the unsigned subtraction from wrapping.
    std::size_t n =
        std::size_t(std::min<std::uint64_t>(buf.size(), max_size - std::min(o.pos, max_size)));
    if (d.quota) {
        // The quota counts growth, including a gap left by seeking past the end. With size 1000,
        // quota 500 and position 1200, the limit is 1500 and a write of 512 bytes is cut to 300.
        // That write ends at 1500, so the whole 500 is charged below.
        const std::uint64_t limit = size + *d.quota;
        n = o.pos >= limit ? 0 : std::size_t(std::min<std::uint64_t>(n, limit - o.pos));
    }
    // Overrides a stamp set earlier with set_stamp: at close, dirty wins and the file gets the
    // clock's time.
    o.dirty = true;
    if (buf.empty()) {
        // A write of nothing sets the file's size to the position.
        if (d.quota && o.pos > size + *d.quota) return DosError::disk_full;
        if (auto r = fs_->truncate(o.fd, o.pos); !r)
            return from_errno(r.error().code, DosError::write_fault);
        if (d.quota && o.pos > size) *d.quota -= o.pos - size;
        return std::size_t(0);
    }
    if (n == 0) return std::size_t(0);
    auto w = fs_->write_at(o.fd, buf.data(), n, o.pos);
    if (!w) {
        const int e = w.error().code;
        if (e == ENOSPC || e == EDQUOT || e == EFBIG)
            return std::size_t(0); // full: nothing written
        return from_errno(e, DosError::write_fault);
    }
    // Only bytes beyond the old size are charged, so overwriting costs nothing; the min keeps the
    // unsigned quota from wrapping below zero.
    if (d.quota && o.pos + *w > size) *d.quota -= std::min(*d.quota, o.pos + *w - size);
    o.pos += *w;
    return *w;
}

// Computes in 64 bits, so base plus offset cannot overflow before the range check. With whence 2,
// offset -10 in a 100-byte file gives 90. A position past the end is accepted and leaves the
// file's size alone until something is written. On an error the old position stands.
Result<std::uint32_t> Dos::seek(u16 h, std::int32_t offset, u8 whence) {
    auto f = file(h);
    if (!f) return f.error();
    OpenFile& o = **f;
    if (o.dev != Device::none) return std::uint32_t(0);
    std::int64_t base;
    switch (whence) {
    case 0:
        base = 0;
        break;
    case 1:
        base = std::int64_t(o.pos);
        break;
    case 2: {
        auto st = fs_->fstat(o.fd);
        if (!st) return from_errno(st.error().code, DosError::seek_error);
        base = std::int64_t(st->size);
        break;
    }
    default:
        return DosError::invalid_function;
    }
    const std::int64_t pos = base + offset;
    if (pos < 0 || pos > std::int64_t(max_size)) return DosError::seek_error;
    o.pos = std::uint64_t(pos);
    return std::uint32_t(pos);
}

// A closed file that was written takes the clock's time as its stamp, or
// the stamp the program set after its last write; a modified file gets
// its archive bit.
Result<> Dos::flush_stamp(OpenFile& o) {
    // A file neither written nor stamped keeps its host time.
    if (!o.dirty && !o.stamp) return {};
    const Stamp s = o.dirty || !o.stamp ? stamp_from_clock(clock_.now()) : *o.stamp;
    // Works on the descriptor, so it must run before the descriptor is closed, and it does not
    // need the file to have a name.
    if (auto r = fs_->set_mtime(o.fd, host_from_stamp(s)); !r)
        return from_errno(r.error().code, DosError::access_denied);
    if (o.dirty && !o.host.empty()) { // an unnamed file gets its attributes with its name
        Drive& d = *drives_[std::size_t(o.drive)];
        if (auto st = fs_->fstat(o.fd)) {
            const u8 a = attrib::get(*fs_, d, o.host, *st);
            if (!(a & attrib::archive))
                (void)attrib::set(*fs_, d, o.host, *st, u8(a | attrib::archive));
        }
    }
    return {};
}

// Gives up one reference only. It does not close the host descriptor: whoever drops the last
// reference must have done that first, because the reset entry no longer knows it. The reset also
// makes the slot free for new_handle.
void Dos::release(OpenFile& o) {
    if (--o.refs > 0) return;
    o = OpenFile{};
}

Result<> Dos::close(u16 h) {
    auto f = file(h);
    if (!f) return f.error();
    OpenFile& o = **f;
    // The handle is given up first, so it is free again whatever error follows.
    proc().jft[h] = Process::closed;
    // While another handle shares the entry, the stamp and the host close wait for the last one.
    if (o.refs > 1 || o.dev != Device::none) {
        release(o);
        return {};
    }
    // The descriptor is closed and the slot released even if stamping fails, so nothing leaks; of
    // two errors the stamp's is the one returned.
    Result<> r = flush_stamp(o);
    auto c = fs_->close(o.fd);
    release(o);
    if (!r) return r;
    if (!c) return from_errno(c.error().code, DosError::write_fault);
    return {};
}

Result<Stamp> Dos::get_stamp(u16 h) {
    auto f = file(h);
    if (!f) return f.error();
    OpenFile& o = **f;
    if (o.dev != Device::none) return stamp_from_clock(clock_.now());
    if (o.stamp && !o.dirty) return *o.stamp;
    // A written file has no final stamp until it is closed, so the answer is the clock's present
    // time and moves on between calls.
    if (o.dirty) return stamp_from_clock(clock_.now());
    auto st = fs_->fstat(o.fd);
    if (!st) return from_errno(st.error().code, DosError::access_denied);
    return stamps_(st->mtime);
}

// The stamp reaches the host at once (so a failure is reported here) and
// again when the file is closed.
Result<> Dos::set_stamp(u16 h, Stamp s) {
    auto f = file(h);
    if (!f) return f.error();
    OpenFile& o = **f;
    if (o.dev != Device::none) return {};
    if (drives_[std::size_t(o.drive)]->mount.read_only) return DosError::access_denied;
    if (auto r = ready(o.drive, true, critical::area_directory); !r) return r.error();
    if (auto r = fs_->set_mtime(o.fd, host_from_stamp(s)); !r)
        return from_errno(r.error().code, DosError::access_denied);
    // With dirty cleared, flush_stamp applies this stamp again at close; a later write sets dirty
    // and the stamp is dropped.
    o.stamp = s;
    o.dirty = false;
    return {};
}

Result<u16> Dos::dup(u16 h) {
    auto f = file(h);
    if (!f) return f.error();
    u16 to = 0;
    while (to < proc().jft.size() && proc().jft[to] != Process::closed)
        ++to;
    if (to == proc().jft.size()) return DosError::too_many_open_files;
    // Both handles now name the same slot, so they share position, access and stamp: a seek
    // through one moves the other.
    proc().jft[to] = proc().jft[h];
    ++(*f)->refs;
    return to;
}

Result<> Dos::dup2(u16 h, u16 to) {
    auto f = file(h);
    if (!f) return f.error();
    if (to >= proc().jft.size()) return DosError::invalid_handle;
    // Must come before the close below, which would otherwise close the very file to be
    // duplicated.
    if (to == h) return {};
    // If `to` already shares the slot of h, the count is at least 2, so this close only lowers it
    // (2 to 1) and the entry stays valid for the increment below (back to 2).
    if (proc().jft[to] != Process::closed) (void)close(to);
    proc().jft[to] = proc().jft[h];
    ++(*f)->refs;
    return {};
}

// Bit 0x40 is set for devices as "not at end of file" and for files as "not written". CON gives
// 0xD3; an unwritten file on C (drive 2) gives 0x42, and 0x02 once written.
Result<u16> Dos::device_info(u16 h) {
    auto f = file(h);
    if (!f) return f.error();
    const OpenFile& o = **f;
    // IOCTL 00h device word.
    constexpr u16 console_in = 0x01, console_out = 0x02, null = 0x04, fast_output = 0x10,
                  not_eof = 0x40, is_device = 0x80, not_written = 0x40;
    switch (o.dev) {
    case Device::con:
        return u16(is_device | not_eof | fast_output | console_out | console_in);
    case Device::nul:
        return u16(is_device | not_eof | null);
    case Device::prn:
    case Device::aux:
    case Device::clock:
        return u16(is_device | not_eof);
    case Device::none:
        break;
    }
    return u16(o.drive | (o.dirty ? 0 : not_written));
}

// The unnamed file takes the place a new file of that directory would:
// the same checks of the drive, the same handle, the clock's time when
// closed; only its name comes later.
Result<u16> Dos::create_unnamed(std::string_view near) {
    auto p = parse(near);
    if (!p) return p.error();
    if (auto w = writable(p->drive); !w) return w.error();
    auto L = locate(*p);
    if (!L) return L.error() == DosError::file_not_found ? DosError::path_not_found : L.error();
    if (p->parts.empty()) return DosError::access_denied;
    // Only the directory of `near` is used, so `near` itself need not exist.
    auto fd = fs_->open_unnamed(L->dir, 0666);
    if (!fd) {
        const int e = fd.error().code;
        // Kept apart from other failures, so the caller can tell a host without unnamed files from
        // a refusal.
        if (e == EOPNOTSUPP || e == ENOSYS) return DosError::invalid_function;
        return from_errno(e, DosError::access_denied);
    }
    // f.host stays empty, which is what marks the file as unnamed for name_file, hold and
    // flush_stamp.
    OpenFile f;
    f.drive = p->drive;
    f.fd = *fd;
    f.access = 2;
    f.dirty = true;
    return new_handle(std::move(f));
}

Result<> Dos::name_file(u16 h, std::string_view path) {
    auto f = file(h, 2);
    if (!f) return f.error();
    OpenFile& o = **f;
    // A file can be named once: one that was opened by name, or has been named already, is
    // refused.
    if (o.dev != Device::none || !o.host.empty()) return DosError::access_denied;
    auto p = parse(path);
    if (!p) return p.error();
    if (p->drive != o.drive) return DosError::not_same_device;
    // A file under a device's name could not be reached again, since open_file would pick the
    // device.
    if (p->parts.empty() || device_named(p->parts.back()) != Device::none)
        return DosError::access_denied;
    if (auto w = writable(p->drive); !w) return w.error();
    auto L = locate(*p);
    if (!L) return L.error() == DosError::file_not_found ? DosError::path_not_found : L.error();
    if (L->exists) return DosError::file_exists;
    // The link fails rather than replaces, so a name taken since the check above still ends as
    // file_exists.
    if (auto r = fs_->link_fd(o.fd, L->path); !r) {
        if (r.error().code == EEXIST) return DosError::file_exists;
        return from_errno(r.error().code, DosError::access_denied);
    }
    // From here on the file counts as named, and closing it sets its archive bit.
    o.host = L->path;
    return {};
}

Result<> Dos::hold(u16 h) {
    auto f = file(h);
    if (!f) return f.error();
    const OpenFile& o = **f;
    if (o.fd < 0) return DosError::invalid_handle;
    if (auto r = fs_->hold(o.fd); !r) return from_errno(r.error().code, DosError::access_denied);
    // Another run's sweep may have taken the name between the file's
    // making and its hold.
    if (!o.host.empty()) {
        // Device and inode together identify the file. lstat is used so that a link now standing
        // at the name is not followed and mistaken for it.
        auto mine = fs_->fstat(o.fd);
        auto named = fs_->lstat(o.host);
        if (!mine || !named || mine->dev != named->dev || mine->ino != named->ino)
            return DosError::file_not_found;
    }
    return {};
}

std::optional<std::size_t> Dos::copy_range(u16 src, u16 dst, std::size_t n) {
    auto fi = file(src, 1);
    auto fo = file(dst, 2);
    // Bad handles also give no value: the caller then turns to read and write, which return the
    // proper error code.
    if (!fi || !fo) return std::nullopt;
    OpenFile& i = **fi;
    OpenFile& o = **fo;
    if (i.dev != Device::none || o.dev != Device::none || i.fd < 0 || o.fd < 0) return std::nullopt;
    // A copy that would pass the 32-bit size is declined whole, not shortened: from position
    // 0xFFFFFF00, 0x200 bytes are left to write, which takes 255 of them.
    const Drive& di = *drives_[std::size_t(i.drive)];
    const Drive& dd = *drives_[std::size_t(o.drive)];
    // Any state that raises a critical error, and any count of bytes, is
    // the business of read and write.
    if (di.state != DriveState::ready || dd.state != DriveState::ready || dd.mount.read_only ||
        dd.quota || o.pos + n > max_size)
        return std::nullopt;
    auto r = fs_->copy_range(i.fd, i.pos, o.fd, o.pos, n);
    if (!r) return std::nullopt;
    // The host may copy fewer than n bytes, so both positions move by what was really copied and
    // the caller can go on from there.
    i.pos += *r;
    o.pos += *r;
    o.dirty = true;
    return *r;
}

} // namespace pc::dos
