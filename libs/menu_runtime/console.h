// The run time's console functions: the screen size, the cursor position,
// console output (QQOUT, QOUT) and device output (DISPOUT, DEVPOS, DEVOUT),
// scrolls, single and double boxes, the alert box and the colour setting.
// Each draws through the terminal's entries while they are in charge (the
// display library's graphics mode) and on the text screen otherwise.
#pragma once
#include "libs/menu_runtime/menu_runtime.h"

#include <string>
#include <vector>

namespace rt {

// Enters the console functions into the symbol table.
void define_console(MenuRuntime& r);

// The alert box: the message's lines (split at ';') in a frame centred on
// the screen, the options as buttons in a row under them; Left and Right
// choose, Enter takes the chosen one, an option's first letter takes it,
// Esc gives 0. Returns the option's number, counted from 1.
int alert(MenuRuntime& r, const std::string& message, std::vector<std::string> options);

// INKEY([wait]): the next key from the BIOS keyboard, 0 when none waits;
// with `wait` it waits for one. A character comes as its code, an extended
// key as 256 plus its scan code (the display library's codes; Ctrl-Break's
// word 0000h as 256).
int inkey(MenuRuntime& r, bool wait);

// "W+/B" and the like to colour numbers (bit 0 blue, 1 green, 2 red, 3
// bright); false when the text names no colour pair.
bool parse_color(const std::string& s, u8& fg, u8& bg);
std::string color_text(u8 fg, u8 bg);

} // namespace rt
