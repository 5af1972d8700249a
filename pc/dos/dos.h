// The DOS kernel over host directories: drives, per-drive current
// directories, find first/next, files by name and by handle, attributes,
// time stamps, free space, critical errors, processes' handle tables and
// DOS's tables in machine memory. `int21` is the register interface;
// everything else is the same services for the C run time and the command
// interpreter, returning a value or the DOS error code.
#pragma once
#include "pc/dos/result.h"
#include "pc/dev/clock.h"
#include "pc/dos/critical.h"
#include "pc/dos/drives.h"
#include "pc/dos/find.h"
#include "pc/dos/handles.h"
#include "pc/dos/sysvars.h"
#include "pc/base/memory.h"
#include "pc/base/regs.h"

#include <array>
#include <functional>
#include <span>

namespace pc {
class Printer;
}

namespace pc::dos {

// The character devices' far ends: the console and the printer.
struct Devices {
    std::function<void(u8)> con_out;
    std::function<u8()> con_in; // waits for a key; its ASCII code
    Printer* printer = nullptr;
};

struct DiskFree {
    Geometry geometry;
};

class Dos final {
  public:
    Dos(Memory& m, Clock& c, Devices devs, const DosSettings& s);
    ~Dos();
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;

    DosVersion version() const { return version_; }
    void int21(Regs& r);

    // --- drives (0 = A) ---
    int current_drive() const { return current_; }
    void set_current_drive(int d); // a drive DOS does not have: no change
    int lastdrive() const { return lastdrive_; }
    bool mounted(int d) const;
    void set_drive_state(int d, DriveState s, int tries = 0);
    void set_quota(int d, std::optional<std::uint64_t> bytes);
    Result<DiskFree> disk_free(int d);

    // --- directories ---
    // The current directory of a drive without drive and leading backslash
    // ("WORK\SUB"; "" at the root), as INT 21h 47h gives it.
    Result<std::string> current_dir(int d);
    Result<> chdir(std::string_view path);
    Result<> mkdir(std::string_view path);
    Result<> rmdir(std::string_view path);
    using FindState = std::span<u8, dta::reserved>;
    Result<FindEntry> find_first(std::string_view pattern, u8 attrib, FindState state);
    Result<FindEntry> find_next(FindState state);

    // --- files by name ---
    Result<> remove(std::string_view path);
    Result<> rename(std::string_view from, std::string_view to);
    Result<u8> get_attrib(std::string_view path);
    // Whether two paths name the same host file, by device and inode, through
    // any name, link or drive letter (false when either is missing or a
    // character device).
    Result<bool> same_file(std::string_view a, std::string_view b);
    // The file `from` takes the place of the existing file `to` of the same
    // drive in one step, under the host name `to` resolved to; the old
    // contents go only then. Refused for a read-only target and for one file
    // under two names.
    Result<> replace(std::string_view from, std::string_view to);
    // Whether the path names a character device (CON, PRN, NUL...).
    bool is_device(std::string_view path) const;
    Result<> set_attrib(std::string_view path, u8 attrib);

    // --- files by handle ---
    Result<u16> open(std::string_view path, u8 access);       // 0 read, 1 write, 2 both
    Result<u16> create(std::string_view path, u8 attrib);     // truncates an existing file
    Result<u16> create_new(std::string_view path, u8 attrib); // fails on an existing one
    // A read or write moves fewer bytes than asked at the end of the file
    // and on a full disk; that is not an error, as in DOS.
    Result<std::size_t> read(u16 h, std::span<u8> buf);
    Result<std::size_t> write(u16 h, std::span<const u8> buf); // empty: cut the file here
    Result<std::uint32_t> seek(u16 h, std::int32_t offset, u8 whence);
    Result<> close(u16 h);
    Result<Stamp> get_stamp(u16 h);
    Result<> set_stamp(u16 h, Stamp s);
    Result<u16> dup(u16 h);
    Result<> dup2(u16 h, u16 to);
    Result<u16> device_info(u16 h); // IOCTL 00h

