// The file manager's work when it enters a directory: the DOS find over the
// host directory, the sort and the grid redraw, in directories of 600, 6,000
// and 60,000 files.
//
// First entry: the kernel has no listing of the directory kept (a name in it
// changed since), so it reads and maps every name. The floor of 60,000 is
// what `ls -f | wc -l` does: a readdir loop over the same names; in the
// smaller directories, where the table's 600 entries are a large part of
// the work, it also looks at the first 600 names with fstatat, as any
// program showing them must.
//
// Re-read with the listing kept: the directory is unchanged since the last
// entry, so the kernel takes the names it read before (which is why this
// case comes out under its floor). The floor for 600
// entries is what any program listing them pays: opendir, readdir and
// fstatat of each; in the larger directories the table still keeps 600
// entries, so the floor is reading the names alone.
#include "bench/paired.h"
#include "programs/quor/quor.h"
#include "tests/support/host_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace {

struct Fixture {
    testing_support::Tree c;
    std::unique_ptr<pc::Machine> m;
    std::unique_ptr<filemgr::quor> q;
    std::string moved = "f00000.a"; // the name that changes
    int changes = 0;

    explicit Fixture(int files) {
        char name[16];
        for (int i = files - 1; i >= 0; --i) {
            std::snprintf(name, sizeof name, "f%05d.%c", i, 'a' + i % 26);
            c.file(name, std::string(std::size_t(i % 100), 'x'));
        }
        pc::MachineSettings s;
        s.pace = pc::Clock::Pace::instant;
        s.dos.mounts.push_back({'C', c.root(), "\\"});
        m = std::make_unique<pc::Machine>(s);
        q = std::make_unique<filemgr::quor>(*m);
        q->i_cfg();
        q->iinit();
        q->getcwd(q->p_path, sizeof q->p_path);
        q->ffind();
    }
    void enter() {
        q->getcwd(q->p_path, sizeof q->p_path);
        q->ffind();
        q->idisp();
    }
    // One name of the directory changes to one it never had, so that no
    // kept listing holds it: the next entry is a first one.
    void change() {
        char to[24];
        std::snprintf(to, sizeof to, "g%d.a", changes++);
        std::rename(c.path(moved).c_str(), c.path(to).c_str());
        moved = to;
    }
};

// One fixture per size, shared by the cases.
Fixture& fixture(int files) {
    static std::map<int, std::unique_ptr<Fixture>> made;
    auto& f = made[files];
    if (!f) f = std::make_unique<Fixture>(files);
    return *f;
}

// What a host program pays to list a directory, with a stat of the first
// `stats` entries.
std::size_t host_list(const std::string& dir, std::size_t stats) {
    DIR* d = ::opendir(dir.c_str());
    std::size_t n = 0;
    struct stat st;
    while (const dirent* e = ::readdir(d)) {
        if (n < stats) ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW);
        ++n;
    }
    ::closedir(d);
    benchmark::DoNotOptimize(n);
    return n;
}

void first_entry(benchmark::State& st) {
    const int files = int(st.range(0));
    Fixture& f = fixture(files);
    bench::paired(
        st, "file manager first entry " + std::to_string(files), 1.5, [&] { f.enter(); },
        [&] { host_list(f.c.root(), files < 60'000 ? 600 : 0); }, [&] { f.change(); });
    st.counters["entries"] = f.q->mtot;
}

void reread_kept(benchmark::State& st) {
    const int files = int(st.range(0));
    Fixture& f = fixture(files);
    f.enter(); // the listing is kept from here on
    const bool small = files <= 600;
    bench::paired(
        st, "file manager re-read kept " + std::to_string(files), small ? 1.1 : 1.5,
        [&] { f.enter(); }, [&] { host_list(f.c.root(), small ? 600 : 0); });
    st.counters["entries"] = f.q->mtot;
}

} // namespace

BENCHMARK(first_entry)
    ->Arg(600)
    ->Arg(6'000)
    ->Arg(60'000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(reread_kept)
    ->Arg(600)
    ->Arg(6'000)
    ->Arg(60'000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::run(argc, argv);
}
