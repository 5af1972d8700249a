// The window front end: an SDL window (libSDL2 opened only when a window is
// asked for) that shows the screen as a VGA monitor does, at 4:3 whatever
// the mode's pixels (text 640x400, VGA graphics 640x480, Hercules 640x400 or
// 720x348), letterboxed when the window has another shape; placed and sized
// to fit the display it opens on. The text cursor and blinking characters
// blink at the VGA's rates. Host keys with their real modifier and lock
// state go into the BIOS keyboard, the pointer into the machine's mouse.
#pragma once
#include "pc/machine/frontend.h"

#include <memory>
#include <string>

namespace pc::front {

class Window final : public Frontend {
  public:
    // The window is 640x480 times `scale`; 0 picks the largest factor that
    // fits the display.
    explicit Window(int scale = 0);
    ~Window() override;

    // Opens the window; an error text, empty on success (no display, ...).
    std::string open();

    void input(Machine& m, Wait w) override;
    void present(Machine& m) override;
    bool still(Machine& m) override;
    void idle(Machine& m, std::chrono::nanoseconds t) override;

    // What the window has sent the display so far: pictures (each a
    // present, or an update of the window's surface) and the screen's
    // pixels in them (those of the boxes that changed).
    struct Sent {
        int pictures = 0;
        long long pixels = 0;
    };
    Sent sent() const;
    // Whether the picture goes into the window's surface (the renderer would
    // draw in software) rather than through a texture.
    bool draws_into_surface() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> p_;
};

} // namespace pc::front
