#include "programs/common/date_time.h"

#include <cstring>

namespace common {
namespace {

// The number in the decimal digits at text[at] .. text[at + n - 1], or -1
// when one of them is not a digit. The caller has checked the length.
int digits(const char* text, int at, int n) {
    int v = 0;
    for (int i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

} // namespace

bool date_f(pc::crt::runtime& rt, const char* tdate) {
    if (std::strlen(tdate) < 10) return false;
    const int year = digits(tdate, 0, 4), month = digits(tdate, 5, 2), day = digits(tdate, 8, 2);
    if (year < 0 || month < 0 || day < 0) return false;
    pc::crt::date d{};
    d.da_year = year;
    d.da_mon = char(month);
    d.da_day = char(day);
    return rt.setdate(&d) == 0;
}

bool time_f(pc::crt::runtime& rt, const char* ttime) {
    if (std::strlen(ttime) < 8) return false;
    const int hour = digits(ttime, 0, 2), minute = digits(ttime, 3, 2),
              second = digits(ttime, 6, 2);
    if (hour < 0 || minute < 0 || second < 0) return false;
    pc::crt::time t{};
    t.ti_hour = (unsigned char)hour;
    t.ti_min = (unsigned char)minute;
    t.ti_sec = (unsigned char)second;
    t.ti_hund = 0;
    return rt.settime(&t) == 0;
}

} // namespace common
