#include "programs/common/kbuffer.h"

#include "pc/facts/bda.h"

namespace common {

namespace {
using pc::bda::kbd_head, pc::bda::kbd_tail;
constexpr unsigned short bios_data = pc::bda::segment;
constexpr unsigned short ring_first = pc::bda::kbd_ring;
constexpr unsigned short ring_last = pc::bda::kbd_ring_end - 2; // the last word's offset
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
