// The one seam between the DOS kernel and the host: every host file call the
// machine makes goes through this interface. `posix_fs()` is the real host;
// tests hand in a FaultFs (faultfs.h) that fails chosen calls.
#pragma once
#include "pc/dos/result.h"

#include <cstdint>
#include <memory>
#include <string>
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
    std::int64_t mtime = 0; // seconds since the Unix epoch
    unsigned mode = 0;      // permission bits
    std::uint64_t dev = 0, ino = 0;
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
    virtual Host<> chmod(const std::string& path, unsigned mode) = 0;
    virtual Host<> set_mtime_path(const std::string& path, std::int64_t secs) = 0;

    // User extended attributes; ENODATA when absent, ENOTSUP where the
    // filesystem has none.
    virtual Host<std::string> get_xattr(const std::string& path, const char* name) = 0;
    virtual Host<> set_xattr(const std::string& path, const char* name,
                             const std::string& value) = 0;
    virtual Host<> remove_xattr(const std::string& path, const char* name) = 0;

    virtual Host<HostSpace> space(const std::string& path) = 0;
};

// The host's own filesystem.
std::shared_ptr<HostFs> posix_fs();

} // namespace pc::dos
