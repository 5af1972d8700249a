// Key scripts: what a scripted run types, holds and waits for.
//
//   abc            the characters, typed one after another
//   <Enter> <F1>   named keys (Esc Tab Backspace F1-F12 Up Down Left Right
//                  Home End PgUp PgDn Ins Del; Break, which with Ctrl is
//                  Ctrl-Break)
//   <Alt+x>        a chord; Ctrl+, Shift+ and Alt+ combine, x a character
//                  or a named key
//   <+Alt> <-Alt>  hold and release a modifier (Alt, Ctrl, Shift)
//   <wait N>       let N seconds pass on the machine's clock (a longer wait
//                  than max_wait_seconds is cut to it; inf too)
//   <lt> <gt>      the characters < and >
//   <mouse X Y>    move the mouse pointer to pixel (X, Y) of the screen
//   <click B>      press and release mouse button B (left, right, middle)
//   <press B> <release B>  press or release mouse button B alone
// Line ends in a script are layout only; type Enter with <Enter>.
#pragma once
#include "pc/dev/keys.h"

#include <string>
#include <string_view>
#include <vector>

namespace pc::front {

// The longest one <wait N>: a day.
constexpr double max_wait_seconds = 86400;

struct ScriptEvent {
    enum class Kind { key, hold, release, wait, mouse_move, button_down, button_up };
    Kind kind = Kind::key;
    keys::Key key{};
    u8 mods = 0;       // key: the chord's modifiers; hold/release: the modifier
    double seconds = 0; // wait
    int x = 0, y = 0;   // mouse_move: the pointer's pixel
    u8 button = 0;      // button_down/up: Mouse::left, right or middle
};

struct ParsedScript {
    std::vector<ScriptEvent> events;
    std::string error; // empty when the script is good
};

ParsedScript parse_script(std::string_view text);

} // namespace pc::front
