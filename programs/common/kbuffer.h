// Keystrokes typed into the BIOS keyboard ring by a program, for whoever
// reads the keyboard next (the command interpreter after the program ends,
// or the program's own main loop). The ring is the fixed one at
// 0040:001E-003D; the BIOS's buffer-start and buffer-end words are not read.
#pragma once
#include "pc/crt/runtime.h"

namespace common {

// Appends one keystroke at the tail. 1 when it was stored, 0 when the ring
// was full (fifteen keystrokes) and nothing was stored.
int PBuffer(pc::crt::runtime& rt, unsigned char ascii_key, unsigned char scan_key);

// Empties the ring: the head takes the tail's value in one word copy, so a
// key arriving meanwhile stays.
void clsbuffer(pc::crt::runtime& rt);

} // namespace common
