#include "common/kbuffer.h"

namespace common {

namespace {
constexpr unsigned short bios_data = 0x0040;
constexpr unsigned short kbd_head = 0x1A;
constexpr unsigned short kbd_tail = 0x1C;
constexpr unsigned short ring_first = 0x1E;
constexpr unsigned short ring_last = 0x3D;
} // namespace

int PBuffer(pc::crt::runtime& rt, unsigned char ascii_key, unsigned char scan_key) {
    auto head = rt.MK_FP<unsigned short>(bios_data, kbd_head);
    auto tail = rt.MK_FP<unsigned short>(bios_data, kbd_tail);
    rt.disable();
    const unsigned short at = *tail;
    unsigned short next = static_cast<unsigned short>(at + 2);
    if (next > ring_last) next = ring_first;
    if (*head == next) {
        rt.enable();
        return 0;
    }
    rt.MK_FP<unsigned short>(bios_data, at)[0] =
        static_cast<unsigned short>(scan_key * 256 + ascii_key);
    *tail = next;
    rt.enable();
    return 1;
}

void clsbuffer(pc::crt::runtime& rt) {
    rt.MK_FP<unsigned short>(bios_data, kbd_head)[0] =
        rt.MK_FP<unsigned short>(bios_data, kbd_tail)[0];
}

} // namespace common
