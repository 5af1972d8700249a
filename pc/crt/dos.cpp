// dos.h: software interrupts, memory and ports, the date and the time.
#include "pc/crt/runtime.h"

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

unsigned char runtime::inportb(int port) { return m_.ports().in(u16(port)); }
void runtime::outportb(int port, unsigned char v) { m_.ports().out(u16(port), v); }
int runtime::inport(int port) { return i16(m_.ports().in16(u16(port))); }
void runtime::outport(int port, int v) { m_.ports().out16(u16(port), u16(v)); }

void runtime::getdate(date* d) {
    const DateTime t = m_.clock().now();
    d->da_year = t.year;
    d->da_mon = char(t.month);
    d->da_day = char(t.day);
}

void runtime::gettime(time* t) {
    const DateTime n = m_.clock().now();
    t->ti_hour = u8(n.hour);
    t->ti_min = u8(n.minute);
    t->ti_sec = u8(n.second);
    t->ti_hund = u8(n.hundredths);
}

void runtime::_dos_getdate(dosdate_t* d) {
    const DateTime t = m_.clock().now();
    d->year = unsigned(t.year);
    d->month = u8(t.month);
    d->day = u8(t.day);
    d->dayofweek = u8(t.weekday);
}

void runtime::_dos_gettime(dostime_t* t) {
    const DateTime n = m_.clock().now();
    t->hour = u8(n.hour);
    t->minute = u8(n.minute);
    t->second = u8(n.second);
    t->hsecond = u8(n.hundredths);
}

} // namespace pc::crt
