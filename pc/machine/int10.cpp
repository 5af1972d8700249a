// INT 10h, the BIOS video services: the text display, the VGA's mode sets
// and its display combination, and the Hercules card's mode 7.
#include "pc/dev/font8x16.h"
#include "pc/machine/machine.h"

namespace pc {

namespace int10 {
constexpr u8 set_mode = 0x00;
constexpr u8 set_cursor_shape = 0x01;
constexpr u8 set_cursor = 0x02;
constexpr u8 get_cursor = 0x03;
constexpr u8 scroll_up = 0x06;
constexpr u8 scroll_down = 0x07;
constexpr u8 read_cell = 0x08;
constexpr u8 write_cell = 0x09;
constexpr u8 write_char = 0x0A;
constexpr u8 teletype = 0x0E;
constexpr u8 get_mode = 0x0F;
constexpr u8 palette = 0x10;      // AL=03h: blink/intensity
constexpr u8 palette_blink = 0x03;
constexpr u8 character_set = 0x11; // AL=30h: font information
constexpr u8 font_info = 0x30;
constexpr u8 font_8x16 = 0x06;     // BH of AX=1130h
constexpr u8 display_combination = 0x1A; // AL=00h: read
constexpr u8 keep_memory = 0x80;         // AL bit 7 of a mode set: do not clear
// What AX=1A00h answers on a VGA: supported, and a VGA with an analogue
// colour display active, none inactive.
constexpr u8 dcc_supported = 0x1A;
constexpr u8 dcc_vga_colour = 0x08;
} // namespace int10

// A BIOS for a monochrome card knows only mode 7: every mode set programs
// it. A VGA BIOS loads the mode's register tables; it ignores a mode it has
// no table for.
void Machine::set_video_mode(u8 al) {
    u8 mode = al & 0x7F;
    if (herc_) {
        mode = Video::mono_mode;
        herc_->bios_text_mode();
    } else if (vga_ && !vga_->load_mode(mode, !(al & int10::keep_memory))) {
        return;
    }
    video_.set_mode(mode);
}

void Machine::int10(Regs& r) {
    switch (r.ah()) {
    case int10::set_mode: set_video_mode(r.al()); break;
    case int10::set_cursor_shape: video_.set_cursor_shape(r.cx()); break;
    case int10::set_cursor:
        if (r.bh() == 0) video_.set_cursor(r.dh(), r.dl());
        break;
    case int10::get_cursor:
        r.dh() = u8(video_.cursor_row());
        r.dl() = u8(video_.cursor_col());
        r.cx() = video_.cursor_shape();
        break;
    case int10::scroll_up:
    case int10::scroll_down: {
        const int top = r.ch(), left = r.cl();
        const int bottom = std::min<int>(r.dh(), Video::rows - 1);
        const int right = std::min<int>(r.dl(), Video::columns - 1);
        if (top > bottom || left > right) break;
        if (r.ah() == int10::scroll_up) video_.scroll_up(top, left, bottom, right, r.al(), r.bh());
        else video_.scroll_down(top, left, bottom, right, r.al(), r.bh());
        break;
    }
    case int10::read_cell: {
        const Cell c = video_.cell(video_.cursor_row(), video_.cursor_col());
        r.al() = c.ch;
        r.ah() = c.attr;
        break;
    }
    case int10::write_cell:
    case int10::write_char: {
        // Repeat CX times from the cursor on; the cursor does not move.
        int pos = video_.cursor_row() * Video::columns + video_.cursor_col();
        for (u16 n = 0; n < r.cx() && pos < Video::columns * Video::rows; ++n, ++pos) {
            const int row = pos / Video::columns, col = pos % Video::columns;
            const u8 attr = r.ah() == int10::write_cell ? r.bl() : video_.cell(row, col).attr;
            video_.put(row, col, {r.al(), attr});
        }
        break;
    }
    case int10::teletype:
        if (r.al() == 7) beep();
        else video_.teletype(r.al());
        break;
    case int10::get_mode:
        r.al() = video_.mode();
        r.ah() = Video::columns;
        r.bh() = 0;
        break;
    case int10::palette:
        if (r.al() == int10::palette_blink) {
            video_.set_blink(r.bl() != 0);
            if (vga_) vga_->set_blink(r.bl() != 0);
        }
        break;
    case int10::character_set:
        // AX=1130h: ES:BP the character set BH asks for, CX its bytes per
        // glyph, DL the screen's last text row. The BIOS holds the 8x16 set
        // only; for any other BH the registers come back as they went.
        if (r.al() == int10::font_info && r.bh() == int10::font_8x16) {
            r.s.es = rom_font::segment;
            r.bp = rom_font::offset;
            r.cx() = glyph_height;
            r.dl() = Video::rows - 1;
        }
        break;
    case int10::display_combination:
        // Only a VGA BIOS has this service; without one AL comes back as it went.
        if (vga_ && r.al() == 0) {
            r.al() = int10::dcc_supported;
            r.bl() = int10::dcc_vga_colour;
            r.bh() = 0;
        }
        break;
    default: break;
    }
    pump();
}

} // namespace pc
