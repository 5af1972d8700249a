// Adapter detection, set-ups, mode switches, the DAC and the installers.
#include "libs/hangul/video.h"

#include "libs/hangul/effects.h"
#include "libs/hangul/font.h"
#include "libs/hangul/herc.h"
#include "libs/hangul/mouse.h"
#include "libs/hangul/save.h"
#include "libs/hangul/vga.h"
#include "pc/facts/herc_regs.h"
#include "pc/facts/vga_regs.h"

namespace hangul {

// Indexed by the adapter setting. A 0 entry has no mode to set: h_bios_set_mode refuses it and the
// program ends.
const u16 vga_modes[9] = {0x12, 0x29, 0x38, 0x10, 0x0E, 0, 0, 0x2E, 0x30};
// Maps a colour 0-15 to its DAC register, which is not always the same number: colour 6 uses
// register 14h and colour 8 uses 38h. h_dac_set and h_dac_get must both go through this table to
// reach the same entry.
const u8 dac_index[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                          0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

namespace {
constexpr u8 bios_video = 0x10, mouse_driver = 0x33;
constexpr u8 bios_set_mode = 0x00, bios_get_mode = 0x0F;
constexpr u16 display_combination = 0x1A00;
constexpr u8 dcc_supported = 0x1A, dcc_mono_vga = 0x07, dcc_colour_vga = 0x08;
constexpr u16 text_colour = 3, text_mono = 7;
constexpr u16 mouse_vmode = 0x74; // written by the mouse start (mouse.cpp)

const char* const unsupported = "\nThis Library doesn't support this video card.\n";
const char* const bad_setting = "\nError: incorrect video setting occured.\n";
const char* const bad_mode = "\nError: can't set video mode.\n";

// The CRT controller rows R0-R7 of the two Hercules settings.
constexpr u8 crtc_640x400[8] = {0x31, 0x28, 0x29, 0x08, 0x68, 0x02, 0x64, 0x65};
constexpr u8 crtc_720x348[8] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57};
constexpr u8 mode_640x400 = 0x1E, mode_720x348 = 0x0A;
constexpr u8 crtc_max_scan = 0x09, four_scan_lines = 0x03;
constexpr u8 config_full = 0x03; // graphics allowed, both pages

// The message is passed as an argument, not as the format, so a percent sign in it would print as
// it is. Callers carry on as if this never returns, so rt_quit must not come back.
[[noreturn]] void fail(hlib& h, const char* message) {
    h.crt.printf("%s", message);
    h.rt.rt_quit();
}

// The order matters. Mode 0 turns the display off while the CRT controller timing changes, and the
// configuration port must allow graphics before the mode register accepts its graphics bit. The
// clear comes last, with the new mode in force.
void herc_program(hlib& h, const u8 (&crtc)[8], u8 mode) {
    namespace port = pc::herc::port;
    h.crt.outportb(port::mode, 0x00);
    for (u8 r = 0; r < 8; ++r) {
        h.crt.outportb(port::crtc_index, r);
        h.crt.outportb(port::crtc_data, crtc[r]);
    }
    // This register holds the number of the last scan line in a character row, counted from 0, so
    // 3 gives four lines a row.
    h.crt.outportb(port::crtc_index, crtc_max_scan);
    h.crt.outportb(port::crtc_data, four_scan_lines);
    h.crt.outportb(port::config, config_full);
    h.crt.outportb(port::mode, mode);
    h_herc_clear(h);
}
} // namespace

u16 h_bios_get_mode(hlib& h) {
    pc::crt::REGS r{};
    r.h.ah = bios_get_mode;
    h.crt.int86(bios_video, &r, &r);
    return r.h.al;
}

// Modes 0 and -1 stand for "no mode" and end the program with a message. h_vga_graphics counts on
// this for settings it has no mode for.
void h_bios_set_mode(hlib& h, i16 mode) {
    if (mode == 0 || mode == -1) fail(h, bad_mode);
    pc::crt::REGS r{};
    r.h.ah = bios_set_mode;
    r.h.al = u8(mode);
    h.crt.int86(bios_video, &r, &r);
}

// While the mouse start has its own value 74h in place of the mode, the saved mode is returned
// instead, so tests for modes 3 and 7 still work. With 74h read and 7 saved, the result is 7. Code
// that compares modes should call this, not h_bios_get_mode.
u16 h_adapter_mode(hlib& h) {
    const u16 mode = h_bios_get_mode(h);
    return mode == mouse_vmode && h.mouse.vmode_kept ? u16(u8(h.mouse.saved_vmode)) : mode;
}

// A BIOS that knows this call answers with 1Ah in AL, and only then does BL hold the code of the
// active display. Both tests are therefore needed before BL means anything.
u16 h_is_vga(hlib& h) {
    pc::crt::REGS r{};
    r.x.ax = display_combination;
    h.crt.int86(bios_video, &r, &r);
    return r.h.al == dcc_supported && (r.h.bl == dcc_mono_vga || r.h.bl == dcc_colour_vga);
}

// Reports which set-up ran last and does not probe the hardware.
u16 h_is_herc(hlib& h) {
    return h.herc_flag;
}

// The choice rests on the text mode active at the call, so this must run before graphics is
// switched on. Mode 3 leads to the VGA set-up, which still checks for a real VGA; mode 7 leads to
// Hercules at 640x400; any other mode ends the program.
void h_video_detect(hlib& h) {
    const u16 mode = h_adapter_mode(h);
    if (mode == text_colour)
        h_vga_setup(h, setting::vga);
    else if (mode == text_mono)
        h_herc_setup(h, setting::herc640);
    else
        fail(h, unsupported);
}

// Only records the state for the card; the card itself is programmed later, by h_set_video_mode.
// The adapter must be in mode 7, or the program ends.
void h_herc_setup(hlib& h, u16 s) {
    h.st.adapter_setting = s;
    h.herc_flag = 1;
    h_set_planes(h, 1);
    if (h_adapter_mode(h) != text_mono) fail(h, bad_setting);
    if (s == setting::herc720) {
        h_set_scr_bounds(h, 0, 0, 719, 347);
        h_set_win_bounds(h, 0, 0, 719, 347);
    } else {
        h_set_scr_bounds(h, 0, 0, 639, 399);
        h_set_win_bounds(h, 0, 0, 639, 399);
    }
    h.st.color_count = 2;
    h.st.clear_hook = h_herc_clear;
    h.st.ks_mode = 0;
}

void h_vga_setup(hlib& h, u16 s) {
    h.herc_flag = 0;
    h.st.adapter_setting = s;
    h_set_planes(h, 4);
    if (!h_is_vga(h)) fail(h, bad_setting);
    // The bounds must come before line_bytes, which is worked out from scr_x2: (639 + 1) / 8 = 80.
    h_set_scr_bounds(h, 0, 0, 639, 479);
    h_set_win_bounds(h, 0, 0, 639, 479);
    h.st.clear_hook = h_vga_clear;
    h.st.line_bytes = u16((h.st.scr_x2 + 1) / 8);
    h.st.color_count = 16;
    h.st.ks_mode = 0;
}

// A set-up must have run first, since herc_flag and adapter_setting decide what happens here. Any
// nonzero value means graphics; 0 goes back through the BIOS to text mode 7 on Hercules or 3 on
// VGA.
void h_set_video_mode(hlib& h, u16 graphics) {
    h.st.screen_mode = graphics;
    if (graphics) {
        if (h.herc_flag)
            h_herc_graphics(h);
        else
            h_vga_graphics(h);
        return;
    }
    h_bios_set_mode(h, h.herc_flag ? i16(text_mono) : i16(text_colour));
}

void h_herc_graphics(hlib& h) {
    if (h_adapter_mode(h) != text_mono) fail(h, bad_setting);
    if (h.st.adapter_setting == setting::herc640)
        h_herc_crtc_400(h);
    else
        h_herc_crtc_720(h);
}

// The mouse driver is told of the 640x400 screen before the card is set.
void m_herc400_setup(hlib& h) {
    pc::crt::REGS r{};
    r.x.ax = 0x0022;
    r.x.bx = 0x0009;
    h.crt.int86(mouse_driver, &r, &r);
    // The first call wrote its results into r, so it is cleared before the next request is filled
    // in.
    r = {};
    r.x.ax = 0x0028;
    r.x.cx = 0x0070;
    h.crt.int86(mouse_driver, &r, &r);
}

void h_herc_crtc_400(hlib& h) {
    m_herc400_setup(h);
    herc_program(h, crtc_640x400, mode_640x400);
}

void h_herc_crtc_720(hlib& h) {
    herc_program(h, crtc_720x348, mode_720x348);
}

void h_vga_graphics(hlib& h) {
    const u16 s = h.st.adapter_setting;
    // A setting past the table is turned into 0, which h_bios_set_mode refuses, so the table is
    // not read out of range.
    h_bios_set_mode(h, i16(s < 9 ? vga_modes[s] : 0));
}

// The DAC takes the three parts through one data port in the order red, green, blue, after the
// index is written. A colour outside 0-15 is ignored.
void h_dac_set(hlib& h, i16 colour, u8 r, u8 g, u8 b) {
    if (colour < 0 || colour > 15) return;
    h.crt.outportb(pc::vga::port::dac_write_index, dac_index[colour]);
    h.crt.outportb(pc::vga::port::dac_data, r);
    h.crt.outportb(pc::vga::port::dac_data, g);
    h.crt.outportb(pc::vga::port::dac_data, b);
}

// For a colour outside 0-15 the three results are left untouched, so the caller should not rely on
// them being set.
void h_dac_get(hlib& h, i16 colour, far_ptr<u16> r, far_ptr<u16> g, far_ptr<u16> b) {
    if (colour < 0 || colour > 15) return;
    h.crt.outportb(pc::vga::port::dac_read_index, dac_index[colour]);
    *r = h.crt.inportb(pc::vga::port::dac_data);
    *g = h.crt.inportb(pc::vga::port::dac_data);
    *b = h.crt.inportb(pc::vga::port::dac_data);
}

// Both corners are inclusive. line_bytes does not follow a change made here; h_vga_setup works it
// out once, after its own call.
void h_set_scr_bounds(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2) {
    h.st.scr_x1 = x1;
    h.st.scr_y1 = y1;
    h.st.scr_x2 = x2;
    h.st.scr_y2 = y2;
}

void h_set_win_bounds(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2) {
    h.st.win_x1 = x1;
    h.st.win_y1 = y1;
    h.st.win_x2 = x2;
    h.st.win_y2 = y2;
}

// Either sign of Hercules is enough here, mode 7 or the flag, whereas f_install_output goes by the
// flag alone.
void h_install_drivers(hlib& h) {
    if (h_adapter_mode(h) == text_mono || h.herc_flag)
        h_install_herc(h);
    else
        h_install_vga(h);
}

// The two init calls finish before any hook points at a Hercules routine.
void h_install_herc(hlib& h) {
    h_herc_init_fpats(h);
    h_herc_init_lpats(h);
    h_set_fill_hook(h, h_herc_fill_rect);
    h_set_line_hooks(h, h_herc_hline, h_herc_vline);
    h_set_scrollup_hook(h, h_herc_scroll_up);
    h_set_scrolldn_hook(h, h_herc_scroll_down);
    h_set_cleft_hook(h, h_herc_cscroll_left);
    h_set_cright_hook(h, h_herc_cscroll_right);
    h_set_line_hook(h, h_herc_line);
    h_set_putpix_hook(h, h_herc_put_pixel);
    h_set_getpix_hook(h, h_herc_get_pixel);
    h_set_save_hooks(h, h_herc_save_vm, h_herc_restore_vm);
    h_set_imgsize_hook(h, h_herc_image_size);
}

// Sets the same hooks as h_install_herc, so installing one driver leaves none of the other's
// routines behind. A hook added to one list must be added to both.
void h_install_vga(hlib& h) {
    h_set_fill_hook(h, h_vga_fill_rect);
    h_set_line_hooks(h, h_vga_hline, h_vga_vline);
    h_set_scrollup_hook(h, h_vga_scroll_up);
    h_set_scrolldn_hook(h, h_vga_scroll_down);
    h_set_cleft_hook(h, h_vga_cscroll_left);
    h_set_cright_hook(h, h_vga_cscroll_right);
    h_set_line_hook(h, h_vga_line);
    h_set_putpix_hook(h, h_vga_put_pixel);
    h_set_getpix_hook(h, h_vga_get_pixel);
    h_set_save_hooks(h, h_vga_save_vm, h_vga_restore_vm);
    h_set_imgsize_hook(h, h_vga_image_size);
}

void f_install_output(hlib& h) {
    if (h.herc_flag)
        f_install_herc_out(h);
    else
        f_install_vga_out(h);
}

// The result of rt_mem_alloc is handed on unchecked. The caller owns the block and gives it back
// through h_stream_free.
far_ptr<u8> h_stream_alloc(hlib& h, u16 size) {
    return h.rt.rt_mem_alloc(size);
}
void h_stream_free(hlib& h, far_ptr<u8> p) {
    h.rt.rt_mem_free(p);
}

} // namespace hangul
