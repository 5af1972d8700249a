/*
 * Runs mirtel as a child process in two ways: headless to its end, giving an exit status and a
 * screenshot to decode, or live in a pseudo-terminal that a test reads, types into and resizes.
 * Headless runs share one data directory, which the first use fills by running mirtel once. A Pty
 * owns the master descriptor and the child from its constructor to its destructor, and its reads
 * go through chunk.
 */
#include "tests/e2e/term_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

using pc::u32;
using pc::u8;
using pc::front::Image;

const std::string& mirtel_binary() {
    static const std::string bin = MIRTEL_BINARY;
    return bin;
}

namespace {
// Gives the child's exit status, 127 when execv fails, or -1 when a signal ended it. Standard
// error stays open, so the child's complaints still reach the test log.
int run_quietly(const std::vector<std::string>& argv) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> a;
        for (const auto& s : argv)
            a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        if (std::FILE* n = std::fopen("/dev/null", "r+")) {
            ::dup2(fileno(n), 0);
            ::dup2(fileno(n), 1);
        }
        ::execv(a[0], a.data());
        ::_exit(127);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}
} // namespace

// The check stands outside the static initializers: the install runs once, but a failed one is
// reported at every call.
const testing_support::Tree& installed_data() {
    static const testing_support::Tree data;
    static const bool installed = [] {
        // The first start installs the package and ends at the file manager.
        return run_quietly({mirtel_binary(), "--data", data.root(), "--display", "none"}) == 0;
    }();
    EXPECT_TRUE(installed);
    return data;
}

// Each call writes the same shot.png and leaves it there, so a caller may also read the file until
// the next call replaces it.
Image headless_shot(const std::vector<std::string>& args) {
    const std::string shot = installed_data().path("shot.png");
    std::vector<std::string> argv{
        mirtel_binary(), "--data", installed_data().root(), "--display", "none",
        "--screenshot",  shot};
    argv.insert(argv.end(), args.begin(), args.end());
    EXPECT_EQ(run_quietly(argv), 0);
    std::ifstream f(shot, std::ios::binary);
    return testing_support::decode_png(std::string(std::istreambuf_iterator<char>(f), {}));
}

Pty::Pty(const std::vector<std::string>& argv, int cols, int rows, int width, int height,
         const std::vector<std::string>& env) {
    winsize ws{};
    ws.ws_col = (unsigned short)cols;
    ws.ws_row = (unsigned short)rows;
    ws.ws_xpixel = (unsigned short)width;
    ws.ws_ypixel = (unsigned short)height;
    int fd = -1;
    const pid_t pid = ::forkpty(&fd, nullptr, nullptr, &ws);
    // fd_ and pid_ keep their -1, so ok() is false and the destructor has nothing to end or close.
    if (pid < 0) return;
    if (pid == 0) {
        for (const auto& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> a;
        for (const auto& s : argv)
            a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        ::execv(a[0], a.data());
        ::_exit(127);
    }
    fd_ = fd;
    pid_ = pid;
}

Pty::~Pty() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        // Drain what it writes while putting the terminal back.
        for (int i = 0; i < 50 && ::waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
            chunk(std::chrono::milliseconds(100));
        // A child reaped in the loop makes this call return -1, not 0, so only one still running
        // is killed.
        if (::waitpid(pid_, nullptr, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    if (fd_ >= 0) ::close(fd_);
}

// Waits up to `wait` for the first bytes, then takes what is already there without waiting again.
std::string Pty::chunk(std::chrono::milliseconds wait) {
    std::string out;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, int(wait.count())) <= 0) return out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, std::size_t(n));
        // The descriptor blocks, so another read without this poll could hang once the output is
        // used up.
        pollfd q{fd_, POLLIN, 0};
        if (::poll(&q, 1, 0) <= 0) break;
    }
    return out;
}

void Pty::resize(int cols, int rows, int width, int height) {
    winsize ws{};
    ws.ws_col = (unsigned short)cols;
    ws.ws_row = (unsigned short)rows;
    ws.ws_xpixel = (unsigned short)width;
    ws.ws_ypixel = (unsigned short)height;
    if (fd_ >= 0 && ::ioctl(fd_, TIOCSWINSZ, &ws) != 0)
        ADD_FAILURE() << "cannot resize the terminal";
}

void Pty::type(const std::string& bytes) {
    if (fd_ >= 0 && ::write(fd_, bytes.data(), bytes.size()) < 0)
        ADD_FAILURE() << "cannot type into the terminal";
}

} // namespace e2e
