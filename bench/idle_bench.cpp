// The file manager waiting for a key, as a whole mirtel process: its main
// loop polls the keyboard, shows the clock and looks for the saver's time.
// Two of them run side by side on one installed C:, each opened on its
// panel (the restart form of its command line, so no title box): one in a
// pseudo-terminal of its own that answers nothing (the terminal front end),
// one in a window on an Xvfb display of its own, drawn by Mesa's software
// renderer (the window front end). The figure is the share of a core that
// all the threads of the process take (utime and stime of
// /proc/PID/task/*/stat), over rounds of 2 s that measure both in the same
// stretch of time; summed over five rounds, so that the clock ticks the
// kernel counts in are a tenth of the goal. Goals: the terminal under half
// a percent of a core, beside a thread blocked as long in poll() (an idle
// prompt); the window the same, beside the terminal. Without Xvfb the
// window case is skipped with a message.
#include "bench/paired.h"
#include "tests/support/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
constexpr auto round_time = 2s;
constexpr int rounds = 5;
// Start-up (the terminal's probe, the window and its first picture) is over
// by then.
constexpr auto settle_time = 3s;
constexpr const char* panel = "q *.* C:\\ 000001003"; // the file manager's restart form

// Clock ticks of processor time, user and system, of all the process's
// threads now.
long long process_ticks(pid_t pid) {
    long long sum = 0;
    std::error_code ec;
    for (const auto& t : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream f(t.path() / "stat");
        std::string line;
        if (!std::getline(f, line)) continue;
        // The name in parentheses may hold blanks: count fields after it.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        std::string field;
        long long utime = 0, stime = 0;
        for (int n = 3; rest >> field; ++n) {
            if (n == 14) utime = std::stoll(field);
            if (n == 15) {
                stime = std::stoll(field);
                break;
            }
        }
        sum += utime + stime;
    }
    return sum;
}

double thread_cpu() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A program of ours started with its output thrown away; `env` is added
// to the environment. (Everything is made before the fork: the child of a
// process with threads may only make system calls.)
pid_t start(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
}

void idle_front_ends(benchmark::State& st) {
    char dir[] = "/tmp/mirtel-idle-XXXXXX";
    if (!::mkdtemp(dir)) {
        st.SkipWithError("cannot make a data directory");
        return;
    }
    const std::string data = dir;
    const std::vector<std::string> mirtel{MIRTEL_PROGRAM, "--data", data};
    // The first start installs the package; without a display it ends at
    // the file manager's wait for a key.
    auto install = mirtel;
    install.insert(install.end(), {"--display", "none"});
    const pid_t setup = start(install);
    int status = 0;
    ::waitpid(setup, &status, 0);
    if (!fs::exists(data + "/c/mirtel/q.exe")) {
        st.SkipWithError("the package did not install");
        fs::remove_all(data);
        return;
    }

    // The terminal: mirtel on a pseudo-terminal whose other side only
    // drains what is shown.
    int master = -1;
    const pid_t term = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (term == 0) {
        ::execl(MIRTEL_PROGRAM, MIRTEL_PROGRAM, "--data", data.c_str(), panel, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::atomic<bool> done{false};
    std::thread screen([&] {
        char buf[4096];
        while (!done) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0 && ::read(master, buf, sizeof buf) <= 0) break;
        }
    });

    auto x = std::make_unique<testing_support::Xvfb>();
    pid_t win = -1;
    std::string no_window;
    if (x->display.empty()) {
        no_window = x->why + ": the window case is skipped";
    } else {
        auto args = mirtel;
        args.insert(args.end(), {"--display", "window", panel});
        win = start(args, {"DISPLAY=" + x->display});
    }
    std::this_thread::sleep_for(settle_time);

    long long term_ticks = 0, win_ticks = 0;
    double wall = 0, floor_cpu = 0;
    for (auto _ : st) {
        for (int r = 0; r < rounds; ++r) {
            const long long t0 = process_ticks(term), w0 = win > 0 ? process_ticks(win) : 0;
            const double c0 = thread_cpu();
            const auto a = std::chrono::steady_clock::now();
            // The anchor: this thread waits the round out in poll().
            pollfd p{-1, 0, 0};
            ::poll(&p, 1, int(std::chrono::milliseconds(round_time).count()));
            const auto b = std::chrono::steady_clock::now();
            floor_cpu += thread_cpu() - c0;
            term_ticks += process_ticks(term) - t0;
            if (win > 0) win_ticks += process_ticks(win) - w0;
            wall += std::chrono::duration<double>(b - a).count();
        }
        st.SetIterationTime(wall);
    }
    const bool win_alive = win > 0 && ::waitpid(win, nullptr, WNOHANG) == 0;
    const bool term_alive = ::waitpid(term, nullptr, WNOHANG) == 0;
    done = true;
    screen.join();
    testing_support::stop_child(win);
    ::close(master);
    testing_support::stop_child(term);
    x.reset();
    fs::remove_all(data);

    const double hz = double(::sysconf(_SC_CLK_TCK));
    const double term_share = double(term_ticks) / hz / wall * 100;
    const double floor_share = floor_cpu / wall * 100;
    st.counters["terminal_percent"] = term_share;
    st.counters["prompt_percent"] = floor_share;
    if (!term_alive) {
        st.SkipWithError("the terminal's mirtel ended early");
        return;
    }
    // Reported as a share of a core in percent; the goal is 0.5.
    bench::verdicts()["idle file manager"] = {term_share, 0.5, term_share, floor_share, "% core"};
    if (!no_window.empty()) {
        std::printf("%s\n", no_window.c_str());
        st.SkipWithError(no_window.c_str());
        return;
    }
    if (!win_alive) {
        st.SkipWithError("the window's mirtel ended early (no display, or no libSDL2)");
        return;
    }
    const double win_share = double(win_ticks) / hz / wall * 100;
    st.counters["window_percent"] = win_share;
    bench::verdicts()["idle window"] = {win_share, 0.5, win_share, term_share, "% core"};
}

} // namespace

BENCHMARK(idle_front_ends)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::run(argc, argv);
}
