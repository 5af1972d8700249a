// The mouse driver behind INT 33h, over the pointing device the front end
// reports (pc/dev/mouse.h). Its position follows the host pointer one pixel
// for one pixel inside the ranges; a program may set it (0004h), and it
// stays there until the host pointer moves again. The user event routine
// is called at the machine's pump points with interrupts enabled, once for
// each change the front end reported, as a hardware interrupt would.
#pragma once
#include "pc/base/far_routines.h"
#include "pc/dev/mouse.h"

namespace pc {

class MouseDriver final {
  public:
    // Services (AX).
    static constexpr u16 reset = 0x0000, show = 0x0001, hide = 0x0002, get_state = 0x0003,
                         set_pos = 0x0004, x_range = 0x0007, y_range = 0x0008,
                         set_routine = 0x000C, swap_routine = 0x0014, soft_reset = 0x0021,
                         set_language = 0x0022, set_video = 0x0028;
    // The reset's answer: a driver is installed, with two buttons.
    static constexpr u16 installed = 0xFFFF, buttons = 2;
    // Event bits of the mask and of AX when the routine is called.
    static constexpr u16 moved = 0x01, left_down = 0x02, left_up = 0x04, right_down = 0x08,
                         right_up = 0x10, middle_down = 0x20, middle_up = 0x40;

    void int33(Regs& r, const Mouse& m);
    // A pump point: calls the user routine for what the front end reported
    // since the last one.
    void deliver(const Mouse& m, FarRoutines& far);

    int x() const { return x_; }
    int y() const { return y_; }
    far_addr routine() const { return routine_; }
    u16 mask() const { return mask_; }
    int language() const { return language_; }

  private:
    void do_reset(const Mouse& m);
    void clamp();

    int x_ = 0, y_ = 0;
    int x_min_ = 0, x_max_ = 639, y_min_ = 0, y_max_ = 199;
    int shown_ = -1; // the driver's own cursor counter (shown at 0)
    u8 buttons_ = 0;
    u16 mask_ = 0;
    far_addr routine_{};
    int language_ = 0;
    u32 seen_ = 0;        // the device's event count last taken
    int host_x_ = 0, host_y_ = 0;
};

} // namespace pc
