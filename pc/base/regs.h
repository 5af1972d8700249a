// The 8086 register file as a software interrupt sees it.
#pragma once
#include "pc/base/types.h"

namespace pc {

struct word_regs {
    u16 ax, bx, cx, dx, si, di, cflag, flags;
};
struct byte_regs {
    u8 al, ah, bl, bh, cl, ch, dl, dh;
};
// The general registers in their word and byte views (AL is the low byte of
// AX), as the C run time's int86 hands them over.
union cpu_regs {
    word_regs x;
    byte_regs h;
};
struct seg_regs {
    u16 es, cs, ss, ds;
};

constexpr u16 carry_flag = 0x0001;

// What an interrupt service works on: the general and the segment registers.
struct Regs {
    cpu_regs r{};
    seg_regs s{};
    u16 bp = 0; // only the BIOS's font pointer service returns in it

    u8& al() { return r.h.al; }
    u8& ah() { return r.h.ah; }
    u8& bl() { return r.h.bl; }
    u8& bh() { return r.h.bh; }
    u8& cl() { return r.h.cl; }
    u8& ch() { return r.h.ch; }
    u8& dl() { return r.h.dl; }
    u8& dh() { return r.h.dh; }
    u16& ax() { return r.x.ax; }
    u16& bx() { return r.x.bx; }
    u16& cx() { return r.x.cx; }
    u16& dx() { return r.x.dx; }
    u16& si() { return r.x.si; }
    u16& di() { return r.x.di; }
    void set_carry(bool on) {
        r.x.cflag = on;
        r.x.flags = on ? u16(r.x.flags | carry_flag) : u16(r.x.flags & ~carry_flag);
    }
};

} // namespace pc
