// dos.h: software interrupts, memory and ports, the date and the time.
#include "pc/crt/runtime.h"
#include "pc/dos/dos.h"
#include "pc/dev/font8x16.h"

#include <algorithm>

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

far_ptr<u8> runtime::bios_font_8x16() {
    constexpr u16 get_font_info = 0x1130, font_8x16 = 0x0600;
    Regs r;
    r.ax() = get_font_info;
    r.bx() = font_8x16;
    m_.interrupt(0x10, r);
    if (r.cx() != glyph_height) return {};
    return MK_FP<u8>(r.s.es, r.bp);
}

far_addr runtime::far_entry(std::function<void(REGS&)> f) {
    return m_.far_routines().enter([f = std::move(f)](Regs& r) { f(r.r); });
}
void runtime::far_release(far_addr a) { m_.far_routines().release(a); }

void runtime::disable() { m_.cli(); }
void runtime::enable() { m_.sti(); }

int runtime::peek(u16 seg, u16 off) { return i16(m_.memory().read16(Memory::linear(seg, off))); }
char runtime::peekb(u16 seg, u16 off) { return char(m_.memory().read8(Memory::linear(seg, off))); }
void runtime::poke(u16 seg, u16 off, int v) { m_.memory().write16(Memory::linear(seg, off), u16(v)); }
void runtime::pokeb(u16 seg, u16 off, char v) { m_.memory().write8(Memory::linear(seg, off), u8(v)); }

namespace {
constexpr u32 segment_bytes = 0x10000;
}

void runtime::_fmemset(far_ptr<u8> dst, int c, unsigned n) {
    u16 off = dst.off();
    while (n) {
        const u32 k = std::min<u32>(n, segment_bytes - off);
        m_.memory().fill(Memory::linear(dst.seg(), off), u8(c), k);
        off = u16(off + k);
        n -= k;
    }
}

void runtime::_fmemcpy(void* dst, far_ptr<u8> src, unsigned n) {
    auto* d = static_cast<u8*>(dst);
    u16 off = src.off();
    while (n) {
        const u32 k = std::min<u32>(n, segment_bytes - off);
        m_.memory().read_block(Memory::linear(src.seg(), off), d, k);
        off = u16(off + k);
        d += k;
        n -= k;
    }
}

void runtime::_fmemcpy(far_ptr<u8> dst, const void* src, unsigned n) {
    const auto* s = static_cast<const u8*>(src);
    u16 off = dst.off();
    while (n) {
        const u32 k = std::min<u32>(n, segment_bytes - off);
        m_.memory().write_block(Memory::linear(dst.seg(), off), s, k);
        off = u16(off + k);
        s += k;
        n -= k;
    }
}

void runtime::_fmemmove(far_ptr<u8> dst, far_ptr<u8> src, unsigned n) {
    if (!n) return;
    Memory& mem = m_.memory();
    if (dst.off() + n <= segment_bytes && src.off() + n <= segment_bytes)
        return mem.move(dst.linear(), src.linear(), n);
    // An offset that wraps inside the run: byte by byte, the way a
    // memmove would go.
    const u32 d = dst.linear(), s = src.linear();
    if (d > s && d < s + n)
        for (unsigned k = n; k-- > 0;)
            dst[long(k)] = u8(src[long(k)]);
    else
        for (unsigned k = 0; k < n; ++k)
            dst[long(k)] = u8(src[long(k)]);
}

unsigned char runtime::inportb(int port) { return m_.ports().in(u16(port)); }
void runtime::outportb(int port, unsigned char v) { m_.ports().out(u16(port), v); }
int runtime::inport(int port) { return i16(m_.ports().in16(u16(port))); }
void runtime::outport(int port, int v) { m_.ports().out16(u16(port), u16(v)); }

// The date and time come from DOS (INT 21h 2Ah-2Dh), which keeps them on
// the machine's clock.
namespace {
namespace fn {
constexpr u8 get_date = 0x2A, set_date = 0x2B, get_time = 0x2C, set_time = 0x2D;
}
namespace vec {
constexpr u8 printer = 0x17, dos = 0x21; // BIOS printer, DOS services
}
} // namespace

namespace {
Regs dos_call(Machine& m, Regs r) {
    m.interrupt(vec::dos, r);
    return r;
}
Regs dos_call(Machine& m, u8 ah) {
    Regs r;
    r.ah() = ah;
    return dos_call(m, r);
}
} // namespace

void runtime::getdate(date* d) {
    const Regs r = dos_call(m_, fn::get_date);
    d->da_year = r.r.x.cx;
    d->da_mon = char(r.r.h.dh);
    d->da_day = char(r.r.h.dl);
}

void runtime::gettime(time* t) {
    const Regs r = dos_call(m_, fn::get_time);
    t->ti_hour = r.r.h.ch;
    t->ti_min = r.r.h.cl;
    t->ti_sec = r.r.h.dh;
    t->ti_hund = r.r.h.dl;
}

void runtime::_dos_getdate(dosdate_t* d) {
    const Regs r = dos_call(m_, fn::get_date);
    d->year = r.r.x.cx;
    d->month = r.r.h.dh;
    d->day = r.r.h.dl;
    d->dayofweek = r.r.h.al;
}

void runtime::_dos_gettime(dostime_t* t) {
    const Regs r = dos_call(m_, fn::get_time);
    t->hour = r.r.h.ch;
    t->minute = r.r.h.cl;
    t->second = r.r.h.dh;
    t->hsecond = r.r.h.dl;
}

// DOS answers AL = 0 for a date or time it took, FFh for one it refused.
int runtime::setdate(const date* d) {
    Regs r;
    r.ah() = fn::set_date;
    r.cx() = u16(d->da_year);
    r.dh() = u8(d->da_mon);
    r.dl() = u8(d->da_day);
    return dos_call(m_, r).r.h.al == 0 ? 0 : -1;
}

int runtime::settime(const time* t) {
    Regs r;
    r.ah() = fn::set_time;
    r.ch() = t->ti_hour;
    r.cl() = t->ti_min;
    r.dh() = t->ti_sec;
    r.dl() = t->ti_hund;
    return dos_call(m_, r).r.h.al == 0 ? 0 : -1;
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
    m_.interrupt(vec::printer, r);
    return r.ah();
}

// The command interpreter runs the line; without one, nothing runs.
int runtime::system(const char* command) {
    if (!command) return m_.system ? 1 : 0;
    return m_.system ? m_.system(command) : -1;
}

} // namespace pc::crt
