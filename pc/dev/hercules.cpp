#include "pc/dev/hercules.h"

#include <algorithm>

namespace pc {

using namespace herc;

namespace {
// The monochrome text timings the BIOS programs for mode 7.
constexpr u8 text_crtc[crtc::count] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02,
                                       0x0D, 0x0B, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr u32 ink = 0xFFFFFF, paper = 0x000000;
} // namespace

Hercules::Hercules(Memory& m, PortBus& bus) : mem_(m), bus_(bus) {
    bus_.attach(port::first, port::last, this);
    bios_text_mode();
}

Hercules::~Hercules() { bus_.attach(port::first, port::last, nullptr); }

void Hercules::bios_text_mode() {
    std::copy(std::begin(text_crtc), std::end(text_crtc), crtc_.begin());
    mode_ = mode::bios_text;
}

u8 Hercules::in(u16 p) {
    p %= PortBus::decoded;
    // The CRT controller answers at every even/odd pair of 3B0h-3B7h.
    if (p < port::mode) {
        if ((p & 1) == 0) return crtc_index_;
        return crtc_index_ < crtc::count ? crtc_[crtc_index_] : u8(0xFF);
    }
    if (p == port::status) {
        // Alternate so that programs waiting for a retrace edge see one.
        status_phase_ = u8((status_phase_ + 1) & 3);
        u8 s = status_phase_ & 1 ? status::hsync : u8(status::video);
        if (status_phase_ != 3) s |= status::not_vsync;
        return s;
    }
    return 0xFF; // the mode and configuration ports are write-only
}

void Hercules::out(u16 p, u8 v) {
    p %= PortBus::decoded;
    if (p < port::mode) {
        if ((p & 1) == 0) crtc_index_ = v & 0x1F;
        else if (crtc_index_ < crtc::count) crtc_[crtc_index_] = v;
        return;
    }
    if (p == port::mode) mode_ = v;
    else if (p == port::config) config_ = v & (config::allow_graphics | config::allow_page1);
}

void Hercules::render(Picture& out) const {
    const int chars = std::clamp<int>(crtc_[crtc::h_displayed], 1, 64);
    const int lines_per_row = (crtc_[crtc::max_scan_line] & 0x1F) + 1;
    const int width = chars * 16;
    const int height = std::clamp(crtc_[crtc::v_displayed] * lines_per_row, 1, 1024);
    out.resize(width, height);
    if (!(mode_ & mode::video_on)) return;
    const u8* m = memory();
    const u32 base = shown_page();
    const unsigned start = unsigned(crtc_[crtc::start_high]) << 8 | crtc_[crtc::start_low];
    for (int y = 0; y < height; ++y) {
        // The character row gives the word address, the scan line in the
        // row the bank (the row address lines RA0-RA1 drive A13-A14).
        const unsigned word = start + unsigned(y / lines_per_row) * unsigned(chars);
        const u32 line = base + (word * 2 & (bank_size - 1)) + u32(y % lines_per_row & 3) * bank_size;
        for (int x = 0; x < width; ++x) {
            const u8 b = m[(line + u32(x) / 8) & (memory_size - 1)];
            out.at(x, y) = (b >> (7 - (x & 7))) & 1 ? ink : paper;
        }
    }
}

} // namespace pc
