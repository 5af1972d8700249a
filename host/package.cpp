#include "host/package.h"
#include "host/lesson_files.h"

#include "pc/crt/program_file.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace fs = std::filesystem;

const std::array<PackedProgram, 20> packed_programs = {{
    {"q001.ex_", "q001"}, {"q002.ex_", "q002"}, {"q003.ex_", "q003"}, {"q004.ex_", "q004"},
    {"q005.ex_", "q005"}, {"q011.ex_", "q011"}, {"q012.ex_", "q012"}, {"q021.ex_", "q021"},
    {"q022.ex_", "q022"}, {"q023.ex_", "q023"}, {"q031.ex_", "q031"}, {"q032.ex_", "q032"},
    {"q041.ex_", "q041"}, {"q042.ex_", "q042"}, {"q051.ex_", "q051"}, {"q052.ex_", "q052"},
    {"q000.ex_", "q000"}, {"q.ex_", "quor"},     {"r.ex_", "r"},       {"opral.ex_", "opral"},
}};

namespace {

constexpr std::string_view installer = "install";

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string image_for(std::string_view program, std::span<const pc::ProgramInfo> table) {
    const pc::ProgramInfo* p = pc::find_program(table, program);
    return pc::image::make(program, p ? p->summary : "not built yet");
}

} // namespace

bool write_file(const fs::path& p, std::string_view bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(f.flush());
}

std::string write_package_disk(const fs::path& dir, const fs::path& files,
                               std::span<const pc::ProgramInfo> table) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot make " + dir.string() + ": " + ec.message();

    bool ok = write_file(dir / "install.exe", image_for(installer, table));
    for (const auto& p : packed_programs) ok = ok && write_file(dir / p.file, image_for(p.program, table));
    if (!ok) return "cannot write the program images into " + dir.string();

    if (fs::is_directory(files, ec)) {
        for (const auto& e : fs::directory_iterator(files, ec)) {
            if (!e.is_regular_file(ec) || e.path().filename() == "README.md") continue;
            fs::copy_file(e.path(), dir / lower(e.path().filename().string()),
                          fs::copy_options::overwrite_existing, ec);
            if (ec) return "cannot copy " + e.path().string() + ": " + ec.message();
        }
    }

    // Placeholders for what the package/ folder does not hold yet. Empty
    // configuration and help files make the file manager use its defaults.
    for (std::string_view name : {"quor.cfg", "pemo.exp"})
        if (!fs::exists(dir / name, ec) && !write_file(dir / name, ""))
            return "cannot write " + std::string(name);
    // The lesson table and the lesson files, made from the lesson sources.
    if (std::string e = write_lesson_files(dir, files); !e.empty()) return e;
    return {};
}

namespace {

// The content of a package disk: each file's name, size and bytes, in name
// order, folded into 64 bits (FNV-1a); and the names and sizes alone, which
// say whether a copy is still whole.
struct Content {
    std::uint64_t hash = 14695981039346656037ull;
    std::vector<std::pair<std::string, std::uintmax_t>> files;

    // FNV-1a over 64-bit words (the tail byte by byte): the package is
    // hashed at every start, so a word a step.
    void add(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, b + i, 8);
            hash = (hash ^ w) * 1099511628211ull;
            hash ^= hash >> 29;
        }
        for (; i < n; ++i) hash = (hash ^ b[i]) * 1099511628211ull;
    }
};

std::string listing(const fs::path& dir, Content& c, bool with_bytes) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        c.files.emplace_back(it->path().lexically_relative(dir).string(), it->file_size(ec));
    }
    if (ec) return "cannot read " + dir.string() + ": " + ec.message();
    std::sort(c.files.begin(), c.files.end());
    if (!with_bytes) return {};
    for (const auto& [name, size] : c.files) {
        c.add(name.data(), name.size() + 1);
        c.add(&size, sizeof size);
        std::ifstream f(dir / name, std::ios::binary);
        char buf[16384];
        std::uintmax_t got = 0;
        while (f.read(buf, sizeof buf) || f.gcount() > 0) {
            c.add(buf, std::size_t(f.gcount()));
            got += std::uintmax_t(f.gcount());
        }
        if (f.bad() || got != size) return "cannot read " + (dir / name).string();
    }
    return {};
}

std::string hex(std::uint64_t v) {
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

// What the host says of each file of a package without reading it: name,
// size, device, inode, modification and change times, in name order. Equal
// stamps mean equal content, unless a file was written again within the
// resolution of the host's clock; `settled` is false while any file is that
// young, and such a stamp is not trusted.
std::string stamp(const fs::path& dir, Content& c, bool& settled) {
    std::error_code ec;
    std::vector<std::string> lines;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long young = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() - 2'000'000'000ll;
    settled = true;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        if (::stat(it->path().c_str(), &st) != 0) return {};
        if (!S_ISREG(st.st_mode)) continue;
        const long long m = st.st_mtim.tv_sec * 1'000'000'000ll + st.st_mtim.tv_nsec;
        const long long ch = st.st_ctim.tv_sec * 1'000'000'000ll + st.st_ctim.tv_nsec;
        settled = settled && m < young && ch < young;
        std::string line = it->path().lexically_relative(dir).string();
        c.files.emplace_back(line, std::uintmax_t(st.st_size));
        char nums[128];
        std::snprintf(nums, sizeof nums, "%c%lld %llu %llu %lld %lld\n", '\0', static_cast<long long>(st.st_size),
                      static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino), m, ch);
        line.append(nums, 1 + std::strlen(nums + 1));
        lines.push_back(std::move(line));
    }
    if (ec) return {};
    std::sort(lines.begin(), lines.end());
    std::sort(c.files.begin(), c.files.end());
    std::string out = dir.string() + '\n';
    for (const auto& l : lines) out += l;
    return out;
}

