// The kernel's drives, directories and operations by name, its processes and
// its critical-error path.
#include "pc/dos/dos.h"

#include "pc/dos/attrib.h"
#include "pc/base/stop.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>

namespace pc::dos {

Dos::Dos(Memory& m, Clock& c, Devices devs, const DosSettings& s)
    : mem_(m), clock_(c), devs_(std::move(devs)), fs_(s.fs ? s.fs : posix_fs()),
      version_(s.version), dta_seg_(layout::segment), dta_off_(layout::default_dta) {
    int last = 0;
    for (const Mount& mt : s.mounts) {
        char l = mt.letter;
        if (l >= 'a' && l <= 'z') l = char(l - 'a' + 'A');
        if (l < 'A' || l > 'Z') continue;
        auto d = std::make_unique<Drive>();
        d->mount = mt;
        auto real = fs_->real_path(mt.host_dir);
        d->root = real ? *real : mt.host_dir;
        d->stamped = fs_->keeps_change_times(-1, d->root);
        drives_[std::size_t(l - 'A')] = std::move(d);
        last = std::max(last, l - 'A' + 1);
    }
    lastdrive_ = s.lastdrive > 0 ? std::min(s.lastdrive, 26) : std::max(last, 5);
    for (int i = lastdrive_; i < 26; ++i)
        drives_[std::size_t(i)].reset();
    // Each drive's starting directory, kept only where it exists.
    for (int i = 0; i < lastdrive_; ++i) {
        Drive* d = drives_[std::size_t(i)].get();
        if (!d) continue;
        const std::string start = std::string(1, char('A' + i)) + ":" + d->mount.cwd;
        auto p = parse(start);
        if (!p) continue;
        auto L = locate(*p);
        if (L && L->exists && L->st.kind == HostStat::Kind::dir) d->cwd = p->parts;
    }
    char cur = s.current;
    if (cur >= 'a' && cur <= 'z') cur = char(cur - 'a' + 'A');
    if (cur >= 'A' && cur <= 'Z' && mounted(cur - 'A'))
        current_ = cur - 'A';
    else
        for (int i = 0; i < lastdrive_; ++i)
            if (mounted(i)) {
                current_ = i;
                break;
            }

    // The first process holds the standard handles: CON three times, then
    // AUX and PRN.
    procs_.emplace_back();
    proc_ids_.push_back(0);
    sft_[0] = OpenFile{3, Device::con, -1, -1, 2};
    sft_[1] = OpenFile{1, Device::aux, -1, -1, 2};
    sft_[2] = OpenFile{1, Device::prn, -1, -1, 1};
    proc().jft[0] = proc().jft[1] = proc().jft[2] = 0;
    proc().jft[3] = 1;
    proc().jft[4] = 2;
    int blocks = 0;
    for (int i = 0; i < lastdrive_; ++i)
        blocks += mounted(i);
    layout::write_sysvars(mem_, version_, lastdrive_, blocks);
    sync_tables();
}

Dos::~Dos() {
    for (OpenFile& f : sft_)
        if (f.refs > 0 && f.fd >= 0) (void)fs_->close(f.fd);
}

// --- drives ---

bool Dos::mounted(int d) const {
    return d >= 0 && d < lastdrive_ && drives_[std::size_t(d)] != nullptr;
}

void Dos::set_current_drive(int d) {
    if (mounted(d)) current_ = d;
}

void Dos::set_drive_state(int d, DriveState s, int tries) {
    if (!mounted(d)) return;
    drives_[std::size_t(d)]->state = s;
    drives_[std::size_t(d)]->tries = tries;
}

void Dos::set_quota(int d, std::optional<std::uint64_t> bytes) {
    if (mounted(d)) drives_[std::size_t(d)]->quota = bytes;
}

CriticalHandler Dos::set_critical_handler(CriticalHandler h) {
    std::swap(h, critical_);
    return h;
}

// Whether drive `d` can be used now. A drive that is not ready (or, for a
// write, write-protected) raises a critical error: the program's handler
// may retry (the check is made again), ignore or fail (the call fails with
// the drive's error: unlike DOS, an ignored error is never reported as
// success) or abort (the program ends).
Result<> Dos::ready(int d, bool write, u8 area) {
    if (!mounted(d)) return DosError::invalid_drive;
    Drive& dr = *drives_[std::size_t(d)];
    for (;;) {
        u16 code;
        DosError err;
        if (dr.state == DriveState::not_ready) {
            if (dr.tries > 0 && --dr.tries == 0) dr.state = DriveState::ready;
            code = critical::not_ready;
            err = DosError::not_ready;
        } else if (dr.state == DriveState::write_protected && write) {
            code = critical::write_protect;
            err = DosError::write_protected;
        } else {
            return {};
        }
        const u8 ah = u8(critical::fail_ok | critical::retry_ok | critical::ignore_ok |
                         area << critical::area_shift | (write ? critical::write : 0));
        const CriticalError e{u16(ah << 8 | d), code, layout::segment, layout::disk_header};
        const CriticalAnswer a = critical_ ? critical_(e) : CriticalAnswer::fail;
        if (a == CriticalAnswer::retry) continue;
        if (a == CriticalAnswer::abort) throw program_exit{abort_exit_code};
        return err;
    }
}

Result<> Dos::writable(int d) {
    if (!mounted(d)) return DosError::path_not_found;
    if (drives_[std::size_t(d)]->mount.read_only) return DosError::access_denied;
    return ready(d, true, critical::area_directory);
}

Result<DiskFree> Dos::disk_free(int d) {
    if (!mounted(d)) return DosError::invalid_drive;
    if (auto r = ready(d, false, 0); !r) return r.error();
    const Drive& dr = *drives_[std::size_t(d)];
    std::uint64_t total, free;
    if (dr.mount.total_bytes) {
        total = *dr.mount.total_bytes;
        free = dr.mount.free_bytes.value_or(total);
    } else {
        auto sp = fs_->space(dr.root);
        if (!sp) return from_errno(sp.error().code, DosError::general_failure);
        total = sp->total;
        free = dr.mount.free_bytes.value_or(sp->free);
    }
    if (dr.quota) free = std::min(free, *dr.quota);
    if (dr.mount.read_only) free = 0;
    return DiskFree{geometry(total, std::min(free, total))};
}

// --- directories ---

Result<std::string> Dos::current_dir(int d) {
    if (!mounted(d)) return DosError::invalid_drive;
    if (auto r = ready(d, false, critical::area_directory); !r) return r.error();
    std::string s;
    for (const auto& part : drives_[std::size_t(d)]->cwd) {
        if (!s.empty()) s += '\\';
        s += part;
    }
    return s;
}

Result<> Dos::chdir(std::string_view path) {
    Parsed p;
    auto L = lookup(path, false, &p);
    if (!L) return L.error() == DosError::file_not_found ? DosError::path_not_found : L.error();
    if (!L->exists || L->st.kind != HostStat::Kind::dir) return DosError::path_not_found;
    drives_[std::size_t(p.drive)]->cwd = p.parts;
    sync_tables();
    return {};
}

Result<> Dos::mkdir(std::string_view path) {
    Parsed p;
    auto L = lookup(path, true, &p);
    if (!L) return L.error() == DosError::file_not_found ? DosError::path_not_found : L.error();
    if (p.parts.empty() || L->exists || device_named(p.parts.back()) != Device::none)
        return DosError::access_denied;
    if (auto r = fs_->mkdir(L->path); !r)
        return from_errno(r.error().code, DosError::general_failure);
    (void)fs_->set_mtime_path(L->path, host_from_stamp(stamp_from_clock(clock_.now())));
    return {};
}

bool Dos::is_cwd_or_above(const Parsed& p) const {
    const auto& cwd = drives_[std::size_t(p.drive)]->cwd;
    return p.parts.size() <= cwd.size() && std::equal(p.parts.begin(), p.parts.end(), cwd.begin());
}

Result<> Dos::rmdir(std::string_view path) {
    Parsed p;
    auto L = lookup(path, true, &p);
    if (!L) return L.error() == DosError::file_not_found ? DosError::path_not_found : L.error();
    if (!L->exists || L->st.kind != HostStat::Kind::dir) return DosError::path_not_found;
    if (p.parts.empty()) return DosError::access_denied;
    if (is_cwd_or_above(p)) return DosError::current_directory;
    if (auto r = fs_->rmdir(L->entry); !r)
        return from_errno(r.error().code, DosError::general_failure);
    attrib::forget(*L->drive, L->st);
    return {};
}

// --- files by name ---

Result<> Dos::remove(std::string_view path) {
    Parsed p;
    auto L = lookup(path, true, &p);
    if (!L) return L.error();
    if (p.parts.empty() || device_named(p.parts.back()) != Device::none)
        return DosError::access_denied;
    if (!L->exists) return DosError::file_not_found;
    if (L->st.kind != HostStat::Kind::file) return DosError::access_denied;
    if (attrib::get(*fs_, *L->drive, L->path, L->st) & attrib::read_only)
        return DosError::access_denied;
    if (auto r = fs_->unlink(L->entry); !r)
        return from_errno(r.error().code, DosError::general_failure);
    attrib::forget(*L->drive, L->st);
    return {};
}

// Rename never replaces: a target that exists (the source itself included)
// is refused. Files may move to another directory of the drive; directories
// only change their name, as in DOS.
Result<> Dos::rename(std::string_view from, std::string_view to) {
    auto pf = parse(from);
    if (!pf) return pf.error();
    auto pt = parse(to);
    if (!pt) return pt.error() == DosError::file_not_found ? DosError::path_not_found : pt.error();
    if (pf->drive != pt->drive) return DosError::not_same_device;
    if (auto w = writable(pf->drive); !w) return w.error();
    if (pf->parts.empty() || pt->parts.empty()) return DosError::access_denied;
    if (device_named(pf->parts.back()) != Device::none) return DosError::access_denied;
    auto Lf = locate(*pf);
    if (!Lf) return Lf.error();
    if (!Lf->exists) return DosError::file_not_found;
    auto Lt = locate(*pt);
    if (!Lt) return Lt.error() == DosError::file_not_found ? DosError::path_not_found : Lt.error();
    if (Lt->exists || device_named(pt->parts.back()) != Device::none)
        return DosError::access_denied;
    if (Lf->st.kind == HostStat::Kind::dir) {
        const bool same_parent =
            pf->parts.size() == pt->parts.size() &&
            std::equal(pf->parts.begin(), pf->parts.end() - 1, pt->parts.begin());
        if (!same_parent) return DosError::access_denied;
        if (is_cwd_or_above(*pf)) return DosError::access_denied; // some drive's current one
    } else if (Lf->st.kind != HostStat::Kind::file) {
        return DosError::access_denied;
    }
    if (auto r = fs_->rename_noreplace(Lf->entry, Lt->path); !r)
        return from_errno(r.error().code, DosError::general_failure);
    return {};
}

// The host file `to` resolved to is the one replaced: its host name stays
// (a case twin or a long name behind an alias is never traded for a new
// lower-case one), and a link inside the drive keeps pointing at it.
Result<> Dos::replace(std::string_view from, std::string_view to) {
    auto pf = parse(from);
    if (!pf) return pf.error();
    auto pt = parse(to);
    if (!pt) return pt.error();
    if (pf->drive != pt->drive) return DosError::not_same_device;
    if (auto w = writable(pf->drive); !w) return w.error();
    if (pf->parts.empty() || pt->parts.empty()) return DosError::access_denied;
    if (device_named(pf->parts.back()) != Device::none ||
        device_named(pt->parts.back()) != Device::none)
        return DosError::access_denied;
    auto Lf = locate(*pf);
    if (!Lf) return Lf.error();
    if (!Lf->exists) return DosError::file_not_found;
    auto Lt = locate(*pt);
    if (!Lt) return Lt.error();
    if (!Lt->exists) return DosError::file_not_found;
    if (Lf->st.kind != HostStat::Kind::file || Lt->st.kind != HostStat::Kind::file)
        return DosError::access_denied;
    if (Lf->st.dev == Lt->st.dev && Lf->st.ino == Lt->st.ino) return DosError::access_denied;
    if (attrib::get(*fs_, *Lt->drive, Lt->path, Lt->st) & attrib::read_only)
        return DosError::access_denied;
    if (auto r = fs_->rename_replace(Lf->entry, Lt->path); !r)
        return from_errno(r.error().code, DosError::general_failure);
    attrib::forget(*Lt->drive, Lt->st);
    return {};
}

// A work file is removed only while this open of it holds it, and only
// while its name still names the file held: a copy that has just made
// the file and not yet taken its hold finds its name gone and makes
// another (copy.cpp).
void Dos::sweep_work_files(std::string_view near, bool (*is_work_name)(std::string_view)) {
    auto p = parse(near);
    if (!p || p->parts.empty() || !mounted(p->drive)) return;
    const Drive& dr = *drives_[std::size_t(p->drive)];
    if (dr.mount.read_only || dr.state != DriveState::ready) return;
    auto L = locate(*p);
    if (!L) return;
    if (std::find(swept_.begin(), swept_.end(), L->dir) != swept_.end()) return;
    swept_.push_back(L->dir);
    auto names = fs_->list(L->dir);
    if (!names) return;
    for (const std::string& n : *names) {
        if (!is_work_name(n)) continue;
        const std::string path = L->dir + "/" + n;
        auto fd = fs_->open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0);
        if (!fd) continue;
        auto st = fs_->fstat(*fd);
        if (st && st->kind == HostStat::Kind::file && fs_->hold(*fd)) {
            auto now = fs_->lstat(path);
            if (now && now->dev == st->dev && now->ino == st->ino && fs_->unlink(path))
                attrib::forget(*L->drive, *st);
        }
        (void)fs_->close(*fd);
    }
}