    // --- the work files of the safe copy (copy.h) ---
    // A new file with no name, open for reading and writing, in the
    // directory that holds or would hold `near`, where the host can make
    // one: a run killed before `name_file` leaves nothing of it.
    // invalid_function where the host or its filesystem cannot.
    Result<u16> create_unnamed(std::string_view near);
    // The unnamed file of `h` gets the new name `path` in its directory
    // (file_exists when the name is taken: a name is never replaced).
    Result<> name_file(u16 h, std::string_view path);
    // An exclusive hold on the host file of `h` until it is closed (or its
    // process dies), which tells `sweep_work_files` it is in use;
    // file_not_found when its name no longer names it (another run swept it
    // away before the hold).
    Result<> hold(u16 h);
    // Removes the work files (names `is_work_name` accepts) that no open
    // file holds from the directory that holds or would hold `near`: left
    // there by a run that was killed. Once per directory in a run; a drive
    // that is read-only, not ready or write-protected is left alone.
    void sweep_work_files(std::string_view near, bool (*is_work_name)(std::string_view host));
    // Up to `n` bytes from the position of `src` to that of `dst`, copied
    // by the host kernel (both positions move on); fewer at the end of the
    // source or where an error stopped it. Nothing where the host cannot,
    // or where the bytes must pass through `read` and `write` to be counted
    // or checked (a device, a drive with a quota or not ready, a file
    // reaching the 32-bit size): the caller reads and writes instead, and
    // meets any error there.
    std::optional<std::size_t> copy_range(u16 src, u16 dst, std::size_t n);

    // --- processes: each has its own handle table, inherited from its
    // parent; ending it closes what it left open. ---
    int begin_process();
    void end_process(int id);

    // The handler DOS calls on a critical error; returns the one before.
    // Without one the failing call fails.
    CriticalHandler set_critical_handler(CriticalHandler h);

    // ES:BX of AH=52h.
    static constexpr u16 sysvars_segment() { return layout::segment; }
    static constexpr u16 sysvars_offset() { return layout::sysvars; }

  private:
    // A DOS path made absolute: the drive and its canonical components.
    struct Parsed {
        int drive = 0;
        std::vector<std::string> parts;
    };
    // Where a parsed path is on the host.
    struct Located {
        Drive* drive = nullptr;
        std::string dir;   // host path of the directory holding it
        std::string entry; // its entry in that directory (a link stays a link)
        std::string path;  // the object itself (a link inside the drive followed)
        bool exists = false;
        HostStat st;
    };
    Result<Parsed> parse(std::string_view path, bool wild_last = false) const;
    Result<Located> locate(const Parsed& p);
    // parse, the critical-error check of the drive, locate.
    Result<Located> lookup(std::string_view path, bool write, Parsed* parsed = nullptr);
    bool is_cwd_or_above(const Parsed& p) const;
    Result<> ready(int d, bool write, u8 area);
    Result<> writable(int d);
    Result<u16> open_file(std::string_view path, u8 access, u8 attrib, int how);
    Result<OpenFile*> file(u16 h, u8 need = 3);
    Result<u16> new_handle(OpenFile f);
    void release(OpenFile& f);
    Result<> flush_stamp(OpenFile& f);
    Result<FindEntry> deliver(Search& s, FindState state);
    // The kept listing of the directory whose stat is `dir`, when it is
    // known unchanged since it was read; else null.
    std::shared_ptr<const Listing> kept_listing(const HostStat& dir);
    // The listing of a directory just read (the map made before when the
    // names are the same); `now` is the host clock before the read,
    // `stamped` whether the host kernel stamps the directory's change times.
    std::shared_ptr<const Listing> listing(NameList host, const HostStat& dir, std::int64_t now,
                                           bool stamped);
    void keep_first(KeptListing* kept);
    void sync_tables();
    Process& proc() { return procs_.back(); }

    Memory& mem_;
    Clock& clock_;
    Devices devs_;
    std::shared_ptr<HostFs> fs_;
    DosVersion version_;
    std::array<std::unique_ptr<Drive>, 26> drives_;
    int current_ = 2;
    int lastdrive_ = 5;
    std::array<OpenFile, files> sft_{};
    std::vector<Process> procs_;
    std::vector<int> proc_ids_;
    int next_proc_ = 1;
    std::array<Search, search_slots> searches_{};
    std::uint32_t next_serial_ = 1;
    std::uint64_t search_clock_ = 0;
    std::array<KeptListing, listings_kept> listings_{}; // newest first
    std::vector<std::string> swept_;                    // host directories swept of work files
    StampCache stamps_;
    CriticalHandler critical_;
    u16 dta_seg_, dta_off_; // the disk transfer area of INT 21h 4Eh/4Fh
};

} // namespace pc::dos
