/*
 * Provides the console functions of the menu runtime: output, cursor, colours, scrolling, boxes,
 * keys and the alert box. define_console registers each under its name; a call builds a
 * short-lived Console, which reads the parameters and sends the work either to the graphics
 * terminal's entries or to the conio text screen, whichever is on at that moment. Colours, cursor
 * shape and the blink and snow switches live in the runtime, so they carry over from one call to
 * the next. The alert box draws through the same Console and reads its keys with getch.
 */
#include "libs/menu_runtime/console.h"

#include "pc/facts/bda.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace rt {

namespace {

constexpr int text_rows = 25, text_cols = 80;
constexpr u8 mono_mode = 7;

// INT 10h: the cursor's scan lines (AH=01h; bit 5 of CH hides it) and
// the blink or intensity switch (AX=1003h, BL=1 blink).
constexpr u8 bios_video = 0x10, set_cursor_shape = 0x01;
constexpr u16 blink_switch = 0x1003;
// The lines of each SETCURSOR shape in an 8-line cell, as the BIOS takes
// them for the colour text modes: none, normal, lower half, full, upper half.
constexpr u16 cursor_lines[5] = {0x2000, 0x0607, 0x0407, 0x0007, 0x0003};

// Box characters of code page 437: corners top-left, top-right,
// bottom-right, bottom-left, then the horizontal and the vertical line.
constexpr u8 single_box[6] = {218, 191, 217, 192, 196, 179};
constexpr u8 double_box[6] = {201, 187, 188, 200, 205, 186};

// Extended keys as the run time's getch gives them after a 0.
namespace scan {
constexpr int left = 75, right = 77;
}
constexpr int esc = 27, enter = 13;

// The console text of an item: a number right-aligned in ten columns,
// as the run time writes numbers on the screen.
std::string text_of(const Item& i) {
    // Whole numbers below 1e15 print without a point, so 12 becomes eight blanks and "12". Others
    // go through %g with its six significant digits: 1234.5678 shows as 1234.57. The width of ten
    // is a minimum, so longer numbers push past it. A kind without a branch here gives an empty
    // text.
    if (const auto* s = i.str()) return *s;
    if (const auto* n = i.num()) {
        char buf[40];
        if (std::floor(*n) == *n && std::fabs(*n) < 1e15)
            std::snprintf(buf, sizeof buf, "%10.0f", *n);
        else
            std::snprintf(buf, sizeof buf, "%10g", *n);
        return buf;
    }
    if (const auto* b = i.flag()) return *b ? ".T." : ".F.";
    if (i.is_nil()) return "NIL";
    return "";
}

// The text screen through the C run time's conio (1-based coordinates).
struct TextScreen {
    // Rows and columns count from 0 here; one is added only where conio is called. The attribute
    // is fixed when the object is made, so a colour change needs a new one.
    pc::crt::runtime& dos;
    u8 attr;

