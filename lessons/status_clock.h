// The running date and time in the status row (row 24) of the colour text
// page, as the directory viewer shows them: yy-mm-dd at columns 31-38, the
// weekday at 41-42, hh:mm:ss with am/pm at 44-53. Only characters are
// written; the row's attributes stay as drawn.
#pragma once
#include "pc/crt/runtime.h"

namespace lessons {

// The status row's colours: fields bright white on blue, key names yellow on
// blue, the separators (the box-drawing vertical bar) black on blue.
constexpr char status_field = char(0x9F);
constexpr char status_hot = char(0x9E);
constexpr char status_bar = char(0x90);
constexpr char status_separator = char(179);

// One poll of the clock: the hardware cursor to the bottom right cell, then
// the date and the time read from DOS into the row.
void status_clock_step(pc::crt::runtime& rt, pc::far_ptr<char> vbuffer);

} // namespace lessons
