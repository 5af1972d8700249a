#include "pc/base/far_routines.h"

namespace pc {

far_addr FarRoutines::enter(Routine r) {
    while (routines_.count(next_) || next_ == 0) next_ = u16(next_ + 0x10);
    const u16 off = next_;
    next_ = u16(next_ + 0x10);
    routines_[off] = std::move(r);
    return {segment, off};
}

bool FarRoutines::call(far_addr a, Regs& r) {
    if (a.seg != segment) return false;
    const auto it = routines_.find(a.off);
    if (it == routines_.end()) return false;
    // A copy: the routine may release itself while it runs.
    Routine f = it->second;
    f(r);
    return true;
}

} // namespace pc