// The content hash of the package a stamp was taken of, kept in the copies
// folder beside the copies (one file for each package folder, named by the
// folder's path), so that an unchanged package is not read again at each
// start.
fs::path seen_file(const fs::path& own, const fs::path& from) {
    Content name;
    name.add(from.c_str(), from.native().size());
    return own / ("seen-" + hex(name.hash));
}

bool seen(const fs::path& file, const std::string& key, std::uint64_t& hash) {
    std::ifstream f(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (text.size() != key.size() + 17 || text[16] != '\n' || text.compare(17, std::string::npos, key) != 0)
        return false;
    std::uint64_t v = 0;
    for (int i = 0; i < 16; ++i) {
        const char ch = text[std::size_t(i)];
        const int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
        if (d < 0) return false;
        v = v << 4 | std::uint64_t(d);
    }
    hash = v;
    return true;
}

// A name no other process picks: the pid and a counter.
std::string unique_suffix() {
    static unsigned n = 0;
    return std::to_string(::getpid()) + "-" + std::to_string(++n) + "-" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007);
}

// Written aside and renamed into place: a run reading it sees all or none.
void remember(const fs::path& file, const std::string& key, std::uint64_t hash) {
    std::string aside = file.filename().string();
    aside.insert(0, 1, '.');
    aside += '.';
    aside += unique_suffix();
    const fs::path tmp = file.parent_path() / aside;
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << hex(hash) << '\n' << key;
        if (!f) {
            f.close();
            std::error_code ec;
            fs::remove(tmp, ec);
            return;
        }
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) fs::remove(tmp, ec);
}

bool marked(const fs::path& own) {
    std::error_code ec;
    return fs::is_directory(own, ec) && fs::is_regular_file(own / own_mark, ec);
}

// The copies folder, made with its mark in one step (a marked folder renamed
// into place), so that no one ever sees it half made.
std::string own_folder(const fs::path& data, fs::path& own) {
    own = data / copies_folder;
    if (marked(own)) return {};
    std::error_code ec;
    if (fs::exists(own, ec) || ec)
        return own.string() + " is not mirtel's (it has no " + std::string(own_mark) + " in it); it is left alone";
    const fs::path tmp = data / ("." + std::string(copies_folder) + "." + unique_suffix());
    fs::create_directories(tmp, ec);
    if (ec) return "cannot make " + tmp.string() + ": " + ec.message();
    std::ofstream(tmp / own_mark) << "mirtel keeps the copies of its package disk (drive A:) in this folder\n"
                                     "and replaces or removes them as it needs.\n";
    fs::rename(tmp, own, ec);
    if (ec) fs::remove_all(tmp, ec); // another run made it first
    if (!marked(own)) return "cannot make " + own.string();
    return {};
}

// What a run killed while making the copies folder left: a hidden folder
// holding the mark alone. Once the folder stands, such a one is no use.
void clean_unborn(const fs::path& data) {
    const std::string prefix = "." + std::string(copies_folder) + ".";
    std::error_code ec;
    std::vector<fs::path> gone;
    for (fs::directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        std::error_code kind;
        if (!p.filename().string().starts_with(prefix) || it->is_symlink(kind) || !it->is_directory(kind))
            continue;
        std::size_t n = 0;
        bool only_mark = true;
        for (fs::directory_iterator in(p, kind), e; !kind && in != e; in.increment(kind))
            only_mark = only_mark && ++n == 1 && in->path().filename() == own_mark;
        if (!kind && only_mark) gone.push_back(p);
    }
    for (const auto& g : gone) fs::remove_all(g, ec);
}

