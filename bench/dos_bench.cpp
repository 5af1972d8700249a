// The DOS kernel's speed where the file manager leans on it, each beside
// its host floor in the same run:
//
//   find over 600 files      find first/next of a directory of 600 entries,
//                            against opendir, readdir and fstatat of each
//   find, files changed      the same just after every file changed on the
//                            host, so that no attribute read may be reused
//   Alt-C copy, COPY         a file copied through the run time's copyfile
//                            into a new target, as the file manager copies
//                            it (20,480-byte steps, each told to a progress
//                            counter, the source's stamp and attributes
//                            given) and as the interpreter's COPY does (the
//                            kernel's own steps); against cp's way: one
//                            copy_file_range for the whole file, repeated
//                            until it moves nothing.
//   stdio copy               fopen "rb"/"wb", fread and fwrite of 20,480
//                            bytes until feof, fclose, as a program copies
//                            through the C run time: every byte passes
//                            through the program, so its floor is a host
//                            loop of read and write of 20,480 bytes (what
//                            dd bs=20480 does).
//
// The copies move 64 MiB, or 1 GB with --big.
#include "bench/paired.h"
#include "pc/crt/runtime.h"
#include "pc/dos/dos.h"
#include "tests/support/host_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t block = 20480;
std::size_t copy_bytes = std::size_t(64) << 20;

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
    std::size_t dos_find() {
        pc::crt::ffblk f;
        std::size_t n = 0;
        for (int r = rt->findfirst("C:\\*.*", &f, 0x17); r == 0; r = rt->findnext(&f))
            ++n;
        return n;
    }
    // Each entry's status and its DOS attribute, as any lister of a DOS
    // drive over a host directory must read them.
    std::size_t host_find() {
        DIR* d = ::opendir(c.root().c_str());
        std::size_t n = 0;
        struct stat st;
        char v[64];
        while (const dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.') continue;
            ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW);
            const std::string p = c.root() + "/" + e->d_name;
            (void)::lgetxattr(p.c_str(), "user.DOSATTRIB", v, sizeof v);
            ++n;
        }
        ::closedir(d);
        return n;
    }
};

void find_600(benchmark::State& st) {
    Bench b;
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
    bench::paired(
        st, "dos find 600", 1.5, [&] { found = b.dos_find(); },
        [&] { benchmark::DoNotOptimize(b.host_find()); });
    if (found != 600) st.SkipWithError("wrong count");
}

void find_600_changed(benchmark::State& st) {
    Bench b;
    std::vector<std::string> paths;
    for (int i = 0; i < 600; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "f%05d.txt", i);
        b.c.file(name, "x");
        paths.push_back(b.c.path(name));
    }
    b.boot();
    auto touch = [&] {
        for (const std::string& p : paths)
            ::chmod(p.c_str(), 0644);
    };
    bench::paired(
        st, "dos find 600 changed", 1.5,
        [&] {
            touch();
            benchmark::DoNotOptimize(b.dos_find());
        },
        [&] {
            touch();
            benchmark::DoNotOptimize(b.host_find());
        });
}

void stdio_copy(Bench& b) {
    pc::crt::FILE* in = b.rt->fopen("C:\\SOURCE.BIN", "rb");
    pc::crt::FILE* out = b.rt->fopen("C:\\TARGET.BIN", "wb");
    std::vector<char> buf(block);
    while (!b.rt->feof(in)) {
        const std::size_t got = b.rt->fread(buf.data(), 1, block, in);
        if (got) b.rt->fwrite(buf.data(), 1, got, out);
    }
    b.rt->fclose(out);
    b.rt->fclose(in);
}

