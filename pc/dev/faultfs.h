// A host filesystem that fails on purpose: it passes every call on to a real
// one, except those a test has chosen to fail (EIO on a read, EACCES on an
// open, ENOSPC once N bytes have been written, no extended attributes...).
#pragma once
#include "pc/dev/hostfs.h"

#include <map>

namespace pc::dos {

class FaultFs final : public HostFs {
  public:
    enum class Op {
        open,
        read,
        write,
        close,
        rename,
        unlink,
        mkdir,
        rmdir,
        chmod,
        utime,
        list,
        link
    };

    explicit FaultFs(std::shared_ptr<HostFs> real = posix_fs()) : real_(std::move(real)) {}

    // Calls of `op` on paths containing `path_part` fail with `err`, `times`
    // times (-1: always). Descriptor calls match the path they were opened with.
    void fail(Op op, int err, std::string path_part = "", int times = -1);
    // Writes succeed for `bytes` bytes in all, then fail with ENOSPC (a write
    // across the limit is cut short first, as a full disk does).
    void space_for(std::uint64_t bytes) { space_left_ = bytes; }
    // The filesystem keeps no user extended attributes (ENOTSUP).
    void without_xattrs() { xattrs_ = false; }
    // Directories are not held open: the calls relative to one go by path.
    void without_dir_fds() { dir_fds_ = false; }
    // Renames replace an existing target, as on a host whose filesystem
    // has no no-replace rename: what refuses a target must be the kernel.
    void replacing_renames() { noreplace_ = false; }
    // No unnamed files (as on a filesystem without O_TMPFILE): work files
    // have names from the start.
    void without_unnamed() { unnamed_ = false; }
    // No in-kernel copies: every byte goes through read and write.
    void without_copy_range() { ranges_ = false; }
    // The in-kernel copies that moved bytes so far.
    int copy_ranges() const { return copy_ranges_; }
    void clear();

    Host<HostStat> stat(const std::string& p) override { return real_->stat(p); }
    Host<HostStat> lstat(const std::string& p) override { return real_->lstat(p); }
    Host<std::string> real_path(const std::string& p) override { return real_->real_path(p); }
    Host<std::vector<std::string>> list(const std::string& dir) override;
    Host<int> open(const std::string& p, int flags, unsigned mode) override;
    Host<std::size_t> read_at(int fd, void* buf, std::size_t n, std::uint64_t off) override;
    Host<std::size_t> write_at(int fd, const void* buf, std::size_t n, std::uint64_t off) override;
    Host<HostStat> fstat(int fd) override { return real_->fstat(fd); }
    Host<> truncate(int fd, std::uint64_t size) override { return real_->truncate(fd, size); }
    Host<> set_mtime(int fd, std::int64_t secs) override;
    Host<> close(int fd) override;
    Host<> mkdir(const std::string& p) override;
    Host<> rmdir(const std::string& p) override;
    Host<> unlink(const std::string& p) override;
    Host<> rename_noreplace(const std::string& from, const std::string& to) override;
    Host<> rename_replace(const std::string& from, const std::string& to) override;
    Host<> chmod(const std::string& p, unsigned mode) override;
    Host<> set_mtime_path(const std::string& p, std::int64_t secs) override;
    Host<std::string> get_xattr(const std::string& p, const char* name) override;
    Host<> set_xattr(const std::string& p, const char* name, const std::string& v) override;
    Host<> remove_xattr(const std::string& p, const char* name) override;
    Host<HostSpace> space(const std::string& p) override { return real_->space(p); }
    Host<int> open_dir(const std::string& dir) override {
        return dir_fds_ ? real_->open_dir(dir) : HostFs::open_dir(dir);
    }
    void close_dir(int fd) override { real_->close_dir(fd); }
    Host<NameList> list_at(int fd, const std::string& dir) override;
    Host<HostStat> lstat_at(int fd, const std::string& dir, const std::string& name) override {
        return real_->lstat_at(fd, dir, name);
    }
    bool keeps_change_times(int fd, const std::string& dir) override {
        return real_->keeps_change_times(fd, dir);
    }
    std::int64_t now_ns() override { return real_->now_ns(); }
    Host<int> open_unnamed(const std::string& dir, unsigned mode) override;
    Host<> link_fd(int fd, const std::string& path) override;
    Host<std::size_t> copy_range(int in, std::uint64_t in_off, int out, std::uint64_t out_off,
                                 std::size_t n) override;
    Host<> hold(int fd) override { return real_->hold(fd); }

  private:
    struct Rule {
        Op op;
        int err;
        std::string part;
        int times;
    };
    // The errno a call must fail with, or 0.
    int hit(Op op, const std::string& path);
    bool any_rule(Op op, const std::string& path) const; // without counting it
    std::string path_of(int fd) const;

    std::shared_ptr<HostFs> real_;
    std::vector<Rule> rules_;
    std::map<int, std::string> paths_;
    std::int64_t space_left_ = -1;
    bool xattrs_ = true;
    bool dir_fds_ = true;
    bool noreplace_ = true;
    bool unnamed_ = true;
    bool ranges_ = true;
    int copy_ranges_ = 0;
};

} // namespace pc::dos
