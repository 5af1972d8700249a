// The blink switches: attribute bit 7 as blinking (eblink) or as a bright
// background (iblink), through the BIOS palette service INT 10h AX=1003h.
#pragma once
#include "pc/crt/runtime.h"

namespace common {

void iblink(pc::crt::runtime& rt); // blink off: bright backgrounds
void eblink(pc::crt::runtime& rt); // blink on

} // namespace common
