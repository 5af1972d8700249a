// The front end for a UTF-8 terminal: draws the text page with code page 437
// glyphs and 16 colours, redrawing only changed cells, and turns the
// terminal's key sequences into BIOS keystrokes.
//
// Where the terminal speaks the kitty keyboard protocol, pressing and
// releasing Shift, Ctrl and Alt set the BIOS shift flags as on a PC. Elsewhere
// a chord's modifier shows for that one key, and F11 / F12 hold Alt / Ctrl
// for the next key (pressed again, they let go), so the bars that DOS
// programs show while Alt or Ctrl is held can still be seen.
//
// In a graphics mode it shows the picture: as sixel images or images of the
// kitty graphics protocol where the terminal says it has them, else in
// Unicode symbols with a line naming the window; mouse reports over the
// picture move the PC's mouse.
//
// The terminal is put back (keyboard mode, alternate screen, cursor, tty
// mode) on every way out: the destructor, and the signals SIGINT, SIGTERM,
// SIGHUP, SIGQUIT (the run ends at the next pump point, and the process then
// ends by that signal) and the fatal ones. Only one Terminal can be open in a
// process: the signal handlers need to find it.
#pragma once
#include "pc/base/types.h"
#include "pc/machine/frontend.h"

#include <memory>
#include <string>

namespace pc::front {

// How graphics modes are shown: as the terminal's answers say, or forced.
enum class TermGraphics : u8 { automatic, sixel, kitty, symbols, off };

class Terminal final : public Frontend {
  public:
    explicit Terminal(TermGraphics g = TermGraphics::automatic);
    ~Terminal() override;

    // Takes over the terminal on standard input and output (raw mode,
    // alternate screen); an error text, empty on success. Refuses when they
    // are not a terminal.
    std::string open();

    void input(Machine& m, Wait w) override;
    void present(Machine& m) override;
    bool still(Machine& m) override;
    void beep(Machine& m) override;
    void idle(Machine& m, std::chrono::nanoseconds t) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> p_;
};

} // namespace pc::front
