#include "pc/dev/hostfs.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace pc::dos {

namespace {

Errno err() {
    return Errno{errno};
}

HostStat to_stat(const struct stat& s) {
    HostStat h;
    if (S_ISREG(s.st_mode))
        h.kind = HostStat::Kind::file;
    else if (S_ISDIR(s.st_mode))
        h.kind = HostStat::Kind::dir;
    else if (S_ISLNK(s.st_mode))
        h.kind = HostStat::Kind::link;
    h.size = std::uint64_t(s.st_size);
    h.mtime = s.st_mtim.tv_sec;
    h.ctime_ns = std::int64_t(s.st_ctim.tv_sec) * 1'000'000'000 + s.st_ctim.tv_nsec;
    h.mode = unsigned(s.st_mode & 07777);
    h.dev = std::uint64_t(s.st_dev);
    h.ino = std::uint64_t(s.st_ino);
    return h;
}

bool dot_or_dotdot(const char* n) {
    return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0));
}

// The names a directory stream gives, without "." and ".."; closes it.
Host<std::vector<std::string>> names_of(DIR* d) {
    if (!d) return err();
    std::vector<std::string> names;
    errno = 0;
    while (dirent* e = ::readdir(d)) {
        if (!dot_or_dotdot(e->d_name)) names.emplace_back(e->d_name);
    }
    const int e = errno;
    ::closedir(d);
    if (e) return Errno{e};
    return names;
}

Host<> ok_or_errno(int rc) {
    if (rc != 0) return err();
    return {};
}

timespec times_for(std::int64_t secs) {
    return timespec{time_t(secs), 0};
}

