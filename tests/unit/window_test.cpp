// The window on a display of its own (Xvfb): at rest it sends nothing, and
// a change sends the boxes of the cells that changed, not the picture.
// Skipped where Xvfb or libSDL2 is missing.
#include "pc/front/window.h"
#include "pc/machine/machine.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr long long cell_pixels = 8 * 16;

TEST(Window, AtRestItSendsNothingAndAChangeOnlyItsCells) {
    testing_support::Xvfb x;
    if (x.display.empty()) GTEST_SKIP() << x.why;
    struct Display { // the test's display, the process's own again after it
        std::string saved;
        bool had;
        explicit Display(const std::string& d) : had(std::getenv("DISPLAY")) {
            if (had) saved = std::getenv("DISPLAY");
            ::setenv("DISPLAY", d.c_str(), 1);
        }
        ~Display() { had ? ::setenv("DISPLAY", saved.c_str(), 1) : ::unsetenv("DISPLAY"); }
    } display(x.display);
    pc::front::Window w(1);
    // What libSDL2 and the libraries it loads keep until the process ends
    // (a D-Bus connection, the GL driver's tables) is not ours to free: the
    // sanitizer build's leak check leaves out what the opening allocates.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    const std::string e = w.open();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    if (!e.empty()) GTEST_SKIP() << e;
    // Xvfb draws with the processor: the window's surface, not a texture.
    EXPECT_TRUE(w.draws_into_surface());

    pc::Machine m;
    m.video().set_cursor_shape(0x2000); // no cursor: nothing blinks
    m.video().put(0, 0, {'A', 0x1F});
    w.present(m);
    EXPECT_EQ(w.sent().pictures, 1);
    EXPECT_EQ(w.sent().pixels, 640 * 400);
    for (int i = 0; i < 3; ++i) w.present(m);
    EXPECT_EQ(w.sent().pictures, 1) << "an unchanged picture was sent again";
    EXPECT_TRUE(w.still(m));

    // One cell, then a cell at each end of a row: the boxes round them.
    m.video().put(3, 7, {'x', 0x1E});
    w.present(m);
    EXPECT_EQ(w.sent().pictures, 2);
    EXPECT_EQ(w.sent().pixels, 640 * 400 + cell_pixels);
    m.video().put(24, 0, {'y', 0x1E});
    m.video().put(24, 79, {'z', 0x1E});
    w.present(m);
    EXPECT_EQ(w.sent().pixels, 640 * 400 + cell_pixels + 80 * cell_pixels);

    // The cursor shown: each blink sends its one cell.
    m.video().set_cursor(10, 10);
    m.video().set_cursor_shape(0x0607);
    w.present(m);
    const auto before = w.sent();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int blinks = 0;
    while (blinks < 2 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int n = w.sent().pictures;
        w.present(m);
        blinks += w.sent().pictures - n;
    }
    EXPECT_EQ(blinks, 2);
    EXPECT_EQ(w.sent().pixels - before.pixels, 2 * cell_pixels);

    // Back and forth between text and graphics: each a whole picture.
    pc::Regs r;
    r.ax() = 0x0012;
    m.interrupt(0x10, r);
    const auto text = w.sent();
    w.present(m);
    EXPECT_EQ(w.sent().pictures, text.pictures + 1);
    EXPECT_EQ(w.sent().pixels, text.pixels + 640 * 480);
    w.present(m);
    EXPECT_EQ(w.sent().pictures, text.pictures + 1);
}

} // namespace
