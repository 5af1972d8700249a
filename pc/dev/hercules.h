// The Hercules graphics card: a monochrome display adapter with 64 KiB of
// memory at B000:0000 that can also show one bit per pixel graphics. Its
// memory is plain RAM to the processor; the CRT controller (3B4h/3B5h),
// the mode control port (3B8h) and the configuration switch (3BFh) decide
// what the display shows. In graphics the scan lines of one character row
// lie in four 8 KiB banks, so line y starts at 2000h * (y mod 4) + 80 * (y div 4).
#pragma once
#include "pc/base/memory.h"
#include "pc/base/picture.h"
#include "pc/base/ports.h"

#include <array>

namespace pc {

namespace herc {
constexpr u16 segment = 0xB000;
constexpr u32 memory_size = 0x10000;
constexpr u32 page_size = 0x8000;
constexpr u32 bank_size = 0x2000;

namespace port {
constexpr u16 crtc_index = 0x3B4, crtc_data = 0x3B5, mode = 0x3B8, status = 0x3BA,
              config = 0x3BF;
constexpr u16 first = 0x3B0, last = 0x3BF;
} // namespace port

namespace crtc {
constexpr u8 h_displayed = 1, v_displayed = 6, max_scan_line = 9, start_high = 12,
             start_low = 13;
constexpr u8 count = 18;
} // namespace crtc

namespace mode {
constexpr u8 graphics = 0x02, video_on = 0x08, blink = 0x20, page1 = 0x80;
constexpr u8 bios_text = 0x29; // high resolution, video on, blink
} // namespace mode

namespace config {
constexpr u8 allow_graphics = 0x01, allow_page1 = 0x02;
}

namespace status {
constexpr u8 hsync = 0x01, video = 0x08, not_vsync = 0x80;
}
} // namespace herc

class Hercules final : public PortDevice {
  public:
    Hercules(Memory& m, PortBus& bus);
    ~Hercules() override;
    Hercules(const Hercules&) = delete;
    Hercules& operator=(const Hercules&) = delete;

    // What the BIOS does for mode 7: the text timings and mode 29h.
    void bios_text_mode();

    u8 in(u16 port) override;
    void out(u16 port, u8 value) override;

    u8 crtc_reg(u8 i) const { return crtc_[i]; }
    u8 mode_reg() const { return mode_; }
    u8 config_reg() const { return config_; }
    // The display shows graphics: mode bit 1 with graphics allowed.
    bool graphics() const {
        return (mode_ & herc::mode::graphics) && (config_ & herc::config::allow_graphics);
    }
    // The first byte of the page the display shows.
    u32 shown_page() const {
        return (mode_ & herc::mode::page1) && (config_ & herc::config::allow_page1)
                   ? herc::page_size
                   : 0;
    }
    const u8* memory() const { return mem_.ram(Memory::linear(herc::segment, 0)); }
    // The graphics screen as programmed: R1 x 16 pixels wide, R6 x (R9 + 1)
    // lines high.
    void render(Picture& out) const;

  private:
    Memory& mem_;
    PortBus& bus_;
    std::array<u8, herc::crtc::count> crtc_{};
    u8 crtc_index_ = 0, mode_ = 0, config_ = 0, status_phase_ = 0;
};

} // namespace pc