    void cell(int row, int col, u8 ch) {
        // Single-cell drawing is clipped here, so write_at, fill and box may run over the screen's
        // edge without checks of their own.
        if (row < 0 || row >= text_rows || col < 0 || col >= text_cols) return;
        const u8 c[2] = {ch, attr};
        dos.puttext(col + 1, row + 1, col + 1, row + 1, c);
    }
    void write_at(int row, int col, const std::string& s) {
        for (std::size_t k = 0; k < s.size(); ++k)
            cell(row, col + int(k), u8(s[k]));
    }
    void fill(int top, int left, int bottom, int right) {
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c)
                cell(r, c, ' ');
    }
    // n > 0 up, n < 0 down; the freed rows blank in the current colour.
    void scroll(int top, int left, int bottom, int right, int n) {
        // The rectangle is cut to the screen first, so that the buffer size below matches the
        // cells gettext delivers. A rectangle wholly outside ends up inverted and does nothing.
        top = std::max(top, 0);
        left = std::max(left, 0);
        bottom = std::min(bottom, text_rows - 1);
        right = std::min(right, text_cols - 1);
        if (top > bottom || left > right) return;
        const int rows = bottom - top + 1, width = right - left + 1;
        // A count of 0 clears the area, which the alert box relies on; so does a count that would
        // push out every row.
        if (n == 0 || std::abs(n) >= rows) return fill(top, left, bottom, right);
        // Each cell takes two bytes, the character and then its attribute.
        std::vector<u8> area(std::size_t(rows * width * 2));
        dos.gettext(left + 1, top + 1, right + 1, bottom + 1, area.data());
        const int k = std::abs(n);
        std::vector<u8> moved(area.size());
        for (int r = 0; r < rows; ++r) {
            // With five rows and n = 2, row 0 takes row 2 and rows 3 and 4 go blank; with n = -2,
            // row 4 takes row 2 and rows 0 and 1 go blank. Writing into a second buffer lets one
            // loop serve both directions, as no source row is overwritten.
            const int from = n > 0 ? r + k : r - k;
            for (int c = 0; c < width; ++c) {
                u8* d = &moved[std::size_t((r * width + c) * 2)];
                if (from >= 0 && from < rows) {
                    const u8* s = &area[std::size_t((from * width + c) * 2)];
                    d[0] = s[0];
                    d[1] = s[1];
                } else {
                    d[0] = ' ';
                    d[1] = attr;
                }
            }
        }
        dos.puttext(left + 1, top + 1, right + 1, bottom + 1, moved.data());
    }
    void box(int top, int left, int bottom, int right, const u8* ch) {
        // The edges run strictly between the corners and the inside is left alone, so a caller
        // that wants it blank clears the area first. The indexes follow the order of the box
        // tables.
        for (int c = left + 1; c < right; ++c) {
            cell(top, c, ch[4]);
            cell(bottom, c, ch[4]);
        }
        for (int r = top + 1; r < bottom; ++r) {
            cell(r, left, ch[5]);
            cell(r, right, ch[5]);
        }
        cell(top, left, ch[0]);
        cell(top, right, ch[1]);
        cell(bottom, right, ch[2]);
        cell(bottom, left, ch[3]);
    }
};

// Holds nothing but the reference, so making one costs nothing and the copies cannot disagree.
// Each method asks gt() anew, so a switch between text and graphics takes effect with the next
// call.
struct Console {
    MenuRuntime& r;

    pc::crt::runtime& crt() { return r.crt(); }
    bool gt() const { return r.gt.on(); }
    // The background goes into the high four bits and the foreground into the low four: 7 on 1
    // gives 0x17. A background of 8 or more sets bit 7, which the adapter shows as blinking or as
    // a bright background, depending on the blink switch.
    TextScreen text() { return {crt(), u8(r.color_bg() << 4 | r.color_fg())}; }
    // A parameter that is missing or not a number gives the caller's default, so the functions
    // below need no type checks for their coordinates.
    i16 num(int n, i16 absent) {
        return (r.rt_param_type(n) & type::numeric) ? r.rt_param_num(n) : absent;
    }

    // The text as a far string for the entries, freed afterwards.
    template <class F> void far_text(const std::string& s, F f) {
        // When the copy cannot be made, f is not called and the output is dropped. The copy is
        // freed as soon as f returns, so f must not keep the pointer. The length is capped because
        // the entries take it as 16 bits.
        const pc::far_ptr<char> p = r.far_copy(s);
        if (!p) return;
        f(p, u16(std::min<std::size_t>(s.size(), 0xFFFF)));
        r.rt_mem_free(pc::far_ptr<u8>(r.crt().MK_FP<u8>(p.seg(), p.off())));
    }

    // The two modes count differently: the text screen gives its last row, 24, while the terminal
    // gives the number of rows. Code that needs a count adds one in text mode only, as the alert
    // box does.
    i16 max_row() { return gt() ? r.gt.max_row() : i16(text_rows - 1); }
    i16 max_col() { return gt() ? r.gt.max_col() : i16(text_cols - 1); }