class PosixFs final : public HostFs {
  public:
    Host<HostStat> stat(const std::string& p) override {
        struct stat s;
        if (::stat(p.c_str(), &s) != 0) return err();
        return to_stat(s);
    }
    Host<HostStat> lstat(const std::string& p) override {
        struct stat s;
        if (::lstat(p.c_str(), &s) != 0) return err();
        return to_stat(s);
    }
    Host<std::string> real_path(const std::string& p) override {
        char buf[PATH_MAX];
        if (!::realpath(p.c_str(), buf)) return err();
        return std::string(buf);
    }
    Host<std::vector<std::string>> list(const std::string& dir) override {
        return names_of(::opendir(dir.c_str()));
    }
    Host<int> open_dir(const std::string& dir) override {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return err();
        return fd;
    }
    void close_dir(int fd) override {
        if (fd >= 0) ::close(fd);
    }
    Host<NameList> list_at(int fd, const std::string& dir) override {
        if (fd < 0) return HostFs::list_at(fd, dir);
        // The entries are read straight from the descriptor kept, from the
        // top: a directory stream would want a descriptor of its own (a
        // copy, checked and set up again on every listing).
        if (::lseek(fd, 0, SEEK_SET) < 0) return err();
        NameList names;
        alignas(dirent64) char buf[32768];
        for (;;) {
            const ssize_t n = ::getdents64(fd, buf, sizeof buf);
            if (n < 0) return err();
            if (n == 0) return names;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const dirent64*>(buf + at);
                at += e->d_reclen;
                if (!dot_or_dotdot(e->d_name)) names.add(e->d_name);
            }
        }
    }
    Host<HostStat> lstat_at(int fd, const std::string& dir, const std::string& name) override {
        if (fd < 0) return lstat(dir + "/" + name);
        struct stat s;
        if (::fstatat(fd, name.c_str(), &s, AT_SYMLINK_NOFOLLOW) != 0) return err();
        return to_stat(s);
    }
    bool keeps_change_times(int fd, const std::string& dir) override {
        struct statfs v;
        const int rc = fd >= 0 ? ::fstatfs(fd, &v) : ::statfs(dir.c_str(), &v);
        return rc == 0 && change_times_kept(static_cast<unsigned long>(v.f_type));
    }
    Host<int> open(const std::string& p, int flags, unsigned mode) override {
        const int fd = ::open(p.c_str(), flags | O_CLOEXEC, mode_t(mode));
        if (fd < 0) return err();
        return fd;
    }
    Host<std::size_t> read_at(int fd, void* buf, std::size_t n, std::uint64_t off) override {
        std::size_t done = 0;
        while (done < n) {
            const ssize_t r =
                ::pread(fd, static_cast<char*>(buf) + done, n - done, off_t(off + done));
            if (r < 0) {
                if (errno == EINTR) continue;
                if (done) break;
                return err();
            }
            if (r == 0) break;
            done += std::size_t(r);
        }
        return done;
    }
    Host<std::size_t> write_at(int fd, const void* buf, std::size_t n, std::uint64_t off) override {
        std::size_t done = 0;
        while (done < n) {
            ssize_t r = ::pwrite(fd, static_cast<const char*>(buf) + done, n - done, off_t(off + done));
            if (r < 0 && errno == ESPIPE) // a pipe or a terminal has no place: it takes bytes in turn
                r = ::write(fd, static_cast<const char*>(buf) + done, n - done);
            if (r < 0) {
                if (errno == EINTR) continue;
                if (done) break;
                return err();
            }
            done += std::size_t(r);
        }
        return done;
    }
    Host<HostStat> fstat(int fd) override {
        struct stat s;
        if (::fstat(fd, &s) != 0) return err();
        return to_stat(s);
    }
    Host<> truncate(int fd, std::uint64_t size) override {
        return ok_or_errno(::ftruncate(fd, off_t(size)));
    }
    Host<> set_mtime(int fd, std::int64_t secs) override {
        const timespec t[2] = {{0, UTIME_OMIT}, times_for(secs)};
        return ok_or_errno(::futimens(fd, t));
    }
    Host<> close(int fd) override { return ok_or_errno(::close(fd)); }
    Host<> mkdir(const std::string& p) override { return ok_or_errno(::mkdir(p.c_str(), 0777)); }
    Host<> rmdir(const std::string& p) override { return ok_or_errno(::rmdir(p.c_str())); }
    Host<> unlink(const std::string& p) override { return ok_or_errno(::unlink(p.c_str())); }
    Host<> rename_noreplace(const std::string& from, const std::string& to) override {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return {};
        if (errno != EINVAL && errno != ENOSYS) return err();
        // A filesystem without the flag: a hard link cannot replace either;
        // directories, which cannot be linked, are checked first.
        struct stat s;
        if (::lstat(from.c_str(), &s) != 0) return err();
        if (S_ISDIR(s.st_mode)) {
            if (::lstat(to.c_str(), &s) == 0) return Errno{EEXIST};
            return ok_or_errno(::rename(from.c_str(), to.c_str()));
        }
        if (::link(from.c_str(), to.c_str()) != 0) return err();
        return ok_or_errno(::unlink(from.c_str()));
    }
    Host<> rename_replace(const std::string& from, const std::string& to) override {
        return ok_or_errno(::rename(from.c_str(), to.c_str()));
    }
    Host<> chmod(const std::string& p, unsigned mode) override {
        return ok_or_errno(::chmod(p.c_str(), mode_t(mode)));
    }
    Host<> set_mtime_path(const std::string& p, std::int64_t secs) override {
        const timespec t[2] = {{0, UTIME_OMIT}, times_for(secs)};
        return ok_or_errno(::utimensat(AT_FDCWD, p.c_str(), t, 0));
    }
    Host<std::string> get_xattr(const std::string& p, const char* name) override {
        char buf[256];
        const ssize_t n = ::getxattr(p.c_str(), name, buf, sizeof buf);
        if (n < 0) return err();
        return std::string(buf, std::size_t(n));
    }
    Host<> set_xattr(const std::string& p, const char* name, const std::string& v) override {
        return ok_or_errno(::setxattr(p.c_str(), name, v.data(), v.size(), 0));
    }
    Host<> remove_xattr(const std::string& p, const char* name) override {
        return ok_or_errno(::removexattr(p.c_str(), name));
    }
    Host<HostSpace> space(const std::string& p) override {
        struct statvfs v;
        if (::statvfs(p.c_str(), &v) != 0) return err();
        return HostSpace{std::uint64_t(v.f_blocks) * v.f_frsize,
                         std::uint64_t(v.f_bavail) * v.f_frsize};
    }
    Host<int> open_unnamed(const std::string& dir, unsigned mode) override {
        // Naming the file later goes through /proc/self/fd (a plain linkat
        // with AT_EMPTY_PATH wants a privilege); without /proc the file
        // could never get its name, so it is not made at all.
        static const bool proc_fds = ::access("/proc/self/fd", X_OK) == 0;
        if (!proc_fds) return Errno{EOPNOTSUPP};
        const int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode_t(mode));
        if (fd < 0) {
            // Kernels and filesystems without it answer in several ways.
            if (errno == EISDIR || errno == EINVAL || errno == ENOENT) return Errno{EOPNOTSUPP};
            return err();
        }
        return fd;
    }
    Host<> link_fd(int fd, const std::string& path) override {
        char proc[40];
        std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
        if (::linkat(AT_FDCWD, proc, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return {};
        if (errno != ENOENT) return err();
        return ok_or_errno(::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH));
    }
    Host<std::size_t> copy_range(int in, std::uint64_t in_off, int out, std::uint64_t out_off,
                                 std::size_t n) override {
        loff_t ip = loff_t(in_off), op = loff_t(out_off);
        std::size_t done = 0;
        while (done < n) {
            const ssize_t r = ::copy_file_range(in, &ip, out, &op, n - done, 0);
            if (r < 0) {
                if (errno == EINTR) continue;
                if (done) break; // what moved counts; the next call meets the error
                return err();
            }
            if (r == 0) break; // the end of `in`
            done += std::size_t(r);
        }
        return done;
    }
    Host<> hold(int fd) override { return ok_or_errno(::flock(fd, LOCK_EX | LOCK_NB)); }
};

} // namespace

