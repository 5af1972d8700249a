// The file manager's work per key: the re-read of the current directory
// (DOS find over the host directory), the sort and the grid redraw, in
// directories of 600, 6,000 and 60,000 files. The floor for 600 entries is
// what any program listing them pays: opendir, readdir and fstatat of each.
// In the larger directories the table still keeps 600 entries, so the floor
// is reading the names alone.
#include "bench/paired.h"
#include "programs/quor/quor.h"
#include "tests/support/host_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

namespace {

struct Fixture {
    testing_support::Tree c;
    std::unique_ptr<pc::Machine> m;
    std::unique_ptr<filemgr::quor> q;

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
    void reread() {
        q->getcwd(q->p_path, sizeof q->p_path);
        q->ffind();
        q->idisp();
    }
};

// What a host program pays to list a directory, with or without a stat of
// each entry.
std::size_t host_list(const std::string& dir, bool stat_each) {
    DIR* d = ::opendir(dir.c_str());
    std::size_t n = 0;
    struct stat st;
    while (const dirent* e = ::readdir(d)) {
        if (stat_each) ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW);
        ++n;
    }
    ::closedir(d);
    benchmark::DoNotOptimize(n);
    return n;
}

void reread(benchmark::State& st) {
    const int files = int(st.range(0));
    Fixture f(files);
    const bool small = files <= 600;
    const std::string name = "file manager re-read " + std::to_string(files);
    bench::paired(
        st, name, small ? 1.1 : 1.5, [&] { f.reread(); }, [&] { host_list(f.c.root(), small); });
    st.counters["entries"] = f.q->mtot;
}

} // namespace

BENCHMARK(reread)->Arg(600)->Arg(6'000)->Arg(60'000)->UseManualTime()->Unit(
    benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::run(argc, argv);
}
