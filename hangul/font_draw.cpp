// The font glyph routines the renderer calls: the glyph is built in the
// library's glyph buffer, takes the effects of its width's attribute and
// goes out through the current writer. A syllable is its jamo glyphs
// merged: the first present one copied, the later ones ORed in. A font or
// table not yet in place draws nothing; a code without any jamo (the fill
// code 8441h) is a blank cell.
#include "hangul/effects.h"
#include "hangul/font_api.h"
#include "hangul/render.h"
#include "hangul/video.h"

#include <array>

namespace hangul {

namespace {
constexpr u16 wide_bytes = 32, narrow_bytes = 16;
constexpr u16 initial_per_set = 20, medial_per_set = 22, final_per_set = 28;

void write_wide(hlib& h, far_ptr<u8> buf) {
    f_apply_effects(h, buf, i16(wide_bytes));
    f_put_wide(h, h.text.text_x, h.text.text_y, buf, h.text_fg);
}
} // namespace

void f_merge_glyph(u16 first, far_ptr<u8> dst, far_ptr<u8> src, u16 words) {
    for (u16 k = 0; k < 2 * words; ++k)
        dst[k] = first == 1 ? u8(src[k]) : u8(dst[k] | src[k]);
}

void f_draw_eng(hlib& h, far_ptr<char> s, u16 i) {
    h.text.narrow_glyph = 1;
    const far_ptr<u8> buf = h_glyph_buf(h);
    if (buf && h.st.eng_font) {
        const far_ptr<u8> g = h.st.eng_font + long(u8(s[i])) * narrow_bytes;
        for (u16 k = 0; k < narrow_bytes; ++k)
            buf[k] = g[k];
        f_apply_effects(h, buf, i16(narrow_bytes));
        f_put_narrow(h, h.text.text_x, h.text.text_y, buf, h.text_fg);
    }
    h.text.text_x = i16(h.text.text_x + 8);
}

void f_draw_user(hlib& h, far_ptr<char> s, u16 i) {
    h.text.narrow_glyph = 0;
    const far_ptr<u8> buf = h_glyph_buf(h);
    const u8 trail = u8(s[i + 1]);
    if (buf && h.st.user_font && trail >= 0x80) {
        f_merge_glyph(1, buf, h.st.user_font + long(trail - 0x80) * wide_bytes, wide_bytes / 2);
        write_wide(h, buf);
    }
    h.text.text_x = i16(h.text.text_x + 16);
}

void f_draw_hangul(hlib& h, far_ptr<char> s, u16 i) {
    h.st.last_code[0] = u8(s[i]);
    h.st.last_code[1] = u8(s[i + 1]);
    const u16 c = u16(h.st.last_code[0] << 8 | h.st.last_code[1]);
    h.text.narrow_glyph = 0;
    const far_ptr<u8> buf = h_glyph_buf(h);
    const bool ready = buf && h.st.initial_idx && h.st.medial_idx && h.st.final_idx &&
                       h.st.initial_sets && h.st.medial_sets && h.st.final_sets;
    if (ready) {
        const u8 i0 = h.st.initial_idx[(c >> 10) & 0x1F];
        const u8 m0 = h.st.medial_idx[(c >> 5) & 0x1F];
        const u8 f0 = h.st.final_idx[c & 0x1F];
        const u8 fs = h.st.final_sets[m0];
        const u8 ms = h.st.medial_sets[2 * i0 + (f0 != 0)];
        const u8 is = h.st.initial_sets[2 * m0 + (f0 != 0)];
        // Built in the program's own memory and stored once: a syllable
        // costs its jamo reads and one 32-byte write.
        std::array<u8, wide_bytes> g{};
        bool first = true;
        const auto merge = [&](far_ptr<u8> font, u16 per_set, u8 set, u8 k) {
            if (!k || !font) return;
            const far_ptr<u8> src = font + long(per_set * set + k) * wide_bytes;
            for (u16 j = 0; j < wide_bytes; ++j)
                g[j] = first ? u8(src[j]) : u8(g[j] | src[j]);
            first = false;
        };
        merge(h.st.initial_font, initial_per_set, is, i0);
        merge(h.st.medial_font, medial_per_set, ms, m0);
        merge(h.st.final_font, final_per_set, fs, f0);
        for (u16 j = 0; j < wide_bytes; ++j)
            buf[j] = g[j];
        write_wide(h, buf);
    }
    h.text.text_x = i16(h.text.text_x + 16);
}

} // namespace hangul
