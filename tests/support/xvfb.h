// An X display of a test's own: Xvfb on a free display number (it picks one
// and says which through a pipe), stopped again at the end. `display` is
// empty when Xvfb is missing or did not start; `why` then says so.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

namespace testing_support {

inline bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string d; std::getline(dirs, d, ':');)
        if (::access((std::filesystem::path(d) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// Ends a child process of ours: asked first, then made to.
inline void stop_child(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

class Xvfb {
  public:
    std::string display, why;

    Xvfb() {
        if (!on_path("Xvfb")) {
            why = "Xvfb is not installed (tools/deps.sh installs it)";
            return;
        }
        int fds[2];
        if (::pipe(fds) != 0) {
            why = "no pipe for Xvfb";
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char buf[32] = {};
        std::size_t got = 0;
        pollfd p{fds[0], POLLIN, 0};
        while (got < sizeof buf - 1 && ::poll(&p, 1, 10'000) > 0) {
            const ssize_t n = ::read(fds[0], buf + got, sizeof buf - 1 - got);
            if (n <= 0) break;
            got += std::size_t(n);
            if (buf[got - 1] == '\n') break;
        }
        ::close(fds[0]);
        std::string number(buf, got);
        while (!number.empty() && number.back() == '\n') number.pop_back();
        if (number.empty()) {
            why = "Xvfb did not start";
            return;
        }
        display.push_back(':');
        display.append(number);
    }
    ~Xvfb() { stop_child(pid_); }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

  private:
    pid_t pid_ = -1;
};

} // namespace testing_support