    void set_pos(i16 row, i16 col) {
        if (gt()) return r.gt.set_pos(row, col);
        crt().gotoxy(col + 1, row + 1);
    }
    void get_pos(i16& row, i16& col) {
        if (!gt()) {
            row = i16(crt().wherey() - 1);
            col = i16(crt().wherex() - 1);
            return;
        }
        // The entry stores through far pointers, so the two words must lie in the runtime's own
        // memory and not on the C++ stack. If there is none, row and col stay as they were, which
        // is why callers set them to 0 beforehand.
        const auto words = r.rt_mem_alloc(4);
        if (!words) return;
        const auto p = crt().MK_FP<i16>(words.seg(), words.off());
        r.gt.get_pos(p, p + 1);
        row = p[0];
        col = p[1];
        r.rt_mem_free(words);
    }

    // Console output: at the cursor, moving it on.
    void con_out(const std::string& s) {
        if (!gt()) {
            // conio keeps an attribute of its own, so the current colours are handed over before
            // each write.
            crt().textattr(text().attr);
            crt().cputs(s.c_str());
            return;
        }
        far_text(s, [&](pc::far_ptr<char> p, u16 n) { r.gt.write_con(p, n); });
    }
    // A new line: the start of the next row. In graphics mode the
    // terminal has no line feed of its own, so the position moves.
    void new_line() {
        if (!gt()) return con_out("\r\n");
        // Past the last row the screen moves up a line, as the text
        // screen's teletype does; the graphics terminal's row limit is the
        // number of rows, one past the last.
        i16 row = 0, col = 0;
        get_pos(row, col);
        const i16 rows = max_row();
        // With 30 rows and the cursor on row 29, 29 + 1 reaches the limit: rows 0-29 move up by
        // one, row becomes 28 and the position is set to row 29, the one just freed.
        if (row + 1 >= rows) {
            scroll(0, 0, i16(rows - 1), i16(max_col() - 1), 1);
            row = i16(rows - 2);
        }
        set_pos(i16(row + 1), 0);
    }
    // Device output: the screen's writer at the current position.
    void dev_out(const std::string& s) {
        if (!gt()) return con_out(s);
        far_text(s, [&](pc::far_ptr<char> p, u16 n) { r.gt.write(p, n); });
    }
    void write_at(i16 row, i16 col, const std::string& s) {
        if (!gt()) return text().write_at(row, col, s);
        far_text(s, [&](pc::far_ptr<char> p, u16 n) { r.gt.write_at(row, col, p, n); });
    }
    void rep_char(i16 row, i16 col, u8 ch, u16 count) {
        // The run is built as a string so that it passes through the clipping of the text screen.
        if (!gt()) return text().write_at(row, col, std::string(count, char(ch)));
        r.gt.rep_char(row, col, ch, count);
    }
    void scroll(i16 t, i16 l, i16 b, i16 rr, i16 n) {
        if (gt()) return r.gt.scroll(t, l, b, rr, n);
        text().scroll(t, l, b, rr, n);
    }
    void box(i16 t, i16 l, i16 b, i16 rr, i16 kind) {
        if (gt()) return r.gt.box(t, l, b, rr, kind, 0);
        // On the text screen kind 2 draws double lines and any other kind single ones; the
        // graphics entry gets the number unchanged.
        text().box(t, l, b, rr, kind == 2 ? double_box : single_box);
    }
    void box_plain(i16 t, i16 l, i16 b, i16 rr) {
        if (gt()) return r.gt.box_plain(t, l, b, rr);
        text().box(t, l, b, rr, single_box);
    }
    // The area under the alert box: the text screen's cells, or the
    // display driver's while the entries are in charge.
    void save_area(int t, int l, int b, int rr, std::vector<u8>& cells) {
        // Only the text screen fills this buffer. In graphics mode the driver is handed no buffer
        // from here, so its restore must be called with the same rectangle as its save.
        cells.resize(std::size_t((b - t + 1) * (rr - l + 1) * 2));
        if (!gt()) return void(crt().gettext(l + 1, t + 1, rr + 1, b + 1, cells.data()));
        if (r.gt.driver.save) r.gt.driver.save(i16(t), i16(l), i16(b), i16(rr), {});
    }
    void restore_area(int t, int l, int b, int rr, std::vector<u8>& cells) {
        if (!gt()) return void(crt().puttext(l + 1, t + 1, rr + 1, b + 1, cells.data()));
        if (r.gt.driver.restore) r.gt.driver.restore(i16(t), i16(l), i16(b), i16(rr), {});
    }

