#include "pc/dev/faultfs.h"

#include <cerrno>
#include <cstdio>

namespace pc::dos {

void FaultFs::fail(Op op, int err, std::string path_part, int times) {
    rules_.push_back({op, err, std::move(path_part), times});
}

void FaultFs::clear() {
    rules_.clear();
    space_left_ = -1;
    xattrs_ = true;
    dir_fds_ = true;
    unnamed_ = true;
    ranges_ = true;
}

int FaultFs::hit(Op op, const std::string& path) {
    for (Rule& r : rules_) {
        if (r.op != op || r.times == 0 || path.find(r.part) == std::string::npos) continue;
        if (r.times > 0) --r.times;
        return r.err;
    }
    return 0;
}

bool FaultFs::any_rule(Op op, const std::string& path) const {
    for (const Rule& r : rules_)
        if (r.op == op && r.times != 0 && path.find(r.part) != std::string::npos) return true;
    return false;
}

std::string FaultFs::path_of(int fd) const {
    const auto it = paths_.find(fd);
    return it == paths_.end() ? std::string() : it->second;
}

Host<std::vector<std::string>> FaultFs::list(const std::string& dir) {
    if (const int e = hit(Op::list, dir)) return Errno{e};
    return real_->list(dir);
}

Host<NameList> FaultFs::list_at(int fd, const std::string& dir) {
    if (const int e = hit(Op::list, dir)) return Errno{e};
    return real_->list_at(fd, dir);
}

Host<int> FaultFs::open(const std::string& p, int flags, unsigned mode) {
    if (const int e = hit(Op::open, p)) return Errno{e};
    auto fd = real_->open(p, flags, mode);
    if (fd) paths_[*fd] = p;
    return fd;
}

Host<std::size_t> FaultFs::read_at(int fd, void* buf, std::size_t n, std::uint64_t off) {
    if (const int e = hit(Op::read, path_of(fd))) return Errno{e};
    return real_->read_at(fd, buf, n, off);
}

Host<std::size_t> FaultFs::write_at(int fd, const void* buf, std::size_t n, std::uint64_t off) {
    if (const int e = hit(Op::write, path_of(fd))) return Errno{e};
    if (space_left_ >= 0) {
        if (space_left_ == 0 && n > 0) return Errno{ENOSPC};
        if (std::int64_t(n) > space_left_) n = std::size_t(space_left_);
    }
    auto r = real_->write_at(fd, buf, n, off);
    if (r && space_left_ >= 0) space_left_ -= std::int64_t(*r);
    return r;
}

// The unnamed file answers to its directory's path until it is linked, and
// to its name after.
Host<int> FaultFs::open_unnamed(const std::string& dir, unsigned mode) {
    if (!unnamed_) return Errno{EOPNOTSUPP};
    if (const int e = hit(Op::open, dir)) return Errno{e};
    auto fd = real_->open_unnamed(dir, mode);
    if (fd) paths_[*fd] = dir + "/";
    return fd;
}

Host<> FaultFs::link_fd(int fd, const std::string& path) {
    if (const int e = hit(Op::link, path)) return Errno{e};
    auto r = real_->link_fd(fd, path);
    if (r) paths_[fd] = path;
    return r;
}

// Where a read or write of either file is to fail, or the space is counted,
// the bytes go through read_at and write_at, which fail as told: the
// kernel's copy answers ENOSYS, as a host without it does.
Host<std::size_t> FaultFs::copy_range(int in, std::uint64_t in_off, int out, std::uint64_t out_off,
                                      std::size_t n) {
    if (!ranges_ || space_left_ >= 0 || any_rule(Op::read, path_of(in)) ||
        any_rule(Op::write, path_of(out)))
        return Errno{ENOSYS};
    auto r = real_->copy_range(in, in_off, out, out_off, n);
    if (r && *r) ++copy_ranges_;
    return r;
}

Host<> FaultFs::set_mtime(int fd, std::int64_t secs) {
    if (const int e = hit(Op::utime, path_of(fd))) return Errno{e};
    return real_->set_mtime(fd, secs);
}

Host<> FaultFs::close(int fd) {
    const std::string p = path_of(fd);
    paths_.erase(fd);
    auto r = real_->close(fd); // the descriptor is gone whatever the answer
    if (const int e = hit(Op::close, p)) return Errno{e};
    return r;
}

Host<> FaultFs::mkdir(const std::string& p) {
    if (const int e = hit(Op::mkdir, p)) return Errno{e};
    return real_->mkdir(p);
}

Host<> FaultFs::rmdir(const std::string& p) {
    if (const int e = hit(Op::rmdir, p)) return Errno{e};
    return real_->rmdir(p);
}

Host<> FaultFs::unlink(const std::string& p) {
    if (const int e = hit(Op::unlink, p)) return Errno{e};
    return real_->unlink(p);
}

Host<> FaultFs::rename_noreplace(const std::string& from, const std::string& to) {
    if (const int e = hit(Op::rename, from + "\n" + to)) return Errno{e};
    if (!noreplace_) {
        if (::rename(from.c_str(), to.c_str()) != 0) return Errno{errno};
        return {};
    }
    return real_->rename_noreplace(from, to);
}

Host<> FaultFs::rename_replace(const std::string& from, const std::string& to) {
    if (const int e = hit(Op::rename, from + "\n" + to)) return Errno{e};
    return real_->rename_replace(from, to);
}

Host<> FaultFs::chmod(const std::string& p, unsigned mode) {
    if (const int e = hit(Op::chmod, p)) return Errno{e};
    return real_->chmod(p, mode);
}

Host<> FaultFs::set_mtime_path(const std::string& p, std::int64_t secs) {
    if (const int e = hit(Op::utime, p)) return Errno{e};
    return real_->set_mtime_path(p, secs);
}

Host<std::string> FaultFs::get_xattr(const std::string& p, const char* name) {
    if (!xattrs_) return Errno{ENOTSUP};
    return real_->get_xattr(p, name);
}

Host<> FaultFs::set_xattr(const std::string& p, const char* name, const std::string& v) {
    if (!xattrs_) return Errno{ENOTSUP};
    return real_->set_xattr(p, name, v);
}

Host<> FaultFs::remove_xattr(const std::string& p, const char* name) {
    if (!xattrs_) return Errno{ENOTSUP};
    return real_->remove_xattr(p, name);
}

} // namespace pc::dos
