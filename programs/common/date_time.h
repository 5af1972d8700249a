// The date and time setters: a typed "YYYY-MM-DD" or "hh:mm:ss" to the DOS
// clock (INT 21h AH=2Bh set date, AH=2Dh set time).
#pragma once
#include "pc/crt/runtime.h"

namespace common {

// The digits are read by their places (year 0-3, month 5-6, day 8-9; hour
// 0-1, minute 3-4, second 6-7) and the separators between them are not
// looked at. A text too short or with anything but a digit in a digit's
// place is refused; DOS itself refuses an impossible date or time. True
// when the clock took the value; a refused text leaves the clock as it was.
bool date_f(pc::crt::runtime& rt, const char* tdate);
bool time_f(pc::crt::runtime& rt, const char* ttime);

} // namespace common
