// The file manager waiting for a key in a terminal: its main loop polls the
// keyboard, shows the clock and looks for the saver's time. The run gets a
// pseudo-terminal of its own, so that the real terminal front end is what
// is measured; after two seconds the terminal hangs up and the run ends.
// The figure is the main thread's processor time as a share of the wall
// time, beside that of a thread blocked for as long in poll() (an idle
// prompt); the goal is under half a percent of a core.
#include "bench/paired.h"
#include "pc/front/terminal.h"
#include "programs/quor/quor.h"
#include "tests/support/host_tree.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

using namespace std::chrono_literals;
constexpr auto run_time = 2s;

double thread_cpu() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void idle_quor(benchmark::State& st) {
    testing_support::Tree c;
    c.file("readme.txt", "x").file("work/a.txt", "y");
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        st.SkipWithError("no pseudo-terminal");
        return;
    }
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    const int saved_in = ::dup(0), saved_out = ::dup(1);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    std::atomic<bool> done{false};
    // The terminal's side: answers nothing, drains what is shown, and hangs
    // up when the time is over.
    std::thread screen([&] {
        char buf[4096];
        const auto end = std::chrono::steady_clock::now() + run_time + 200ms;
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0 && ::read(master, buf, sizeof buf) <= 0) break;
        }
        done = true;
        ::close(master);
    });
    double share = 0, floor_share = 0;
    for (auto _ : st) {
        pc::front::Terminal term;
        const std::string err = term.open();
        pc::MachineSettings s;
        s.dos.mounts.push_back({'C', c.root(), "\\"});
        pc::Machine m(s);
        m.attach(&term);
        filemgr::quor q(m);
        double cpu0 = 0;
        std::chrono::steady_clock::time_point t0;
        try {
            q.i_cfg();
            q.iinit();
            q.getcwd(q.p_path, sizeof q.p_path);
            q.ffind();
            q.idisp();
            cpu0 = thread_cpu();
            t0 = std::chrono::steady_clock::now();
            q.iact();
        } catch (const pc::stop_run&) {
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        share = (thread_cpu() - cpu0) / wall * 100;
        st.SetIterationTime(wall);
        if (!err.empty()) st.SkipWithError(err.c_str());
    }
    screen.join();
    ::dup2(saved_in, 0);
    ::dup2(saved_out, 1);
    // The anchor: a thread that waits as long in poll().
    std::thread prompt([&] {
        const double c0 = thread_cpu();
        const auto t0 = std::chrono::steady_clock::now();
        pollfd p{saved_in, 0, 0};
        ::poll(&p, 1, int(std::chrono::milliseconds(run_time).count()));
        floor_share = (thread_cpu() - c0) /
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() *
                      100;
    });
    prompt.join();
    st.counters["cpu_percent"] = share;
    st.counters["prompt_percent"] = floor_share;
    // Reported as a share of a core in percent; the goal is 0.5.
    bench::verdicts()["idle file manager"] = {share, 0.5, share, floor_share, "% core"};
}

} // namespace

BENCHMARK(idle_quor)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::run(argc, argv);
}
