// The one seam between the DOS kernel and the host: every host file call the
// machine makes goes through this interface. `posix_fs()` is the real host;
// tests hand in a FaultFs (faultfs.h) that fails chosen calls.
#pragma once
#include "pc/base/expected.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pc::dos {

// A host error: the errno value.
struct Errno {
    int code = 0;
};
template <class T = void> using Host = expected<T, Errno>;

struct HostStat {
    enum class Kind { file, dir, link, other };
    Kind kind = Kind::other;
    std::uint64_t size = 0;
    std::int64_t mtime = 0;    // seconds since the Unix epoch
    std::int64_t ctime_ns = 0; // the inode's last change, nanoseconds since the epoch
    unsigned mode = 0;         // permission bits
    std::uint64_t dev = 0, ino = 0;
};

// The names in a directory, without "." and "..", as the host lists them, in
// one block (each name followed by a NUL): made and freed in a few steps,
// however many names there are.
struct NameList {
    std::string bytes;
    std::vector<std::uint32_t> at; // where each name starts in bytes
    std::size_t size() const { return at.size(); }
    std::string_view operator[](std::size_t i) const {
        const std::size_t end = i + 1 < at.size() ? at[i + 1] - 1 : bytes.size() - 1;
        return std::string_view(bytes).substr(at[i], end - at[i]);
    }
    void add(std::string_view name) {
        at.push_back(std::uint32_t(bytes.size()));
        bytes.append(name);
        bytes.push_back('\0');
    }
    bool operator==(const NameList& o) const { return bytes == o.bytes; }
};

struct HostSpace {
    std::uint64_t total = 0, free = 0; // bytes
};

class HostFs {
  public:
    virtual ~HostFs() = default;

    virtual Host<HostStat> stat(const std::string& path) = 0;  // follows links
    virtual Host<HostStat> lstat(const std::string& path) = 0; // the link itself
    virtual Host<std::string> real_path(const std::string& path) = 0;
    // Names in a directory, without "." and "..".
    virtual Host<std::vector<std::string>> list(const std::string& dir) = 0;

    // open(2) flags and mode; the result is a host descriptor.
    virtual Host<int> open(const std::string& path, int flags, unsigned mode) = 0;
    virtual Host<std::size_t> read_at(int fd, void* buf, std::size_t n, std::uint64_t off) = 0;
    virtual Host<std::size_t> write_at(int fd, const void* buf, std::size_t n,
                                       std::uint64_t off) = 0;
    virtual Host<HostStat> fstat(int fd) = 0;
    virtual Host<> truncate(int fd, std::uint64_t size) = 0;
    virtual Host<> set_mtime(int fd, std::int64_t secs) = 0;
    virtual Host<> close(int fd) = 0;

    virtual Host<> mkdir(const std::string& path) = 0;
    virtual Host<> rmdir(const std::string& path) = 0;
    virtual Host<> unlink(const std::string& path) = 0;
    // Never replaces an existing `to` (EEXIST instead).
    virtual Host<> rename_noreplace(const std::string& from, const std::string& to) = 0;
    // Puts `from` in the place of the existing file `to` in one step: at no
    // moment is there no file of that name (rename(2)).
    virtual Host<> rename_replace(const std::string& from, const std::string& to) = 0;
    virtual Host<> chmod(const std::string& path, unsigned mode) = 0;
    virtual Host<> set_mtime_path(const std::string& path, std::int64_t secs) = 0;

    // User extended attributes; ENODATA when absent, ENOTSUP where the
    // filesystem has none.
    virtual Host<std::string> get_xattr(const std::string& path, const char* name) = 0;
    virtual Host<> set_xattr(const std::string& path, const char* name,
                             const std::string& value) = 0;
    virtual Host<> remove_xattr(const std::string& path, const char* name) = 0;

    virtual Host<HostSpace> space(const std::string& path) = 0;

