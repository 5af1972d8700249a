// The text display: the 80x25 page at B800:0000 (B000:0000 in the
// monochrome mode 7), the hardware cursor and the blink/intensity switch.
// The page is plain memory; programs write it through far pointers and the
// front ends read it from here. In a graphics mode only the BIOS data area
// is kept here; the adapter holds the picture.
#pragma once
#include "pc/base/memory.h"

#include <optional>

namespace pc {

struct Cell {
    u8 ch, attr;
};

class Video final {
  public:
    static constexpr u16 text_segment = 0xB800;
    static constexpr u16 mono_segment = 0xB000;
    static constexpr u8 mono_mode = 7;
    static constexpr int columns = 80, rows = 25;
    static constexpr u32 page_bytes = columns * rows * 2;

    explicit Video(Memory& m) : m_(m) {}

    // BIOS mode set: text modes clear the page to grey blanks, home the
    // cursor and turn blinking on; a graphics mode only sets the data area.
    void set_mode(u8 mode);
    u8 mode() const;
    // BIOS modes whose screen is drawn in pixels.
    static bool graphics_mode(u8 mode) { return mode >= 4 && mode != mono_mode; }
    // The segment of the text page of the current mode.
    u16 segment() const { return mode() == mono_mode ? mono_segment : text_segment; }

    int cursor_row() const;
    int cursor_col() const;
    void set_cursor(int row, int col);
    u16 cursor_shape() const;
    void set_cursor_shape(u16 shape);
    // Hidden when the start line has bit 5 set (the BIOS "no cursor" shape).
    bool cursor_visible() const { return (cursor_shape() & 0x2000) == 0; }

    // Attribute bit 7: blinking foreground (true) or bright background (false).
    bool blink() const { return blink_; }
    void set_blink(bool on);

    Cell cell(int row, int col) const;
    void put(int row, int col, Cell c);
    const u8* page() const { return m_.ram(Memory::linear(segment(), 0)); }

    // BIOS scroll of a window (INT 10h 06h/07h): `lines` 0 blanks it all.
    void scroll_up(int top, int left, int bottom, int right, int lines, u8 attr);
    void scroll_down(int top, int left, int bottom, int right, int lines, u8 attr);

    // BIOS teletype (INT 10h 0Eh) of one character, bell excluded: CR, LF and
    // BS move the cursor, others are written keeping the cell's attribute;
    // the line wraps at column 80 and the page scrolls at row 25, the new
    // line taking the attribute of the bottom row's cell in the cursor's
    // new column.
    void teletype(u8 ch) { advance(ch, std::nullopt); }
    // The same walk with an attribute of the writer's own (the C run time's
    // putch): characters are written in it and a scroll blanks with it.
    void teletype(u8 ch, u8 attr) { advance(ch, attr); }

  private:
    void scroll(int top, int left, int bottom, int right, int lines, u8 attr, bool up);
    void advance(u8 ch, std::optional<u8> attr);
    Memory& m_;
    bool blink_ = true;
};

} // namespace pc
