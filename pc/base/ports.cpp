#include "pc/base/ports.h"

namespace pc {

void PortBus::attach(u16 first, u16 last, PortDevice* d) {
    for (unsigned p = first; p <= last; ++p) devices_[p % decoded] = d;
}

} // namespace pc
