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
#include "pc/facts/herc_regs.h"

#include <array>

namespace pc {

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