int lock_dir(const fs::path& dir, int how) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, how) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The same directory as the one `fd` holds still stands at `dir`.
bool still_there(int fd, const fs::path& dir) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::stat(dir.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the copies and half-made copies in `own` that no run holds, except
// `keep`. A folder is first renamed aside, so no run can take it meanwhile.
void clean(const fs::path& own, const std::string& keep) {
    std::error_code ec;
    std::vector<fs::path> gone;
    for (fs::directory_iterator it(own, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& e = *it;
        const std::string n = e.path().filename().string();
        std::error_code kind;
        if (n == keep || n == own_mark || e.is_symlink(kind) || !e.is_directory(kind)) continue;
        const int fd = lock_dir(e.path(), LOCK_EX | LOCK_NB);
        if (fd < 0) continue; // in use
        const fs::path aside = own / ("old-" + unique_suffix());
        if (still_there(fd, e.path())) {
            fs::rename(e.path(), aside, ec);
            if (!ec) gone.push_back(aside);
        }
        ::close(fd);
    }
    for (const auto& g : gone) fs::remove_all(g, ec);
}

} // namespace

PackageCopy::~PackageCopy() {
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

PackageCopy::PackageCopy(PackageCopy&& o) noexcept
    : dir_(std::move(o.dir_)), lock_fd_(std::exchange(o.lock_fd_, -1)), made_(o.made_) {}

PackageCopy& PackageCopy::operator=(PackageCopy&& o) noexcept {
    if (this != &o) {
        if (lock_fd_ >= 0) ::close(lock_fd_);
        dir_ = std::move(o.dir_);
        lock_fd_ = std::exchange(o.lock_fd_, -1);
        made_ = o.made_;
    }
    return *this;
}

std::string take_package_copy(const fs::path& from, const fs::path& data, PackageCopy& out) {
    out = PackageCopy{};
    std::error_code ec;
    if (!fs::is_directory(from, ec)) return "no package disk at " + from.string();
    fs::path own;
    if (std::string e = own_folder(data, own); !e.empty()) return e;
    clean_unborn(data);
    // A package whose files the host reports as they were at an earlier
    // start has the content it had then; any other is read whole.
    Content want;
    bool settled = false;
    const std::string key = stamp(from, want, settled);
    const fs::path seen_at = seen_file(own, from);
    if (key.empty() || !settled || !seen(seen_at, key, want.hash)) {
        // A package being written anew (a build) reads differently from one
        // moment to the next: read it again.
        for (int tries = 0;; ++tries) {
            want = Content{};
            std::string e = listing(from, want, true);
            if (e.empty()) break;
            if (tries == 2) return e;
        }
        Content after;
        bool still = false;
        if (settled && !key.empty() && stamp(from, after, still) == key && still) remember(seen_at, key, want.hash);
    }
    std::string name = "disk-" + hex(want.hash);
    fs::path dir = own / name;

    bool made = false, damaged_in_use = false;
    // A few rounds: a copy another run has just put aside or is cleaning is
    // made again.
    for (int round = 0; round < 4; ++round) {
        if (fs::is_directory(dir, ec)) {
            const int fd = lock_dir(dir, LOCK_SH);
            if (fd < 0 || !still_there(fd, dir)) { // put aside meanwhile
                if (fd >= 0) ::close(fd);
                continue;
            }
            Content have;
            if (listing(dir, have, false).empty() && have.files == want.files) {
                out.dir_ = dir;
                out.lock_fd_ = fd;
                out.made_ = made;
                clean(own, name);
                return {};
            }
            ::close(fd);
            // Damaged from outside. No run holds it: put it aside for the
            // cleaning. Another run still reads it: leave it to that run.
            const int ex = lock_dir(dir, LOCK_EX | LOCK_NB);
            if (ex >= 0) {
                if (still_there(ex, dir)) fs::rename(dir, own / ("bad-" + unique_suffix()), ec);
                ::close(ex);
            } else {
                damaged_in_use = true;
            }
        }
        const fs::path tmp = own / ("new-" + unique_suffix());
        fs::create_directory(tmp, ec);
        if (ec) return "cannot make " + tmp.string() + ": " + ec.message();
        int fd = lock_dir(tmp, LOCK_EX);
        if (fd >= 0 && !still_there(fd, tmp)) { // cleaned away by another run before it was held
            ::close(fd);
            fd = -1;
        }
        if (fd < 0) continue;
        fs::copy(from, tmp, fs::copy_options::recursive, ec);
        Content got;
        if (!ec && !listing(tmp, got, true).empty()) {
            ::close(fd);
            fs::remove_all(tmp, ec);
            continue;
        }
        if (!ec && got.hash != want.hash) {
            // The package changed since it was read: the copy is of the
            // package as it is now, and goes by the name of that content.
            want = std::move(got);
            name = "disk-" + hex(want.hash);
            dir = own / name;
            damaged_in_use = false;
        }
        if (ec) {
            const std::string why = ec.message();
            ::close(fd);
            fs::remove_all(tmp, ec);
            return "cannot copy the package disk to " + tmp.string() + ": " + why;
        }
        if (damaged_in_use) {
            // A copy of this run's own beside the damaged one; the cleaning
            // removes both once no run holds them.
            const fs::path mine = own / (name + "." + unique_suffix());
            fs::rename(tmp, mine, ec);
            if (!ec && ::flock(fd, LOCK_SH) == 0) {
                out.dir_ = mine;
                out.lock_fd_ = fd;
                out.made_ = true;
                clean(own, name);
                return {};
            }
        } else {
            fs::rename(tmp, dir, ec); // fails when another run was quicker: use its copy
            made = made || !ec;
        }
        ::close(fd);
        if (fs::exists(tmp, ec)) fs::remove_all(tmp, ec);
    }
    return "cannot make a copy of the package disk in " + own.string();
}

} // namespace host
