#include "pc/machine/mouse_driver.h"

#include <algorithm>

namespace pc {

void MouseDriver::clamp() {
    x_ = std::clamp(x_, x_min_, x_max_);
    y_ = std::clamp(y_, y_min_, y_max_);
}

void MouseDriver::do_reset(const Mouse& m) {
    x_min_ = 0;
    x_max_ = 639;
    y_min_ = 0;
    y_max_ = 199;
    x_ = (x_min_ + x_max_ + 1) / 2;
    y_ = (y_min_ + y_max_ + 1) / 2;
    shown_ = -1;
    mask_ = 0;
    routine_ = {};
    // What the device reported before the reset is no news.
    seen_ = m.events();
    host_x_ = m.x();
    host_y_ = m.y();
    buttons_ = m.buttons();
}

void MouseDriver::int33(Regs& r, const Mouse& m) {
    switch (r.ax()) {
    case reset:
    case soft_reset:
        do_reset(m);
        r.ax() = installed;
        r.bx() = buttons;
        break;
    case show: shown_ = std::min(shown_ + 1, 0); break;
    case hide: --shown_; break;
    case get_state:
        r.bx() = buttons_;
        r.cx() = u16(x_);
        r.dx() = u16(y_);
        break;
    case set_pos:
        x_ = i16(r.cx());
        y_ = i16(r.dx());
        clamp();
        break;
    case x_range:
    case y_range: {
        // A driver takes the two limits in either order.
        const int a = i16(r.cx()), b = i16(r.dx());
        (r.ax() == x_range ? x_min_ : y_min_) = std::min(a, b);
        (r.ax() == x_range ? x_max_ : y_max_) = std::max(a, b);
        clamp();
        break;
    }
    case set_routine:
        mask_ = r.cx();
        routine_ = {r.s.es, r.dx()};
        break;
    case swap_routine: {
        const u16 old_mask = mask_;
        const far_addr old = routine_;
        mask_ = r.cx();
        routine_ = {r.s.es, r.dx()};
        r.cx() = old_mask;
        r.s.es = old.seg;
        r.dx() = old.off;
        break;
    }
    case set_language: language_ = r.bx(); break;
    case set_video: r.cl() = 0; break; // the mode is taken
    default: break;
    }
}

void MouseDriver::deliver(const Mouse& m, FarRoutines& far) {
    if (m.events() == seen_) return;
    seen_ = m.events();
    u16 cond = 0;
    if (m.x() != host_x_ || m.y() != host_y_) {
        x_ = m.x();
        y_ = m.y();
        host_x_ = m.x();
        host_y_ = m.y();
        clamp();
        cond |= moved;
    }
    const u8 now = m.buttons(), was = buttons_;
    const auto edge = [&](u8 bit, u16 down, u16 up) {
        if ((now & bit) && !(was & bit)) cond |= down;
        if (!(now & bit) && (was & bit)) cond |= up;
    };
    edge(Mouse::left, left_down, left_up);
    edge(Mouse::right, right_down, right_up);
    edge(Mouse::middle, middle_down, middle_up);
    buttons_ = now;
    if (!(cond & mask_)) return;
    Regs r;
    r.ax() = cond;
    r.bx() = buttons_;
    r.cx() = u16(x_);
    r.dx() = u16(y_);
    far.call(routine_, r);
}

} // namespace pc
