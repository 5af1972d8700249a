#include "common/keybuf.h"

#include "pc/bda.h"

namespace common {

void clsbuffer(pc::crt::runtime& rt) {
    rt.poke(pc::bda::segment, pc::bda::kbd_head, rt.peek(pc::bda::segment, pc::bda::kbd_tail));
}

} // namespace common