    // SETCURSOR: the shape as it was; a numeric parameter sets a new one.
    i16 cursor(bool set, i16 shape) {
        MenuRuntime::ConsoleState& st = r.console;
        i16 old = st.cursor;
        if (gt()) {
            // The terminal's own answer is preferred; without that entry, or without memory for
            // the word, the shape last kept in the runtime is returned.
            const auto word = r.gt.get_cursor ? r.rt_mem_alloc(2) : pc::far_ptr<u8>{};
            if (word) {
                const auto p = crt().MK_FP<u16>(word.seg(), word.off());
                r.gt.get_cursor(p);
                old = i16(p[0]);
                r.rt_mem_free(word);
            }
            // The terminal gets the number as it is. The 0-4 check in the other branch guards the
            // index into the five-entry table.
            if (set && r.gt.set_cursor) r.gt.set_cursor(u16(shape));
            if (set && r.gt.cursor_on) r.gt.cursor_on();
        } else if (set && shape >= 0 && shape <= 4) {
            pc::crt::REGS regs{};
            regs.h.ah = set_cursor_shape;
            regs.x.cx = cursor_lines[shape];
            crt().int86(bios_video, &regs, &regs);
        }
        // Only a shape from the table is remembered, in graphics mode too.
        if (set && shape >= 0 && shape <= 4) st.cursor = shape;
        return old;
    }
    // SETBLINK: blinking (true) or bright backgrounds (false).
    void blink(bool on) {
        // The new state overwrites the old one here, so a caller that reports the previous setting
        // must read it first.
        r.console.blink = on;
        if (gt()) {
            if (r.gt.blink) r.gt.blink(on);
            return;
        }
        pc::crt::REGS regs{};
        regs.x.ax = blink_switch;
        regs.h.bl = on ? 1 : 0;
        crt().int86(bios_video, &regs, &regs);
    }
    // NOSNOW: the colour adapters here show no snow, so on the text
    // screen the switch is only kept.
    void snow(bool on) {
        r.console.snow = on;
        if (gt() && r.gt.flag) r.gt.flag(on);
    }
    // SETMODE: the text screen has only its 25 rows of 80 columns.
    bool mode(i16 rows, i16 cols) {
        // The terminal accepts a size by answering 0; without a query entry the answer is false.
        // The text screen just compares, and nothing on it changes.
        if (gt()) return r.gt.query && r.gt.query(rows, cols) == 0;
        return rows == text_rows && cols == text_cols;
    }
    // The third pair of a colour text ("W/N,N/W,B/N": the border).
    void third_pair(const std::string& colours) {
        std::size_t at = 0;
        // Each round steps past one comma. In "W/N,N/W,B/N" the position goes to 4 and then 8,
        // where "B/N" starts; a text with fewer than two commas has no third pair and changes
        // nothing.
        for (int k = 0; k < 2; ++k) {
            at = colours.find(',', at);
            if (at == std::string::npos) return;
            ++at;
        }
        const std::string pair = colours.substr(at, colours.find(',', at) - at);
        if (pair.empty() || !gt() || !r.gt.third_pair) return;
        far_text(pair, [&](pc::far_ptr<char> p, u16) { r.gt.third_pair(p); });
    }

    bool is_color() {
        if (gt()) return r.gt.is_color() != 0;
        // The BIOS keeps the current mode in its data area. Mode 7 is the monochrome text mode;
        // all others count as colour.
        return u8(crt().peekb(pc::bda::segment, pc::bda::video_mode)) != mono_mode;
    }

    // The parameters as console text, separated by blanks.
    std::string params_text() {
        std::string out;
        for (int n = 1; n <= r.rt_param_count(); ++n) {
            if (n > 1) out += ' ';
            out += text_of(param(n));
        }
        return out;
    }
    Item param(int n) {
        // The type is a set of bits, so it is tested with masks. Strings are copied out of far
        // memory, which leaves the item independent of the parameter. A type without a branch
        // becomes NIL and is printed as such.
        const u16 t = r.rt_param_type(n);
        if (t & type::character) {
            const auto s = r.rt_param_str(n);
            std::string out;
            for (u16 k = 0; k < r.rt_param_strlen(n); ++k)
                out += char(s[k]);
            return Item(out);
        }
        if (t & type::numeric) return Item(double(r.rt_param_num(n)));
        if (t & type::logical) return Item(r.rt_param_bool(n) != 0);
        return Item{};
    }
};

} // namespace

