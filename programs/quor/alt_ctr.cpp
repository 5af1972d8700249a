// The modifier bars: while Alt or Ctrl is held, rows 0 and 24 show that
// key's labels and commands; on the release the saved rows come back.
#include "programs/quor/quor.h"

#include <cstring>

namespace filemgr {

namespace {
constexpr int kbd_int = 0x16;
constexpr u8 get_shift_flags = 0x02;

// Since hot_from counts from the bar's start, moving a label means changing both numbers: "chcopY"
// begins at 32, so its Y is at 32 + 5 = 37. A hot_len of 0 highlights nothing.
struct label {
    int col;
    const char* text;
    int hot_from, hot_len; // the hot letters, columns from the bar's start
};

constexpr label alt_bar[] = {
    {0, "Copy", 0, 1},     {5, "Move", 5, 1},     {10, "Del", 10, 1},      {14, "Rename", 14, 1},
    {21, "View", 21, 1},   {26, "Print", 26, 1},  {32, "chcopY", 37, 1},   {39, "cdAte ", 41, 1},
    {46, "cTime ", 47, 1}, {53, "Filter", 53, 1}, {60, "Z-Hidden", 60, 1}, {69, "G-Exe", 69, 1},
    {75, "U-Tag", 75, 1},
};
constexpr int alt_seps[] = {4, 9, 13, 20, 25, 31, 38, 45, 52, 59, 68, 74};

constexpr label ctr_bar[] = {
    {0, " Z-change attr", 1, 1},  {15, "Add(Move)/eXtract", 0, 0}, {33, "Park", 33, 1},
    {38, "T-last screen", 38, 1}, {52, "L-Next search", 0, 0},     {66, "Enter-Run", 66, 5},
    {76, "EGA ", 0, 0},
};
constexpr int ctr_seps[] = {14, 32, 37, 51, 65, 75};

// Fills exactly 80 characters and 80 attributes with no terminator, so each label must end by
// column 79; "U-Tag" at 75 just fits.
template <std::size_t L, std::size_t S>
void build(const label (&labels)[L], const int (&seps)[S], char* ch, char* at) {
    std::memset(ch, ' ', 80);
    std::memset(at, label_at, 80);
    for (const label& l : labels) {
        std::memcpy(ch + l.col, l.text, std::strlen(l.text));
        for (int k = 0; k < l.hot_len; ++k)
            at[l.hot_from + k] = char(key_at);
    }
    for (int c : seps) {
        ch[c] = sep_ch;
        at[c] = char(sep_at);
    }
}
} // namespace

// Takes the earlier shift flags in malt_ctr and returns the current ones. The four buffers carry
// the covered rows from the call that draws a bar to the one that restores them, so they must
// outlive this call.
int quor::alt_ctr(int malt_ctr, char* bc, char* ba, char* tc, char* ta) {
    REGS r{};
    r.h.ah = get_shift_flags;
    int86(kbd_int, &r, &r);
    const int now = r.h.al;

    // A modifier still held from before needs no redraw; saving again here would store the bar
    // itself as the covered row.
    if (((malt_ctr & sh_alt) && (now & sh_alt)) || ((malt_ctr & sh_ctrl) && (now & sh_ctrl)) ||
        now == malt_ctr)
        return now;

    auto save = [&] {
        // Each cell is a character byte then an attribute byte, 160 bytes a row, so row 24 starts
        // at 3840.
        for (int c = 0; c < 80; ++c) {
            tc[c] = char(vbuffer[c * 2]);
            ta[c] = char(vbuffer[c * 2 + 1]);
            bc[c] = char(vbuffer[24 * 160 + c * 2]);
            ba[c] = char(vbuffer[24 * 160 + c * 2 + 1]);
        }
        // The terminator goes in index 80, so each buffer needs 81 bytes.
        tc[80] = ta[80] = bc[80] = ba[80] = 0;
    };
    char ch[80], at[80];
    // Alt is tested first, so it wins when both keys go down together.
    if (now & sh_alt) {
        save();
        build(alt_bar, alt_seps, ch, at);
        bar_row(24, ch, at);
        top_row(alt_top);
    } else if (now & sh_ctrl) {
        save();
        build(ctr_bar, ctr_seps, ch, at);
        bar_row(24, ch, at);
        top_row(ctr_top);
    } else if (malt_ctr & (sh_alt | sh_ctrl)) {
        bar_row(0, tc, ta);
        bar_row(24, bc, ba);
        cho_screen();
    }
    return now;
}

} // namespace filemgr
