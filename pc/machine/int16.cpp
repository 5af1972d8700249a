// INT 16h, the BIOS keyboard services.
#include "pc/machine/machine.h"

namespace pc {

namespace int16 {
constexpr u8 read = 0x00;
constexpr u8 test = 0x01;
constexpr u8 shift_flags = 0x02;
constexpr u8 store = 0x05;
constexpr u8 read_ext = 0x10;
constexpr u8 test_ext = 0x11;
constexpr u8 shift_flags_ext = 0x12;
constexpr u16 zero_flag = 0x0040;
} // namespace int16

void Machine::int16(Regs& r) {
    switch (r.ah()) {
    case int16::read:
    case int16::read_ext:
        wait_key();
        r.ax() = *kbd_.take();
        break;
    case int16::test:
    case int16::test_ext:
        if (poll_key()) {
            r.ax() = *kbd_.peek();
            r.r.x.flags &= u16(~int16::zero_flag);
        } else {
            r.r.x.flags |= int16::zero_flag;
        }
        break;
    case int16::shift_flags:
    case int16::shift_flags_ext:
        pump();
        r.al() = kbd_.shift_flags();
        break;
    case int16::store: r.al() = kbd_.stuff(r.cx()) ? 0 : 1; break;
    default: break;
    }
}

} // namespace pc