// Reads the first pair of a colour text, such as "GR+/B": G and R give 2 | 4 = 6, the plus adds 8
// for 14, and the background is 1. Letters are combined with OR, so their order, case and
// repetition don't matter, and the plus may stand anywhere in its half. Without a slash the
// background stays as it was.
bool parse_color(const std::string& s, u8& fg, u8& bg) {
    auto one = [](std::string part, u8& c) {
        bool bright = false;
        std::string letters;
        for (char ch : part) {
            if (ch == '+')
                bright = true;
            else if (std::isalpha(static_cast<unsigned char>(ch)))
                letters += char(std::toupper(static_cast<unsigned char>(ch)));
        }
        u8 v = 0;
        for (char ch : letters) {
            if (ch == 'B')
                v |= 1;
            else if (ch == 'G')
                v |= 2;
            else if (ch == 'R')
                v |= 4;
            else if (ch == 'W')
                v |= 7;
            else if (ch != 'N')
                return false;
        }
        // A half without letters is refused, so an empty text or "+/N" changes no colour.
        if (letters.empty()) return false;
        c = u8(v | (bright ? 8 : 0));
        return true;
    };
    const std::string pair = s.substr(0, s.find(','));
    const auto slash = pair.find('/');
    // Both halves are read into copies, so "W/X" fails without having changed the foreground.
    u8 f = fg, b = bg;
    if (!one(pair.substr(0, slash), f)) return false;
    if (slash != std::string::npos && !one(pair.substr(slash + 1), b)) return false;
    fg = f;
    bg = b;
    return true;
}

// The inverse of parse_color for colours 0-15: 14 on 1 gives "GR+/B". SETCOLOR returns this text,
// so a caller can pass it back later to restore the pair.
std::string color_text(u8 fg, u8 bg) {
    static const char* const names[8] = {"N", "B", "G", "BG", "R", "RB", "GR", "W"};
    return std::string(names[fg & 7]) + (fg & 8 ? "+" : "") + "/" + names[bg & 7] +
           (bg & 8 ? "+" : "");
}

// Returns the character code, or 256 plus the scan code for keys without one: the left arrow, scan
// code 75, gives 331. Without waiting, 0 means that no key was ready.
int inkey(MenuRuntime& r, bool wait) {
    constexpr u8 bios_keyboard = 0x16, read = 0x00, test = 0x01;
    constexpr u16 zero_flag = 0x0040, extended = 256;
    pc::crt::REGS regs{};
    if (!wait) {
        // The test leaves the key in the BIOS buffer, so the read below is still needed to remove
        // it, and returns at once because a key is there.
        regs.h.ah = test;
        r.crt().int86(bios_keyboard, &regs, &regs);
        if (regs.x.flags & zero_flag) return 0;
    }
    // The test has filled the registers with the key, so they are cleared before the next request.
    regs = {};
    regs.h.ah = read;
    r.crt().int86(bios_keyboard, &regs, &regs);
    return regs.h.al ? regs.h.al : extended + regs.h.ah;
}

