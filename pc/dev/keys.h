// The US keyboard layout as the BIOS reports it: a key with its modifiers
// becomes one (ASCII, scan code) word, the value INT 16h returns.
#pragma once
#include "pc/base/types.h"

#include <optional>
#include <string_view>

namespace pc::keys {

enum class Named : u8 {
    none, esc, enter, tab, backspace,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    up, down, left, right, home, end, pgup, pgdn, ins, del,
    brk, // Pause/Break: with Ctrl the BIOS gives 0000h; alone it only pauses
    caps_lock, num_lock, scroll_lock, // toggles only: no BIOS word
};

// A key as a person presses it: a character of the main block as typed
// ('a', 'A', '!', ' ') or a named key.
struct Key {
    char ch = 0;
    Named named = Named::none;
};

namespace mod {
constexpr u8 shift = 1, ctrl = 2, alt = 4;
}

// The BIOS word for the key with the modifiers held; nullopt for chords the
// BIOS drops (Ctrl with most digits, Alt with a named key it has no code for).
std::optional<u16> bios_word(Key k, u8 mods);

// "Enter", "F1", "PgUp", "Del", ... (case-blind); nullopt for other names.
std::optional<Named> named_key(std::string_view name);

// The scan code of a main-block character on the US layout, 0 if none.
u8 scan_of(char ch);

// The BIOS shift-flag bits of a set of modifiers: Shift is the left one,
// `right_shift` adds the right one. Every front end maps its modifiers
// through this.
u8 shift_flags(u8 mods, bool right_shift = false);
// The character is typed with Shift on the US layout ('A', '!', ...).
bool shifted_char(char ch);

// The toggle bit of the BIOS shift flags a key flips when pressed: Caps,
// Num and Scroll Lock theirs, Ins the insert state; 0 for other keys.
u8 toggle_bit(Named k);

// Every key name a script or the front ends know, for --help.
std::string_view key_names();

} // namespace pc::keys
