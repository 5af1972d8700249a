// The DOS kernel's speed where the file manager leans on it: listing a
// directory of 600 entries with find first/next (as it stands, and just
// after every file in it changed on the host), and copying 10 MiB in
// blocks of 20,480 bytes through DOS handles, measured beside the same copy
// made with host read/write in the same run. The DOS copy must keep at
// least 80% of the host's throughput (the ratio counter of BM_CopyRatio).
#include "pc/crt/runtime.h"
#include "pc/dos/dos.h"
#include "tests/support/tree.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t block = 20480;
constexpr std::size_t copy_bytes = 10 * 1024 * 1024;

struct probe final : pc::crt::runtime {
    using runtime::runtime;
    int main(int, char**) override { return 0; }
};

struct Bench {
    testing_support::Tree c;
    std::unique_ptr<pc::Machine> m;
    std::unique_ptr<probe> rt;
    void boot() {
        pc::MachineSettings s;
        s.pace = pc::Clock::Pace::instant;
        pc::dos::Mount mt;
        mt.host_dir = c.root();
        s.dos.mounts = {mt};
        m = std::make_unique<pc::Machine>(s);
        rt = std::make_unique<probe>(*m);
    }
};

void BM_FindOver600Files(benchmark::State& state) {
    Bench b;
    // Mostly DOS-style names, some long ones that need aliases.
    for (int i = 0; i < 600; ++i) {
        char name[64];
        if (i % 10 == 0)
            std::snprintf(name, sizeof name, "A long document name %d.text", i);
        else
            std::snprintf(name, sizeof name, "f%05d.txt", i);
        b.c.file(name, "x");
    }
    b.boot();
    std::size_t found = 0;
    for (auto _ : state) {
        pc::crt::ffblk f;
        for (int r = b.rt->findfirst("C:\\*.*", &f, 0x17); r == 0; r = b.rt->findnext(&f))
            ++found;
    }
    if (found != 600 * std::size_t(state.iterations())) state.SkipWithError("wrong count");
    state.SetItemsProcessed(std::int64_t(found));
}
BENCHMARK(BM_FindOver600Files)->Unit(benchmark::kMillisecond);

// The same find when every file has just changed on the host (its mode set
// again), so that no attribute read before may be reused.
void BM_FindOver600ChangedFiles(benchmark::State& state) {
    Bench b;
    std::vector<std::string> paths;
    for (int i = 0; i < 600; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "f%05d.txt", i);
        b.c.file(name, "x");
        paths.push_back(b.c.path(name));
    }
    b.boot();
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const std::string& p : paths)
            ::chmod(p.c_str(), 0644);
        state.ResumeTiming();
        pc::crt::ffblk f;
        for (int r = b.rt->findfirst("C:\\*.*", &f, 0x17); r == 0; r = b.rt->findnext(&f))
            ++found;
    }
    if (found != 600 * std::size_t(state.iterations())) state.SkipWithError("wrong count");
    state.SetItemsProcessed(std::int64_t(found));
}
BENCHMARK(BM_FindOver600ChangedFiles)->Unit(benchmark::kMillisecond);

double dos_copy(Bench& b) {
    const auto t0 = std::chrono::steady_clock::now();
    const int in = b.rt->_open("C:\\SOURCE.BIN", 0);
    const int out = b.rt->_creat("C:\\TARGET.BIN", 0);
    std::vector<char> buf(block);
    std::size_t total = 0;
    for (int n; (n = b.rt->_read(in, buf.data(), block)) > 0; total += std::size_t(n))
        b.rt->_write(out, buf.data(), unsigned(n));
    b.rt->_close(out);
    b.rt->_close(in);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return double(total) / s;
}

double host_copy(Bench& b) {
    const auto t0 = std::chrono::steady_clock::now();
    const int in = ::open(b.c.path("source.bin").c_str(), O_RDONLY);
    const int out = ::open(b.c.path("host.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    std::vector<char> buf(block);
    std::size_t total = 0;
    for (ssize_t n; (n = ::read(in, buf.data(), block)) > 0; total += std::size_t(n))
        if (::write(out, buf.data(), std::size_t(n)) != n) break;
    ::close(out);
    ::close(in);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return double(total) / s;
}

void BM_CopyRatio(benchmark::State& state) {
    Bench b;
    b.c.file("source.bin", std::string(copy_bytes, 'c'));
    b.boot();
    double dos_rate = 0, host_rate = 0;
    for (auto _ : state) {
        // Both copies in the same iteration, in turn, so that the page cache
        // and the machine's load treat them alike.
        dos_rate += dos_copy(b);
        host_rate += host_copy(b);
    }
    const double n = double(state.iterations());
    state.counters["dos_MiBps"] = dos_rate / n / (1024 * 1024);
    state.counters["host_MiBps"] = host_rate / n / (1024 * 1024);
    state.counters["ratio"] = dos_rate / host_rate;
    if (dos_rate < 0.8 * host_rate) state.SkipWithError("DOS copy below 80% of the host's");
}
BENCHMARK(BM_CopyRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