// Shows a message with a row of buttons and returns the number of the chosen one from 1, or 0 when
// Esc closes the box.
int alert(MenuRuntime& r, const std::string& message, std::vector<std::string> options) {
    Console con{r};
    // There must be at least one button, since Enter answers with the current one.
    if (options.empty()) options.push_back("Ok");
    std::vector<std::string> lines;
    for (std::size_t from = 0;;) {
        const auto semi = message.find(';', from);
        // Lines are split at ';', and empty ones are kept: "a;;b" gives three lines. After the
        // last ';' the count is huge and substr stops at the end of the text.
        lines.push_back(message.substr(from, semi - from));
        if (semi == std::string::npos) break;
        from = semi + 1;
    }
    const int rows = con.max_row() + (con.gt() ? 0 : 1), cols = con.max_col() + (con.gt() ? 0 : 1);
    // The buttons: each text with a blank either side, two columns apart.
    int buttons = 0;
    for (const auto& o : options)
        buttons += int(o.size()) + 4;
    int width = buttons;
    for (const auto& l : lines)
        width = std::max(width, int(l.size()) + 4);
    // The two extra columns are the box edges. Buttons "Yes" and "No" need 7 + 6 = 13, so with a
    // short message the box is 15 wide.
    width = std::min(width + 2, cols);
    // The four extra rows are the two edges, a blank row and the button row.
    const int height = std::min(int(lines.size()) + 4, rows);
    // On the 80-column text screen a box 15 wide starts at column 32 and ends at 46.
    const int top = (rows - height) / 2, left = (cols - width) / 2;
    const int bottom = top + height - 1, right = left + width - 1;

    // The screen under the box comes back when it closes.
    std::vector<u8> under;
    // The save must come before the clearing, or the box itself would be brought back at the end.
    con.save_area(top, left, bottom, right, under);
    const u8 fg = r.color_fg(), bg = r.color_bg();
    con.scroll(i16(top), i16(left), i16(bottom), i16(right), 0);
    con.box_plain(i16(top), i16(left), i16(bottom), i16(right));
    for (std::size_t k = 0; k < lines.size() && int(k) + 2 < height; ++k) {
        // Lines are centred, but one too long for the box starts just inside the left edge.
        const int col = left + (width - int(lines[k].size())) / 2;
        con.write_at(i16(top + 1 + int(k)), i16(std::max(col, left + 1)), lines[k]);
    }
    const int button_row = bottom - 1;
    auto draw_buttons = [&](int chosen) {
        // This is the column of the text; its bar starts one to the left. For "Yes" and "No" in a
        // box at column 32 the texts start at 35 and 42, so the bars cover 34-38 and 41-44.
        int col = left + (width - buttons) / 2 + 2;
        for (int k = 0; k < int(options.size()); ++k) {
            // The chosen button in the colour pair turned over.
            if (k == chosen) r.set_color(bg, fg);
            con.rep_char(i16(button_row), i16(col - 1), ' ',
                         u16(options[std::size_t(k)].size() + 2));
            con.write_at(i16(button_row), i16(col), options[std::size_t(k)]);
            // The colours go back after each button, so the turned pair marks only the chosen one
            // and the caller's colours survive the box.
            r.set_color(fg, bg);
            col += int(options[std::size_t(k)].size()) + 4;
        }
    };
    int chosen = 0, answer = 0;
    for (;;) {
        draw_buttons(chosen);
        const int c = r.crt().getch();
        if (c == 0) {
            // An arrow key arrives as 0 and then its scan code. The second read must happen here,
            // or 75 and 77 would be taken for the letters K and M.
            const int s = r.crt().getch();
            if (s == scan::left && chosen > 0) --chosen;
            if (s == scan::right && chosen + 1 < int(options.size())) ++chosen;
            continue;
        }
        if (c == esc) break;
        if (c == enter) {
            answer = chosen + 1;
            break;
        }
        bool hit = false;
        // A button's first letter answers at once in either case; when two buttons share it, the
        // first one wins.
        for (std::size_t k = 0; k < options.size() && !hit; ++k)
            if (!options[k].empty() && std::toupper(options[k][0]) == std::toupper(c)) {
                answer = int(k) + 1;
                hit = true;
            }
        if (hit) break;
    }
    // Every way out of the loop leads here, with the same rectangle as the save.
    con.restore_area(top, left, bottom, right, under);
    return answer;
}