    // A new regular file with no name yet in the directory `dir`, open for
    // reading and writing (O_TMPFILE): until `link_fd` names it, no listing
    // shows it and a run killed meanwhile leaves nothing behind. EOPNOTSUPP
    // where the filesystem or the host cannot (the default).
    virtual Host<int> open_unnamed(const std::string& dir, unsigned mode);
    // Gives the file of `fd` from open_unnamed the name `path`; EEXIST when
    // the name is taken (a link never replaces).
    virtual Host<> link_fd(int fd, const std::string& path);
    // Up to `n` bytes from `in` at `in_off` to `out` at `out_off`, copied
    // inside the host kernel (copy_file_range), never through this process;
    // fewer at the end of `in` or where an error cut it short (the next call
    // meets the error), and an error only when nothing moved.
    // EXDEV, EINVAL, ENOSYS or EOPNOTSUPP where the host cannot between
    // these two files (ENOSYS is the default).
    virtual Host<std::size_t> copy_range(int in, std::uint64_t in_off, int out,
                                         std::uint64_t out_off, std::size_t n);
    // An exclusive hold on the open file of `fd` (flock), kept until its
    // last descriptor closes, also by a process killed outright; EWOULDBLOCK
    // when another open of the file holds it. ENOLCK by default.
    virtual Host<> hold(int fd);

    // A directory held open, so that the names in it are looked at without
    // walking the whole path again for each. These default to calls by path
    // (dir + "/" + name) with no descriptor kept (-1).
    virtual Host<int> open_dir(const std::string& dir);
    virtual void close_dir(int dirfd);
    virtual Host<NameList> list_at(int dirfd, const std::string& dir);
    virtual Host<HostStat> lstat_at(int dirfd, const std::string& dir, const std::string& name);
    // Whether the filesystem holding the directory (held open as dirfd, or
    // by path) has its change times stamped by the host's own kernel at
    // every change, through whatever path it was made (local disks and
    // memory). False where it cannot be told, and by default.
    virtual bool keeps_change_times(int dirfd, const std::string& dir);

    // The host's clock, which stamps the files' change times: nanoseconds
    // since the Unix epoch.
    virtual std::int64_t now_ns();
};

// Whether the host kernel stamps the change times of a filesystem of this
// statfs type itself (the one list of them).
bool change_times_kept(unsigned long f_type);

// Whether a change made after `now_ns` (the host clock, read before what
// was learnt of the file) must move the file's change time away from
// st.ctime_ns. A change moves it only to the kernel's clock as the
// filesystem keeps it: a few milliseconds coarse, or whole seconds (ext4
// with small inodes, some network filesystems), so the time has to be
// older than that grain.
inline bool settled(const HostStat& st, std::int64_t now_ns) {
    constexpr std::int64_t fine_grain_ns = 50'000'000;      // the coarse clock lags a tick at most
    constexpr std::int64_t second_grain_ns = 2'000'000'000; // times of whole seconds
    const bool whole_seconds = st.ctime_ns % 1'000'000'000 == 0;
    return st.ctime_ns < now_ns - (whole_seconds ? second_grain_ns : fine_grain_ns);
}

// An open directory of a HostFs, closed when it goes; calls go relative to
// it.
class HostDir {
  public:
    HostDir() = default;
    static Host<HostDir> open(HostFs& fs, std::string path);
    HostDir(HostDir&& o) noexcept { *this = std::move(o); }
    HostDir& operator=(HostDir&& o) noexcept;
    ~HostDir() { reset(); }

    const std::string& path() const { return path_; }
    Host<NameList> list() const { return fs_->list_at(fd_, path_); }
    Host<HostStat> lstat(const std::string& name) const { return fs_->lstat_at(fd_, path_, name); }
    bool keeps_change_times() const { return fs_ && fs_->keeps_change_times(fd_, path_); }

  private:
    void reset();
    HostFs* fs_ = nullptr;
    int fd_ = -1;
    std::string path_;
};

// The host's own filesystem.
std::shared_ptr<HostFs> posix_fs();

} // namespace pc::dos