Host<int> HostFs::open_unnamed(const std::string&, unsigned) {
    return Errno{EOPNOTSUPP};
}
Host<> HostFs::link_fd(int, const std::string&) {
    return Errno{EOPNOTSUPP};
}
Host<std::size_t> HostFs::copy_range(int, std::uint64_t, int, std::uint64_t, std::size_t) {
    return Errno{ENOSYS};
}
Host<> HostFs::hold(int) {
    return Errno{ENOLCK};
}
Host<int> HostFs::open_dir(const std::string&) {
    return -1;
}
void HostFs::close_dir(int) {}
Host<NameList> HostFs::list_at(int, const std::string& dir) {
    auto names = list(dir);
    if (!names) return names.error();
    NameList out;
    for (const std::string& n : *names)
        out.add(n);
    return out;
}
Host<HostStat> HostFs::lstat_at(int, const std::string& dir, const std::string& name) {
    return lstat(dir + "/" + name);
}
bool HostFs::keeps_change_times(int, const std::string&) {
    return false;
}

bool change_times_kept(unsigned long f_type) {
    // Local disk and memory filesystems: the kernel itself stamps the change
    // time of a directory at every entry made, removed or renamed in it.
    // Every other kind is left out: a FUSE filesystem (bindfs...) and the
    // network ones (NFS, SMB/CIFS, 9p, virtiofs) hand the kernel times that
    // it caches for a while, so a directory changed through another path
    // keeps its old time; an overlay's lower layers change beneath it
    // unseen.
    constexpr unsigned long jfs_magic = 0x3153464A, zfs_magic = 0x2FC12FC1,
                            bcachefs_magic = 0xCA451A4E;
    switch (f_type) {
    case EXT4_SUPER_MAGIC: // ext2, ext3 and ext4 share it
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case NILFS_SUPER_MAGIC:
    case REISERFS_SUPER_MAGIC:
    case jfs_magic:
    case zfs_magic:
    case bcachefs_magic:
        return true;
    default:
        return false;
    }
}

std::int64_t HostFs::now_ns() {
    timespec t;
    ::clock_gettime(CLOCK_REALTIME, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

Host<HostDir> HostDir::open(HostFs& fs, std::string path) {
    auto fd = fs.open_dir(path);
    if (!fd) return fd.error();
    HostDir d;
    d.fs_ = &fs;
    d.fd_ = *fd;
    d.path_ = std::move(path);
    return d;
}

HostDir& HostDir::operator=(HostDir&& o) noexcept {
    if (this != &o) {
        reset();
        fs_ = o.fs_;
        fd_ = o.fd_;
        path_ = std::move(o.path_);
        o.fs_ = nullptr;
        o.fd_ = -1;
    }
    return *this;
}

void HostDir::reset() {
    if (fs_ && fd_ >= 0) fs_->close_dir(fd_);
    fs_ = nullptr;
    fd_ = -1;
}

std::shared_ptr<HostFs> posix_fs() {
    return std::make_shared<PosixFs>();
}

} // namespace pc::dos