// Registers the functions. Each registered entry refers to r and builds its Console at call time,
// so r must outlive them.
void define_console(MenuRuntime& r) {
    auto def = [&r](const char* name, void (*f)(Console&)) {
        r.define(name, [&r, f] {
            Console c{r};
            f(c);
        });
    };
    def("MAXROW", [](Console& c) { c.r.rt_ret_num(c.max_row()); });
    def("MAXCOL", [](Console& c) { c.r.rt_ret_num(c.max_col()); });
    def("SETPOS", [](Console& c) { c.set_pos(c.num(1, 0), c.num(2, 0)); });
    def("DEVPOS", [](Console& c) { c.set_pos(c.num(1, 0), c.num(2, 0)); });
    def("ROW", [](Console& c) {
        i16 row = 0, col = 0;
        c.get_pos(row, col);
        c.r.rt_ret_num(row);
    });
    def("COL", [](Console& c) {
        i16 row = 0, col = 0;
        c.get_pos(row, col);
        c.r.rt_ret_num(col);
    });
    def("QQOUT", [](Console& c) { c.con_out(c.params_text()); });
    // The line break comes before the text, so the cursor stays behind the last character, where
    // QQOUT goes on.
    def("QOUT", [](Console& c) {
        c.new_line();
        c.con_out(c.params_text());
    });
    def("DISPOUT", [](Console& c) { c.dev_out(text_of(c.param(1))); });
    def("DEVOUT", [](Console& c) { c.dev_out(text_of(c.param(1))); });
    def("SCROLL", [](Console& c) {
        c.scroll(c.num(1, 0), c.num(2, 0), c.num(3, c.max_row()), c.num(4, c.max_col()),
                 c.num(5, 0));
    });
    def("DISPBOX", [](Console& c) {
        c.box(c.num(1, 0), c.num(2, 0), c.num(3, c.max_row()), c.num(4, c.max_col()), c.num(5, 1));
    });
    def("ISCOLOR", [](Console& c) { c.r.rt_ret_bool(c.is_color()); });
    def("SETCOLOR", [](Console& c) {
        u8 fg = c.r.color_fg(), bg = c.r.color_bg();
        // The old pair is put into words before anything is set, because it is the return value.
        const std::string old = color_text(fg, bg);
        if (c.r.rt_param_type(1) & type::character) {
            const Item s = c.param(1);
            // A first pair that can't be read leaves the colours alone; the third pair is looked
            // at in either case.
            if (parse_color(*s.str(), fg, bg)) c.r.set_color(fg, bg);
            c.third_pair(*s.str());
        }
        c.r.rt_ret_str(old);
    });
    def("SETCURSOR", [](Console& c) {
        // A separate flag is needed because 0 is itself a shape, the hidden cursor. Without a
        // number the call only reports.
        const bool set = c.r.rt_param_type(1) & type::numeric;
        c.r.rt_ret_num(c.cursor(set, set ? c.r.rt_param_num(1) : 0));
    });
    def("SETBLINK", [](Console& c) {
        const bool old = c.r.console.blink;
        if (c.r.rt_param_type(1) & type::logical) c.blink(c.r.rt_param_bool(1) != 0);
        c.r.rt_ret_bool(old);
    });
    def("NOSNOW", [](Console& c) {
        if (c.r.rt_param_type(1) & type::logical) c.snow(c.r.rt_param_bool(1) != 0);
        c.r.rt_ret_nil();
    });
    def("INKEY", [](Console& c) {
        // Only a numeric 0 waits for a key. With no parameter or any other number the keyboard is
        // tested once.
        c.r.rt_ret_num(
            i16(inkey(c.r, (c.r.rt_param_type(1) & type::numeric) && c.r.rt_param_num(1) == 0)));
    });
    def("SETMODE", [](Console& c) { c.r.rt_ret_bool(c.mode(c.num(1, 0), c.num(2, 0))); });
    def("ALERT", [](Console& c) {
        std::vector<std::string> options;
        // Without an array the list stays empty and alert supplies its own button. An element
        // without a string becomes an empty button, which can be reached with the arrows but not
        // by letter.
        if (c.r.rt_param_type(2) & type::array)
            for (int k = 1; k <= c.r.rt_array_len(2); ++k) {
                const auto s = c.r.rt_param_str(2, k);
                std::string o;
                for (u16 i = 0; s && i < c.r.rt_param_strlen(2, k); ++i)
                    o += char(s[i]);
                options.push_back(o);
            }
        c.r.rt_ret_num(i16(alert(c.r, text_of(c.param(1)), options)));
    });
}

} // namespace rt
