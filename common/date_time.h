// Setting the DOS date and time from the texts the date and time editors
// leave: YYYY-MM-DD and hh:mm:ss. The digits are not checked; DOS refuses
// an impossible date or time and keeps the one it has.
#pragma once
#include "pc/crt/runtime.h"

namespace common {

void date_f(pc::crt::runtime& rt, const char* tdate);
void time_f(pc::crt::runtime& rt, const char* ttime);

} // namespace common
