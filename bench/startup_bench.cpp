// Start-up as a whole process against a C++ program that links only the
// standard library, started the same way, paired round by round in
// alternating order (which of the two starts first changes every round):
//   - start to prompt: `mirtel --display none ver` (boot, AUTOEXEC.BAT,
//     one command, the end);
//   - the file manager's first screen: `mirtel --display none` (boot, the
//     file manager started, its configuration read, drive C: scanned, the
//     panel drawn, the end when it waits for the first key).
// Prints the median wall times, the median of the rounds' ratios and each
// one's peak resident memory, and fails when mirtel takes more than twice
// the anchor's time or 4 MiB of memory in either case.
//
//   startup_bench [ROUNDS]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double ms = 0;
    long rss_kib = 0;
};

Sample run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "startup_bench: cannot start %s\n", argv[0]);
        std::exit(2);
    }
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    const auto t1 = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&fa);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_bench: %s failed\n", argv[0]);
        std::exit(2);
    }
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(), ru.ru_maxrss};
}

template <class T> T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Verdict {
    double ratio, rss_mib;
};

// `rounds` pairs of `subject` and the anchor, the order alternating.
Verdict pair_up(const char* what, const std::vector<std::string>& subject,
                const std::vector<std::string>& anchor, int rounds) {
    std::vector<double> tm, ta, ratio;
    std::vector<long> rm, ra;
    for (int i = 0; i < rounds; ++i) {
        Sample m, a;
        if (i % 2 == 0) {
            m = run(subject);
            a = run(anchor);
        } else {
            a = run(anchor);
            m = run(subject);
        }
        tm.push_back(m.ms);
        ta.push_back(a.ms);
        ratio.push_back(m.ms / a.ms);
        rm.push_back(m.rss_kib);
        ra.push_back(a.rss_kib);
    }
    const Verdict v{median(ratio), double(median(rm)) / 1024};
    std::printf("%s, %d rounds (medians)\n", what, rounds);
    std::printf("  mirtel                     %7.2f ms  %6.2f MiB peak\n", median(tm), v.rss_mib);
    std::printf("  C++ anchor (libstdc++)     %7.2f ms  %6.2f MiB peak\n", median(ta),
                double(median(ra)) / 1024);
    std::printf("  ratio of the pairs         %7.2f    (goal <= 2, peak < 4 MiB)  %s\n", v.ratio,
                v.ratio <= 2.0 && v.rss_mib < 4.0 ? "ok" : "MISSED");
    return v;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 31;
    const auto data = std::filesystem::temp_directory_path() / ("startup_bench." + std::to_string(getpid()));
    const std::vector<std::string> ver{MIRTEL_PROGRAM, "--data", data.string(),
                                       "--display",    "none",   "ver"};
    const std::vector<std::string> first_screen{MIRTEL_PROGRAM, "--data", data.string(),
                                                "--display", "none"};
    const std::vector<std::string> anchor{ANCHOR_PROGRAM};
    run(first_screen); // the first start makes drive C: and installs the package on it
    const Verdict a = pair_up("start to prompt", ver, anchor, rounds);
    const Verdict b = pair_up("file manager first screen", first_screen, anchor, rounds);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    const auto met = [](const Verdict& v) { return v.ratio <= 2.0 && v.rss_mib < 4.0; };
    return met(a) && met(b) ? 0 : 1;
}
