// The library's fonts and the Hangul syllable composition: the built-in
// English font (the BIOS's 8x16 set, code page 437) and jamo font (type 0),
// the Johab-field-to-jamo-index tables, the glyph-set tables of the four
// font types, the font files with their loaders, the user-character font,
// the three font-based glyph routines of the text renderer and the output
// installers.
//
// A Johab syllable code has three 5-bit fields below its high bit:
// initial (bits 14-10), medial (9-5) and final (4-0). Each field becomes a
// jamo index (0: absent), each jamo a glyph set chosen by its neighbours,
// and the syllable's 16x16 glyph is the first present jamo's glyph with the
// others ORed onto it.
#pragma once
#include "libs/hangul/hlib.h"

namespace hangul {

constexpr u16 wide_glyph_bytes = 32, narrow_glyph_bytes = 16;
// Glyphs per set in each block: index 0 is the absent jamo.
constexpr u16 initial_per_set = 20, medial_per_set = 22, final_per_set = 28;
constexpr u16 eng_font_bytes = 256 * narrow_glyph_bytes, user_font_bytes = 128 * wide_glyph_bytes;
constexpr i16 font_types = 4;

// The glyph sets of each font type, initial, medial and final, and the
// block sizes in bytes that follow from them.
struct font_type_rec {
    u16 sets[3];
    u16 bytes(int block) const {
        static constexpr u16 per_set[3] = {initial_per_set, medial_per_set, final_per_set};
        return u16(sets[block] * per_set[block] * wide_glyph_bytes);
    }
};
extern const font_type_rec f_font_type[font_types];

// The built-in jamo font of type 0 (generated data in jamo_font.cpp).
constexpr u16 jamo_initial_bytes = 8 * initial_per_set * wide_glyph_bytes;
constexpr u16 jamo_medial_bytes = 4 * medial_per_set * wide_glyph_bytes;
constexpr u16 jamo_final_bytes = 4 * final_per_set * wide_glyph_bytes;
extern const u8 jamo_initial_block[jamo_initial_bytes];
extern const u8 jamo_medial_block[jamo_medial_bytes];
extern const u8 jamo_final_block[jamo_final_bytes];

// `f_jamo_index`: initial, medial and final, by the value of the 5-bit field.
extern const std::int8_t f_jamo_index[3][32];

// `f_bul_tables` of one font type. The medial and initial tables are
// interleaved: entry 2k is the set of index k without a final, 2k + 1 with
// one. The final table is by medial index alone.
struct bul_tables {
    u8 final_sets[medial_per_set];
    u8 medial_sets[2 * initial_per_set];
    u8 initial_sets[2 * medial_per_set];
};
extern const bul_tables f_bul_tables[font_types];

// The shell's functions.
void F_HANGODIK(hlib& h);
void F_ENGBIG(hlib& h);

// Font selection.
void f_use_builtin_eng(hlib& h);
void f_use_builtin_jamo(hlib& h);
void f_init_jamo_idx(hlib& h);
// A type outside 0-3 has no tables: the set tables stay as they were.
void f_select_bul_type(hlib& h, i16 type);
void f_run_jamo_init(hlib& h, routine_fn init);
void f_rerun_jamo_init(hlib& h);
void f_use_hangul(hlib& h, routine_fn select, i16 type);
void f_use_eng(hlib& h, routine_fn select);
u16 f_use_other(hlib& h, u16 (*select)(hlib&));

// Fonts in the run time's fixed memory. An allocation gives back what an
// earlier one of its kind took; the frees give back only what the
// allocations took, never the built-in fonts.
void f_alloc_jamo(hlib& h, i16 type);
void f_alloc_eng(hlib& h, i16 type);
void f_alloc_user(hlib& h);
void f_free_jamo(hlib& h);
void f_free_eng(hlib& h);
void f_free_user(hlib& h);
// The loaders read into the allocated blocks. A file that is missing,
// shorter than the font, or of another type than the blocks leaves the
// blocks and tables as they were.
void f_load_jamo(hlib& h, far_ptr<char> name, i16 type);
void f_load_eng(hlib& h, far_ptr<char> name, i16 type);
void f_load_user(hlib& h, far_ptr<char> name);

// The output installers H_OUTINIT runs.
void f_install_herc_out(hlib& h);
void f_install_vga_out(hlib& h);

// The glyph routines of the text renderer: each draws the character at
// index i of s at the text position and advances text_x. A font not in
// place draws a blank glyph, and so does the empty syllable 8441h.
void f_draw_eng(hlib& h, far_ptr<char> s, u16 i);
void f_draw_user(hlib& h, far_ptr<char> s, u16 i);
void f_draw_hangul(hlib& h, far_ptr<char> s, u16 i);
// first 1: copies `words` words from src to dst; otherwise ORs them in.
void f_merge_glyph(u16 first, far_ptr<u8> dst, far_ptr<u8> src, u16 words);

// The composed 16x16 glyph of a Johab code, as f_draw_hangul builds it
// before the effects (last_code and narrow_glyph are not touched).
void f_compose(hlib& h, u16 code, far_ptr<u8> glyph);

} // namespace hangul
