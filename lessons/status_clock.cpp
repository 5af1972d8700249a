#include "lessons/status_clock.h"

namespace lessons {
namespace {

constexpr int status_row = 24;
constexpr const char* mon_str[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

void put(pc::far_ptr<char> vbuffer, int col, char c) { vbuffer[status_row * 160 + col * 2] = c; }

void put2(pc::far_ptr<char> vbuffer, int col, unsigned v) {
    put(vbuffer, col, char('0' + v / 10 % 10));
    put(vbuffer, col + 1, char('0' + v % 10));
}

} // namespace

void status_clock_step(pc::crt::runtime& rt, pc::far_ptr<char> vbuffer) {
    pc::crt::dosdate_t sdate{};
    rt._dos_getdate(&sdate);
    rt.gotoxy(80, 25);
    put2(vbuffer, 31, sdate.year % 100);
    put(vbuffer, 33, '-');
    put2(vbuffer, 34, sdate.month);
    put(vbuffer, 36, '-');
    put2(vbuffer, 37, sdate.day);
    const char* wd = mon_str[sdate.dayofweek % 7];
    put(vbuffer, 41, wd[0]);
    put(vbuffer, 42, wd[1]);

    pc::crt::time stime{};
    rt.gettime(&stime);
    unsigned hour = stime.ti_hour;
    if (hour > 12) {
        hour -= 12;
        put(vbuffer, 52, 'p');
    } else {
        put(vbuffer, 52, 'a');
    }
    put(vbuffer, 53, 'm');
    put2(vbuffer, 44, hour);
    put(vbuffer, 46, ':');
    put2(vbuffer, 47, stime.ti_min);
    put(vbuffer, 49, ':');
    put2(vbuffer, 50, stime.ti_sec);
}

} // namespace lessons
