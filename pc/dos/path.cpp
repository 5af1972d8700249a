// The one resolver: a DOS path as a program gives it becomes canonical DOS
// components below a drive's root, then a host path found component by
// component through the DOS names of each host directory as it is now (the
// names the kernel keeps for it while its change time says they still hold).
// ".." at the root stays at the root, and a link is followed only while it
// leads to a place inside the drive.
#include "pc/dos/dos.h"

#include <cerrno>

namespace pc::dos {

namespace {
constexpr std::size_t max_input = 127; // a path longer than DOS's own buffers
constexpr std::size_t max_path = 66;   // "C:\" and 63: the CDS holds 67 bytes with the NUL

bool separator(char c) {
    return c == '\\' || c == '/';
}

bool inside(const std::string& real, const std::string& root) {
    if (real == root) return true;
    if (root == "/") return true;
    return real.size() > root.size() && real.compare(0, root.size(), root) == 0 &&
           real[root.size()] == '/';
}
} // namespace

DosError from_errno(int e, DosError other) {
    switch (e) {
    case ENOENT:
        return DosError::file_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
        return DosError::path_not_found;
    case EACCES:
    case EPERM:
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
    case ELOOP:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
        return DosError::access_denied;
    case EMFILE:
    case ENFILE:
        return DosError::too_many_open_files;
    case ENOSPC:
    case EDQUOT:
        return DosError::disk_full;
    case ENOMEDIUM:
        return DosError::not_ready;
    case EXDEV:
        return DosError::not_same_device;
    default:
        return other;
    }
}

Result<Dos::Parsed> Dos::parse(std::string_view text, bool wild_last) const {
    if (text.size() > max_input) return DosError::path_not_found;
    Parsed p;
    p.drive = current_;
    if (text.size() >= 2 && text[1] == ':') {
        char c = text[0];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return DosError::path_not_found;
        p.drive = c - 'A';
        text.remove_prefix(2);
    }
    const Drive* d = p.drive < lastdrive_ ? drives_[std::size_t(p.drive)].get() : nullptr;
    if (!d) return DosError::path_not_found;
    if (text.empty() || !separator(text[0])) p.parts = d->cwd;

    std::vector<std::string_view> raw;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i;
        while (j < text.size() && !separator(text[j]))
            ++j;
        if (j > i) raw.push_back(text.substr(i, j - i));
        i = j + 1;
    }
    for (std::size_t k = 0; k < raw.size(); ++k) {
        const bool last = k + 1 == raw.size();
        if (raw[k] == ".") continue;
        if (raw[k] == "..") {
            if (!p.parts.empty()) p.parts.pop_back(); // at the root ".." stays there
            continue;
        }
        auto c = names::canonical(raw[k], wild_last && last);
        if (!c) return last ? DosError::file_not_found : DosError::path_not_found;
        p.parts.push_back(std::move(*c));
    }
    std::size_t len = 3;
    for (const auto& s : p.parts)
        len += s.size() + 1;
    if (len - (p.parts.empty() ? 0 : 1) > max_path) return DosError::path_not_found;
    return p;
}

Result<Dos::Located> Dos::locate(const Parsed& p) {
    Drive& d = *drives_[std::size_t(p.drive)];
    Located L;
    L.drive = &d;
    L.dir = L.entry = L.path = d.root;
    auto root = fs_->stat(d.root);
    if (!root) return from_errno(root.error().code, DosError::path_not_found);
    L.exists = true;
    L.st = *root;
    std::string dir = d.root;
    HostStat dir_st = *root;
    for (std::size_t k = 0; k < p.parts.size(); ++k) {
        const bool last = k + 1 == p.parts.size();
        const DosError missing = last ? DosError::file_not_found : DosError::path_not_found;
        std::optional<std::string> host;
        if (const auto kept = kept_listing(dir_st)) {
            if (const auto h = kept->host_of(p.parts[k])) host = std::string(*h);
        } else {
            auto list = fs_->list(dir);
            if (!list) return from_errno(list.error().code, DosError::path_not_found);
            host = names::host_name(*list, p.parts[k]);
        }
        L.dir = dir;
        if (!host) {
            if (!last) return DosError::path_not_found;
            L.exists = false;
            L.entry = L.path = dir + "/" + names::new_host_name(p.parts[k]);
            L.st = {};
            return L;
        }
        std::string entry = dir + "/" + *host;
        std::string path = entry;
        auto st = fs_->lstat(entry);
        if (!st) return from_errno(st.error().code, missing);
        if (st->kind == HostStat::Kind::link) {
            auto real = fs_->real_path(entry);
            if (!real || !inside(*real, d.root))
                return last ? DosError::access_denied : DosError::path_not_found;
            path = *real;
            st = fs_->stat(path);
            if (!st) return from_errno(st.error().code, missing);
        }
        if (!last) {
            if (st->kind != HostStat::Kind::dir) return DosError::path_not_found;
            dir = path;
            dir_st = *st;
            continue;
        }
        L.entry = entry;
        L.path = path;
        L.st = *st;
    }
    return L;
}

Result<Dos::Located> Dos::lookup(std::string_view path, bool write, Parsed* parsed) {
    auto p = parse(path);
    if (!p) return p.error();
    if (write) {
        if (auto w = writable(p->drive); !w) return w.error();
    } else if (auto r = ready(p->drive, false, critical::area_directory); !r) {
        return r.error();
    }
    if (parsed) *parsed = *p;
    return locate(*p);
}

} // namespace pc::dos
