// Far routines that a program hands to a driver as a segment:offset address
// (the mouse driver's user event routine). A program's routine is host
// code; it is entered here and gets an address in a reserved ROM segment
// that nothing else uses. A driver calls through the address; an address
// whose routine was released (its program ended) is a plain RETF.
#pragma once
#include "pc/base/regs.h"

#include <functional>
#include <map>

namespace pc {

struct far_addr {
    u16 seg = 0, off = 0;
    friend bool operator==(far_addr, far_addr) = default;
};

class FarRoutines final {
  public:
    using Routine = std::function<void(Regs&)>;
    static constexpr u16 segment = 0xF600;

    far_addr enter(Routine r);
    void release(far_addr a) { routines_.erase(a.off); }
    // Calls the routine at `a`; false when there is none (0:0, released).
    bool call(far_addr a, Regs& r);

  private:
    std::map<u16, Routine> routines_;
    u16 next_ = 0x0010;
};

} // namespace pc
