// CRT controller (3D4h index, 3D5h data) and input status 1 (3DAh). The
// controller's registers are kept for the display geometry. Input status 1
// alternates between display and retrace on every read, so that programs
// waiting for either see it come; the read also resets the attribute
// controller's flip-flop.
#include "pc/dev/vga/vga.h"

namespace pc {

using namespace vga;

u8 Vga::crtc_in(u16 port) {
    if (port % PortBus::decoded == port::crtc_index) return crtc_index_;
    return crtc_index_ < crtc::count ? crtc_[crtc_index_] : u8(0xFF);
}

void Vga::crtc_out(u16 port, u8 v) {
    if (port % PortBus::decoded == port::crtc_index) crtc_index_ = v & 0x1F;
    else if (crtc_index_ < crtc::count) crtc_[crtc_index_] = v;
}

u8 Vga::status_in(u16) {
    attr_data_next_ = false;
    status_phase_ = u8((status_phase_ + 1) & 3);
    if (status_phase_ == 0) return status::display_disabled | status::vertical_retrace;
    return status_phase_ == 2 ? status::display_disabled : u8(0);
}

} // namespace pc
