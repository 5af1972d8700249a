// The window front end: an SDL window that shows the screen at its pixel
// size (text 640x400, VGA graphics 640x480, Hercules 640x400 or 720x348),
// scaled by a whole factor; host keys with their real modifier state go
// into the BIOS keyboard, the pointer into the machine's mouse.
#pragma once
#include "pc/frontend.h"

#include <memory>
#include <string>

namespace pc::front {

class Window final : public Frontend {
  public:
    // `scale` 0 picks the largest factor that fits the desktop.
    explicit Window(int scale = 0);
    ~Window() override;

    // Opens the window; an error text, empty on success (no display, ...).
    std::string open();

    void input(Machine& m, Wait w) override;
    void present(Machine& m) override;
    std::chrono::nanoseconds idle(Machine& m, std::chrono::nanoseconds t) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> p_;
};

} // namespace pc::front
