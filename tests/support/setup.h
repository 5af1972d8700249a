// What tests set up over their host directory trees: the drives of the
// emulated PC, files in bulk, and modification times.
#pragma once
#include "pc/dos/drives.h"
#include "tests/support/host_tree.h"

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace testing_support {

// Drive C: over `c` with `cwd` as its current directory, and A: over `a`
// (current directory `a_cwd`) when there is one; `current` is the drive
// current at start.
inline pc::dos::DosSettings drives(const Tree& c, const std::string& cwd = "\\",
                                   const Tree* a = nullptr, const std::string& a_cwd = "\\",
                                   char current = 'C') {
    pc::dos::DosSettings s;
    s.mounts.push_back({'C', c.root(), cwd});
    if (a) s.mounts.push_back({'A', a->root(), a_cwd});
    s.current = current;
    return s;
}

// How files() names and fills its files.
struct FileSet {
    const char* name = "f%03d"; // a printf format of the index: F000, F001, ...
    int bytes = -1;             // the size of each file; -1: file i holds i bytes
};

// n files below `dir` (empty, or ending in '/'), all of the letter 'x'.
inline void files(Tree& t, int n, const std::string& dir = "", FileSet set = {}) {
    char name[32];
    for (int i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, set.name, i);
        t.file(dir + name, std::string(std::size_t(set.bytes < 0 ? i : set.bytes), 'x'));
    }
}

// A local time of the host, as the DOS kernel reads file times.
inline std::time_t local(int y, int mo, int d, int h, int mi, int s) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Sets the access and modification time of a host file (of a link itself,
// not of what it points to); false when the host refuses.
inline bool set_mtime(const std::string& path, std::time_t t) {
    const timespec ts[2] = {{t, 0}, {t, 0}};
    return ::utimensat(AT_FDCWD, path.c_str(), ts, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace testing_support