bool Dos::is_device(std::string_view path) const {
    auto p = parse(path);
    return p && !p->parts.empty() && device_named(p->parts.back()) != Device::none;
}

Result<u8> Dos::get_attrib(std::string_view path) {
    Parsed p;
    auto L = lookup(path, false, &p);
    if (!L) return L.error();
    if (p.parts.empty()) return DosError::path_not_found;
    if (!L->exists) return DosError::file_not_found;
    return attrib::get(*fs_, *L->drive, L->path, L->st);
}

Result<bool> Dos::same_file(std::string_view a, std::string_view b) {
    if (is_device(a) || is_device(b)) return false;
    auto la = lookup(a, false);
    if (!la) return la.error();
    auto lb = lookup(b, false);
    if (!lb) return lb.error();
    return la->exists && lb->exists && la->st.dev == lb->st.dev && la->st.ino == lb->st.ino;
}

Result<> Dos::set_attrib(std::string_view path, u8 a) {
    if (a & attrib::label) return DosError::access_denied;
    Parsed p;
    auto L = lookup(path, true, &p);
    if (!L) return L.error();
    if (p.parts.empty()) return DosError::path_not_found;
    if (!L->exists) return DosError::file_not_found;
    const bool dir = L->st.kind == HostStat::Kind::dir;
    if ((a & attrib::directory) && !dir) return DosError::access_denied;
    if (!dir && L->st.kind != HostStat::Kind::file) return DosError::access_denied;
    return attrib::set(*fs_, *L->drive, L->path, L->st, a);
}

