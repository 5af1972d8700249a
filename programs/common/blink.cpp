#include "programs/common/blink.h"

namespace common {

namespace {
void palette_blink(pc::crt::runtime& rt, unsigned char on) {
    pc::crt::REGS r{};
    r.h.ah = 0x10; // palette services
    r.h.al = 0x03; // toggle blink/intensity
    r.h.bh = 0;
    r.h.bl = on;
    rt.int86(0x10, &r, &r);
}
} // namespace

void iblink(pc::crt::runtime& rt) {
    palette_blink(rt, 0);
}
void eblink(pc::crt::runtime& rt) {
    palette_blink(rt, 1);
}

} // namespace common
