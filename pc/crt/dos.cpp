// dos.h: software interrupts, memory and ports, the date and the time.
#include "pc/crt/runtime.h"
#include "pc/dos/dos.h"

namespace pc::crt {

int runtime::int86(int intno, REGS* in, REGS* out) {
    Regs r;
    r.r = *in;
    m_.interrupt(u8(intno), r);
    *out = r.r;
    return out->x.ax;
}

int runtime::int86x(int intno, REGS* in, REGS* out, SREGS* seg) {
    Regs r;
    r.r = *in;
    r.s = *seg;
    m_.interrupt(u8(intno), r);
    *out = r.r;
    *seg = r.s;
    return out->x.ax;
}

int runtime::peek(u16 seg, u16 off) { return i16(m_.memory().read16(Memory::linear(seg, off))); }
char runtime::peekb(u16 seg, u16 off) { return char(m_.memory().read8(Memory::linear(seg, off))); }
void runtime::poke(u16 seg, u16 off, int v) { m_.memory().write16(Memory::linear(seg, off), u16(v)); }
void runtime::pokeb(u16 seg, u16 off, char v) { m_.memory().write8(Memory::linear(seg, off), u8(v)); }

// No port device is wired yet: reads float high, writes go nowhere.
unsigned char runtime::inportb(int) { return 0xFF; }
void runtime::outportb(int, unsigned char) {}

// The date and time come from DOS (INT 21h 2Ah-2Dh), which keeps them on
// the machine's clock.
namespace {
namespace fn {
constexpr u8 get_date = 0x2A, set_date = 0x2B, get_time = 0x2C, set_time = 0x2D;
}
namespace bios {
constexpr u8 printer = 0x17;
}
} // namespace

void runtime::getdate(date* d) {
    Regs r;
    r.ah() = fn::get_date;
    m_.interrupt(0x21, r);
    d->da_year = r.cx();
    d->da_mon = char(r.dh());
    d->da_day = char(r.dl());
}

void runtime::gettime(time* t) {
    Regs r;
    r.ah() = fn::get_time;
    m_.interrupt(0x21, r);
    t->ti_hour = r.ch();
    t->ti_min = r.cl();
    t->ti_sec = r.dh();
    t->ti_hund = r.dl();
}

void runtime::_dos_getdate(dosdate_t* d) {
    Regs r;
    r.ah() = fn::get_date;
    m_.interrupt(0x21, r);
    d->year = r.cx();
    d->month = r.dh();
    d->day = r.dl();
    d->dayofweek = r.al();
}

void runtime::_dos_gettime(dostime_t* t) {
    Regs r;
    r.ah() = fn::get_time;
    m_.interrupt(0x21, r);
    t->hour = r.ch();
    t->minute = r.cl();
    t->second = r.dh();
    t->hsecond = r.dl();
}

int runtime::setdate(const date* d) {
    Regs r;
    r.ah() = fn::set_date;
    r.cx() = u16(d->da_year);
    r.dh() = u8(d->da_mon);
    r.dl() = u8(d->da_day);
    m_.interrupt(0x21, r);
    return r.al() == 0 ? 0 : -1;
}

int runtime::settime(const time* t) {
    Regs r;
    r.ah() = fn::set_time;
    r.ch() = t->ti_hour;
    r.cl() = t->ti_min;
    r.dh() = t->ti_sec;
    r.dl() = t->ti_hund;
    m_.interrupt(0x21, r);
    return r.al() == 0 ? 0 : -1;
}

namespace {
// How hardresume leaves the program's handler with its answer.
struct hard_resume {
    int answer;
};
} // namespace

void runtime::harderr(harderr_handler h) {
    harderr_ = std::move(h);
    if (critical_hooked_) return;
    critical_hooked_ = true;
    m_.dos().set_critical_handler([this](const dos::CriticalError& e) {
        if (!harderr_) return dos::CriticalAnswer::fail;
        try {
            harderr_(e.di, e.ax, e.bp, e.si);
        } catch (const hard_resume& r) {
            if (r.answer >= 0 && r.answer <= 3) return dos::CriticalAnswer(r.answer);
        }
        return dos::CriticalAnswer::fail;
    });
}

void runtime::hardresume(int axret) { throw hard_resume{axret}; }

int runtime::biosprint(int cmd, int byte, int port) {
    Regs r;
    r.ah() = u8(cmd);
    r.al() = u8(byte);
    r.dx() = u16(port);
    m_.interrupt(bios::printer, r);
    return r.ah();
}

// The command interpreter runs the line; without one, nothing runs.
int runtime::system(const char* command) {
    if (!command) return m_.shell ? 1 : 0;
    return m_.shell ? m_.shell(command) : -1;
}

} // namespace pc::crt