// --- processes ---

int Dos::begin_process() {
    Process child = proc(); // the parent's handles are inherited
    for (u8 i : child.jft)
        if (i != Process::closed) ++sft_[i].refs;
    procs_.push_back(child);
    proc_ids_.push_back(next_proc_);
    return next_proc_++;
}

void Dos::end_process(int id) {
    const auto it = std::find(proc_ids_.begin(), proc_ids_.end(), id);
    if (it == proc_ids_.end() || it == proc_ids_.begin()) return;
    const std::size_t keep = std::size_t(it - proc_ids_.begin());
    while (procs_.size() > keep) {
        for (u16 h = 0; h < proc().jft.size(); ++h)
            if (proc().jft[h] != Process::closed) (void)close(h);
        procs_.pop_back();
        proc_ids_.pop_back();
    }
}

// --- tables in memory ---

void Dos::sync_tables() {
    for (int i = 0; i < lastdrive_; ++i) {
        layout::DriveView v;
        if (const Drive* d = drives_[std::size_t(i)].get()) {
            v.present = true;
            v.network = d->mount.network;
            v.path = std::string(1, char('A' + i)) + ":\\";
            for (std::size_t k = 0; k < d->cwd.size(); ++k)
                v.path += (k ? "\\" : "") + d->cwd[k];
        }
        layout::write_cds(mem_, version_, i, v);
    }
}

} // namespace pc::dos
