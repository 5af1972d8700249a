// Helpers for the tests that run mirtel in a terminal: a data directory with
// the package installed, a pseudo-terminal that mirtel runs in, and a
// reader of the PNG files our writer makes.
#pragma once
#include "pc/front/image.h"
#include "tests/support/host_tree.h"
#include "tests/support/png_reader.h"

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

// The mirtel that the build made, and a data directory where its first
// start installed the package (made once per test program).
const std::string& mirtel_binary();
const testing_support::Tree& installed_data();

// Runs mirtel --data <installed> ARGS headless and returns the screenshot.
pc::front::Image headless_shot(const std::vector<std::string>& args);

// `program` with `args` in a new pseudo-terminal of `cols` x `rows` cells
// and `width` x `height` pixels (0: not told).
class Pty {
  public:
    Pty(const std::vector<std::string>& argv, int cols, int rows, int width, int height,
        const std::vector<std::string>& env = {});
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    // Reads what the program writes until it has been quiet for `quiet`
    // (or `limit` has passed); `answer` sees the text read so far and
    // returns what to type back at once (the terminal's answers).
    template <class F>
    std::string read(std::chrono::milliseconds quiet, std::chrono::milliseconds limit, F&& answer);
    std::string read(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
        return read(quiet, limit, [](const std::string&) { return std::string(); });
    }
    void type(const std::string& bytes);
    // The terminal's window changes size (the program gets SIGWINCH).
    void resize(int cols, int rows, int width, int height);
    bool ok() const { return fd_ >= 0; }

  private:
    // Bytes read within `wait`, empty when none came.
    std::string chunk(std::chrono::milliseconds wait);
    int fd_ = -1;
    int pid_ = -1;
};

template <class F>
std::string Pty::read(std::chrono::milliseconds quiet, std::chrono::milliseconds limit,
                      F&& answer) {
    std::string all;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        const std::string c = chunk(quiet);
        if (c.empty()) break;
        all += c;
        if (const std::string a = answer(all); !a.empty()) type(a);
    }
    return all;
}

} // namespace e2e
