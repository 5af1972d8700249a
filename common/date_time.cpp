#include "common/date_time.h"

namespace common {

namespace {
int digit(const char* s, int i) {
    return s[i] - '0';
}
int two(const char* s, int i) {
    return digit(s, i) * 10 + digit(s, i + 1);
}
} // namespace

void date_f(pc::crt::runtime& rt, const char* tdate) {
    pc::crt::date d;
    d.da_year = digit(tdate, 0) * 1000 + digit(tdate, 1) * 100 + two(tdate, 2);
    d.da_mon = char(two(tdate, 5));
    d.da_day = char(two(tdate, 8));
    rt.setdate(&d);
}

void time_f(pc::crt::runtime& rt, const char* ttime) {
    pc::crt::time t;
    t.ti_hour = static_cast<unsigned char>(two(ttime, 0));
    t.ti_min = static_cast<unsigned char>(two(ttime, 3));
    t.ti_sec = static_cast<unsigned char>(two(ttime, 6));
    t.ti_hund = 0;
    rt.settime(&t);
}

} // namespace common
