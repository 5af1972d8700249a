// The BIOS keyboard ring seen as plain memory (head 0040:001A, tail
// 0040:001C, sixteen words at 0040:001E-003D): emptying it, and (with the
// launcher) stuffing keystrokes for the command interpreter.
#pragma once
#include "pc/crt/runtime.h"

namespace common {

// Head = tail: one word copy, so a key that arrives meanwhile stays.
void clsbuffer(pc::crt::runtime& rt);

} // namespace common