void host_copy(Bench& b) {
    const int in = ::open(b.c.path("source.bin").c_str(), O_RDONLY);
    const int out = ::open(b.c.path("host.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    std::vector<char> buf(block);
    for (ssize_t n; (n = ::read(in, buf.data(), block)) > 0;)
        if (::write(out, buf.data(), std::size_t(n)) != n) break;
    ::close(out);
    ::close(in);
}

// What cp (GNU coreutils 9) does with a regular file on one filesystem:
// the whole length asked of copy_file_range at once, again until nothing
// moves. The host kernel copies in its page cache and nothing passes
// through the process; only a reflink (which ext4 has not) is cheaper.
void cp_copy(Bench& b) {
    const int in = ::open(b.c.path("source.bin").c_str(), O_RDONLY);
    const int out = ::open(b.c.path("cp.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    while (::copy_file_range(in, nullptr, out, nullptr, SSIZE_MAX, 0) > 0) {
    }
    ::close(out);
    ::close(in);
}

// The file manager's copy: its block, a progress call for each, and the
// stamp and attributes of its list.
void alt_c_copy(Bench& b) {
    pc::crt::ftime stamp{};
    stamp.ft_year = 40;
    stamp.ft_month = 1;
    stamp.ft_day = 3;
    pc::crt::runtime::copy_opts o;
    o.block = unsigned(block);
    o.stamp = &stamp;
    o.attrib = 0x20;
    std::uint64_t told = 0;
    o.progress = [&](unsigned n) { told += n; };
    if (b.rt->copyfile("C:\\SOURCE.BIN", "C:\\TARGET.BIN", o) != 0 || told != copy_bytes)
        std::abort();
}

// The interpreter's COPY of one file to a new name.
void command_copy(Bench& b) {
    if (b.rt->copyfile("C:\\SOURCE.BIN", "C:\\TARGET.BIN") != 0) std::abort();
}

struct Copied {
    Bench b;
    Copied() {
        // The source written in pieces, so that 1 GB needs no 1 GB string.
        std::FILE* f = std::fopen(b.c.path("source.bin").c_str(), "wb");
        std::vector<char> piece(1 << 20, 'c');
        for (std::size_t done = 0; done < copy_bytes; done += piece.size())
            std::fwrite(piece.data(), 1, piece.size(), f);
        std::fclose(f);
        b.boot();
    }
    // Untimed before each job: the targets gone (each copy makes a new
    // file, as cp into an empty folder does) and the page cache written
    // out, so that no job pays for another's writes.
    void fresh() {
        for (const char* t : {"target.bin", "host.bin", "cp.bin"})
            ::unlink(b.c.path(t).c_str());
        ::sync();
    }
};

std::string sized(const char* what) {
    return std::string(what) + (copy_bytes > (std::size_t(512) << 20) ? " 1 GB" : " 64 MiB");
}

// Goal of the kernel's copies: within a tenth of cp.
void alt_c(benchmark::State& st) {
    Copied k;
    bench::paired(
        st, sized("Alt-C copy"), 1.1, [&] { alt_c_copy(k.b); }, [&] { cp_copy(k.b); },
        [&] { k.fresh(); });
    st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(copy_bytes));
}

void command(benchmark::State& st) {
    Copied k;
    bench::paired(
        st, sized("COPY"), 1.1, [&] { command_copy(k.b); }, [&] { cp_copy(k.b); },
        [&] { k.fresh(); });
    st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(copy_bytes));
}

// Goal of the stdio copy: at least 97% of the host loop's throughput.
void stdio(benchmark::State& st) {
    Copied k;
    bench::paired(
        st, sized("stdio copy"), 1 / 0.97, [&] { stdio_copy(k.b); }, [&] { host_copy(k.b); },
        [&] { k.fresh(); });
    st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(copy_bytes));
}

} // namespace

BENCHMARK(find_600)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(find_600_changed)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // --big: the copy moves 1 GB (1,000,000,000 bytes rounded to whole MiB).
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--big") == 0)
            copy_bytes = std::size_t(954) << 20;
        else
            argv[kept++] = argv[i];
    }
    // A fixed count of rounds, so that the median of a disk's ragged times
    // stands on enough of them that two runs agree within 2% on a shared
    // machine (fewer did not; a round of 1 GB takes a second).
    const int rounds = copy_bytes > (std::size_t(512) << 20) ? 31 : 61;
    using Copy = void (*)(benchmark::State&);
    const std::pair<const char*, Copy> copies[] = {
        {"alt_c_copy", alt_c}, {"command_copy", command}, {"stdio_copy", stdio}};
    for (const auto& [name, f] : copies)
        benchmark::RegisterBenchmark(name, f)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(rounds);
    return bench::run(kept, argv);
}
