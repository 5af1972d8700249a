// The pointing device as the host reports it: position in pixels of the
// screen the display shows, and the buttons held (bit 0 left, bit 1 right,
// bit 2 middle). Front ends report here; the mouse driver (INT 33h) reads
// it at pump points.
#pragma once
#include "pc/base/types.h"

namespace pc {

class Mouse final {
  public:
    static constexpr u8 left = 0x01, right = 0x02, middle = 0x04;

    void report(int x, int y, u8 buttons) {
        if (x == x_ && y == y_ && buttons == buttons_) return;
        x_ = x;
        y_ = y;
        buttons_ = buttons;
        ++events_;
    }
    int x() const { return x_; }
    int y() const { return y_; }
    u8 buttons() const { return buttons_; }
    // Counts reports that changed something, so a driver can tell news.
    u32 events() const { return events_; }

  private:
    int x_ = 0, y_ = 0;
    u8 buttons_ = 0;
    u32 events_ = 0;
};

} // namespace pc
