// The front end for a UTF-8 terminal: draws the text page with code page 437
// glyphs and 16 colours, redrawing only changed cells, and turns the
// terminal's key sequences into BIOS keystrokes.
#pragma once
#include "pc/frontend.h"

#include <string>

namespace pc::front {

class Terminal final : public Frontend {
  public:
    Terminal();
    ~Terminal() override;

    // Takes over the terminal (raw mode, alternate screen); an error text,
    // empty on success.
    std::string open();

    void input(Machine& m, Wait w) override;
    void present(Machine& m) override;
    void beep(Machine& m) override;
};

} // namespace pc::front
