// The file manager's work per key over a directory of 600 entries: the
// re-read (DOS find over the host directory), the sort and the grid redraw.
#include "filemgr/quor.h"
#include "tests/support/tree.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Fixture {
    testing_support::Tree c;
    std::unique_ptr<pc::Machine> m;
    std::unique_ptr<filemgr::quor> q;

    // 599 files in reverse name order on the host, and the drive entry.
    Fixture() {
        char name[16];
        for (int i = 598; i >= 0; --i) {
            std::snprintf(name, sizeof name, "f%03d.%c", i, 'a' + i % 26);
            c.file(name, std::string(std::size_t(i), 'x'));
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
};

void BM_RereadSortRedraw(benchmark::State& st) {
    Fixture f;
    for (auto _ : st) {
        f.q->getcwd(f.q->p_path, sizeof f.q->p_path);
        f.q->ffind();
        f.q->idisp();
    }
    st.counters["entries"] = f.q->mtot;
}
BENCHMARK(BM_RereadSortRedraw)->Unit(benchmark::kMicrosecond);

// The sort alone, each time from the order the host gave.
void BM_Sort(benchmark::State& st) {
    Fixture f;
    f.q->select_sort = int(st.range(0));
    auto& q = *f.q;
    std::vector<char> names(sizeof q.mname);
    // Put the table back into reverse order before each sort.
    for (int i = 0; i < q.mtot - q.drive_cnt; ++i) {
        const int j = q.mtot - q.drive_cnt - 1 - i;
        std::memcpy(&names[std::size_t(j) * 13], q.mname[i], 13);
    }
    for (auto _ : st) {
        st.PauseTiming();
        std::memcpy(q.mname, names.data(), std::size_t(q.mtot - q.drive_cnt) * 13);
        st.ResumeTiming();
        q.isort(q.mtot, q.mdcnt, q.drive_cnt);
    }
}
BENCHMARK(BM_Sort)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Redraw(benchmark::State& st) {
    Fixture f;
    for (auto _ : st)
        f.q->idisp();
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMicrosecond);

// One DOS find over the same directory, for the share the kernel takes.
void BM_DosFindOnly(benchmark::State& st) {
    Fixture f;
    pc::crt::ffblk b;
    int n = 0;
    for (auto _ : st) {
        n = 0;
        for (int done = f.q->findfirst("*.*", &b, pc::crt::FA_RDONLY | pc::crt::FA_SYSTEM); !done;
             done = f.q->findnext(&b))
            ++n;
    }
    st.counters["found"] = n;
}
BENCHMARK(BM_DosFindOnly)->Unit(benchmark::kMicrosecond);

} // namespace
