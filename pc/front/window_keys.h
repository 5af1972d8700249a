// How the window front end reads the host keyboard: an SDL key with the
// modifier state at the time becomes the BIOS word of the US layout, and
// the modifier state becomes the BIOS shift flags. Kept apart from the
// window so that it can be tested without a display.
#pragma once
#include "pc/base/types.h"

#include <optional>

namespace pc::front {

// `sym` an SDL_Keycode, `mods` an SDL_Keymod; nullopt for keys the BIOS
// has no word for (modifiers alone, chords it drops).
std::optional<u16> window_key_word(int sym, unsigned mods);

// The BIOS shift-flag bits (right and left Shift, Ctrl, Alt) of an SDL_Keymod.
u8 window_shift_bits(unsigned mods);

} // namespace pc::front
