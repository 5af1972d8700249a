/*
 * Builds Hangul syllable glyphs out of separate initial, medial and final shapes, and draws them,
 * 8-wide characters and user characters at the text position. An output installer first sets the
 * writers, index tables and effects; a built-in selector, or an allocation followed by a load,
 * then sets the font pointers in h.st. Each draw call prepares its glyph in one shared scratch
 * area at the end of the data block, applies the effects there, hands it to the current writer and
 * advances text_x. Missing fonts or tables give blank glyphs, while h.font records which blocks
 * are owned and must be freed.
 */
#include "libs/hangul/font.h"

#include "libs/hangul/effects.h"
#include "libs/hangul/font.h"
#include "libs/hangul/herc.h"
#include "libs/hangul/mouse.h"
#include "libs/hangul/save.h"
#include "libs/hangul/vga.h"
#include "libs/hangul/video.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace hangul {

// Number of glyph sets per font type, in the order initial, medial, final. Set numbers in the
// type's selection tables must stay below these counts: type 2 has 10 initial sets and its tables
// go up to 9. f_compose skips a jamo whose set number is too high.
const font_type_rec f_font_type[font_types] = {{{8, 4, 4}}, {{6, 2, 1}}, {{10, 4, 4}}, {{2, 1, 2}}};

namespace {

using row20 = std::array<u8, initial_per_set>;
using row22 = std::array<u8, medial_per_set>;

// Interleaves the rows so that entry 2k serves a syllable without a final and 2k + 1 one with a
// final. The initial's set depends on the medial, the medial's on the initial, and the final's on
// the medial alone. For medial 9 of type 0, initial_sets[18] is 1 and initial_sets[19] is 6.
constexpr bul_tables make_bul(const row22& final, const row20& medial_none,
                              const row20& medial_final, const row22& initial_none,
                              const row22& initial_final) {
    bul_tables t{};
    for (int k = 0; k < medial_per_set; ++k) {
        t.final_sets[k] = final[k];
        t.initial_sets[2 * k] = initial_none[k];
        t.initial_sets[2 * k + 1] = initial_final[k];
    }
    for (int k = 0; k < initial_per_set; ++k) {
        t.medial_sets[2 * k] = medial_none[k];
        t.medial_sets[2 * k + 1] = medial_final[k];
    }
    return t;
}

// Each value is a set number, and its position is the compact number of the neighbouring jamo,
// with position 0 standing for an absent one.
constexpr row22 final_0 = {0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1};
constexpr row20 medial_0_none = {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
constexpr row20 medial_0_final = {3, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3};
constexpr row22 initial_0_none = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0};
constexpr row22 initial_0_final = {0, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7,
                                   7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5};
constexpr row20 all_0 = {}, all_1 = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr row22 none_22 = {};
constexpr row22 initial_1_none = {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 4, 4, 4, 2, 3, 4, 4, 4, 3, 2, 4, 0};
constexpr row22 initial_1_final = {0, 1, 1, 1, 1, 1, 1, 1, 1, 3, 5,
                                   5, 5, 3, 3, 5, 5, 5, 3, 3, 5, 1};
constexpr row22 initial_2_final = {0, 5, 5, 5, 5, 5, 5, 5, 5, 6, 8,
                                   8, 8, 6, 7, 9, 9, 9, 7, 6, 8, 5};
constexpr row22 final_3 = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1};
constexpr row22 initial_3 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0};

// Where the constant font data stands in the library's data block.
constexpr u16 at_initial = 0, at_medial = at_initial + jamo_initial_bytes,
              at_final = at_medial + jamo_medial_bytes, at_index = at_final + jamo_final_bytes,
              at_bul = at_index + 3 * 32, at_glyph = at_bul + font_types * sizeof(bul_tables),
              data_bytes = at_glyph + wide_glyph_bytes;

// The order matches the counts in f_font_type and the order of the blocks in a font file.
enum block { initial_block, medial_block, final_block };

void copy_in(far_ptr<u8> to, const u8* from, u16 n) {
    for (u16 k = 0; k < n; ++k)
        to[k] = from[k];
}

// The library's constant font data in the PC's memory, where far pointers
// reach it: put there the first time a built-in font or table is asked
// for. Null when the run time has no memory for it.
far_ptr<u8> data(hlib& h) {
    h_font_rec& f = h.font;
    if (f.data) return f.data;
    f.data = h.rt.rt_mem_alloc(data_bytes);
    // A failed allocation leaves the field null, so the next request tries again.
    if (!f.data) return f.data;
    copy_in(f.data + at_initial, jamo_initial_block, jamo_initial_bytes);
    copy_in(f.data + at_medial, jamo_medial_block, jamo_medial_bytes);
    copy_in(f.data + at_final, jamo_final_block, jamo_final_bytes);
    for (int t = 0; t < 3; ++t)
        copy_in(f.data + at_index + 32 * t, reinterpret_cast<const u8*>(f_jamo_index[t]), 32);
    // The area from at_glyph on is not filled here: it is the scratch glyph, which every draw call
    // writes before reading.
    copy_in(f.data + at_bul, reinterpret_cast<const u8*>(f_bul_tables), sizeof f_bul_tables);
    return f.data;
}

// A far pointer `off` bytes into the data block; null without the block.
far_ptr<u8> data_at(hlib& h, u16 off) {
    // Null is handed on without the offset, because callers test the result for null.
    const far_ptr<u8> d = data(h);
    return d ? d + off : d;
}

// The entry of a table of `n` entries; 0 for a table not in place or an
// entry past its end.
u8 entry(far_ptr<u8> table, int k, int n) {
    return table && k >= 0 && k < n ? u8(table[k]) : 0;
}

bool valid_type(i16 t) {
    return t >= 0 && t < font_types;
}

// Changes the three pointers and their set counts together. If one block is missing, all three
// counts become 0, so f_compose draws a blank instead of a syllable lacking a part.
void set_jamo(hlib& h, far_ptr<u8> i, far_ptr<u8> m, far_ptr<u8> f, const u16 (&sets)[3]) {
    h.st.initial_font = i;
    h.st.medial_font = m;
    h.st.final_font = f;
    for (int b = 0; b < 3; ++b)
        h.font.sets[b] = i && m && f ? sets[b] : 0;
}

// Clearing the pointer makes a second release harmless and stops same() from matching a freed
// block.
void release(hlib& h, far_ptr<u8>& p) {
    if (p) h.rt.rt_mem_free(p);
    p = {};
}

// A fresh font block draws blank until a file is read into it, rather
// than whatever fixed memory last held.
far_ptr<u8> take_zeroed(hlib& h, u16 n) {
    const far_ptr<u8> p = h.rt.rt_mem_alloc(n);
    if (p)
        for (u16 k = 0; k < n; ++k)
            p[k] = 0;
    return p;
}

// Compares linear addresses, since different segment and offset pairs can name one byte: 1000:0010
// and 1001:0000 are both 10010h. Two nulls do not count as the same, so the loaders refuse when
// nothing has been allocated.
bool same(far_ptr<u8> a, far_ptr<u8> b) {
    return a && b && a.linear() == b.linear();
}

// Reads the whole of a font file of `bytes` bytes; empty when it cannot be
// opened or is shorter.
std::vector<u8> read_font_file(hlib& h, far_ptr<char> name, u32 bytes) {
    if (!name) return {};
    std::string path;
    // The name is read up to its zero byte, but never beyond 128 characters.
    for (u16 k = 0; k < 128 && name[k]; ++k)
        path += char(name[k]);
    auto* f = h.crt.fopen(path.c_str(), "rb");
    if (!f) return {};
    std::vector<u8> out(bytes);
    const std::size_t got = h.crt.fread(out.data(), 1, out.size(), f);
    h.crt.fclose(f);
    // A short file counts as no file, so the callers keep the old glyphs whole. Extra bytes at the
    // end of a longer file are ignored.
    if (got < bytes) out.clear();
    return out;
}

// A glyph's bytes in machine memory, moved in one block where its offset
// does not wrap within the segment (byte by byte where it does).
void far_read(far_ptr<u8> p, u8* out, u16 n) {
    // 32 bytes at offset FFE0h end exactly at 10000h and still move as a block; from FFE1h on they
    // go one by one.
    if (u32(p.off()) + n <= 0x10000u) return p.memory().read_block(p.linear(), out, n);
    for (u16 k = 0; k < n; ++k)
        out[k] = p[k];
}
void far_write(far_ptr<u8> p, const u8* in, u16 n) {
    if (u32(p.off()) + n <= 0x10000u) return p.memory().write_block(p.linear(), in, n);
    for (u16 k = 0; k < n; ++k)
        p[k] = in[k];
}

// A null source writes a blank glyph. n must not exceed wide_glyph_bytes, the size of the buffer.
void copy_glyph(far_ptr<u8> to, far_ptr<u8> from, u16 n) {
    std::array<u8, wide_glyph_bytes> b{};
    if (from) far_read(from, b.data(), n);
    far_write(to, b.data(), n);
}

} // namespace

// Turns the 5-bit fields of a Johab code into compact glyph numbers; the rows are initial, medial
// and final. 0 means absent, and gaps in the code read as 0 too, so they draw nothing. Medial
// field 3 gives 1, fields 8 and 9 give 0, and field 10 gives 6.
const std::int8_t f_jamo_index[3][32] = {
    {0,  0,  1,  2,  3,  4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
     15, 16, 17, 18, 19, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0,  0},
    {0, 0, 0,  1,  2,  3,  4,  5,  0, 0, 6,  7,  8,  9,  10, 11,
     0, 0, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21, 0,  0},
    {0,  0,  1, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
     15, 16, 0, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 0,  0},
};

// Indexed by the same type as f_font_type, so the two tables must be changed together.
const bul_tables f_bul_tables[font_types] = {
    make_bul(final_0, medial_0_none, medial_0_final, initial_0_none, initial_0_final),
    make_bul(none_22, all_0, all_1, initial_1_none, initial_1_final),
    make_bul(final_0, medial_0_none, medial_0_final, initial_0_none, initial_2_final),
    make_bul(final_3, all_0, all_0, initial_3, initial_3),
};

void F_HANGODIK(hlib& h) {
    f_use_hangul(h, f_use_builtin_jamo, 0);
}
void F_ENGBIG(hlib& h) {
    f_use_eng(h, f_use_builtin_eng);
}

void f_use_builtin_eng(hlib& h) {
    h.st.eng_font = h.crt.bios_font_8x16();
}

void f_use_builtin_jamo(hlib& h) {
    const far_ptr<u8> d = data(h);
    // Without memory the pointers are cleared, and Hangul text then draws blank but still
    // advances.
    if (!d) return set_jamo(h, {}, {}, {}, f_font_type[0].sets);
    set_jamo(h, d + at_initial, d + at_medial, d + at_final, f_font_type[0].sets);
}

void f_init_jamo_idx(hlib& h) {
    h.st.initial_idx = data_at(h, at_index);
    h.st.medial_idx = data_at(h, at_index + 32);
    h.st.final_idx = data_at(h, at_index + 64);
}

// Switches only the selection tables, not the font, so the type has to match the glyph blocks in
// use. A bad type or missing data block leaves the previous tables in force.
void f_select_bul_type(hlib& h, i16 type) {
    if (!valid_type(type)) return;
    const far_ptr<u8> t = data_at(h, u16(at_bul + type * sizeof(bul_tables)));
    if (!t) return;
    h.st.final_sets = t + offsetof(bul_tables, final_sets);
    h.st.medial_sets = t + offsetof(bul_tables, medial_sets);
    h.st.initial_sets = t + offsetof(bul_tables, initial_sets);
}

// Remembers the routine so that f_rerun_jamo_init can repeat it; a null one clears the hook.
void f_run_jamo_init(hlib& h, routine_fn init) {
    if (init) init(h);
    h.st.jamo_init_hook = init;
}

void f_rerun_jamo_init(hlib& h) {
    if (h.st.jamo_init_hook) h.st.jamo_init_hook(h);
}

// With a null selector the current font stays and only its selection tables change.
void f_use_hangul(hlib& h, routine_fn select, i16 type) {
    if (select) select(h);
    f_select_bul_type(h, type);
}

void f_use_eng(hlib& h, routine_fn select) {
    if (select) select(h);
}

u16 f_use_other(hlib& h, u16 (*select)(hlib&)) {
    return select ? select(h) : 0;
}

// The type is checked before anything is freed, so a bad one changes nothing. Otherwise the new,
// blank blocks become the font in use at once; the selection tables follow only when f_load_jamo
// succeeds.
void f_alloc_jamo(hlib& h, i16 type) {
    if (!valid_type(type)) return;
    h_font_rec& f = h.font;
    release(h, f.own_initial);
    release(h, f.own_medial);
    release(h, f.own_final);
    const font_type_rec& t = f_font_type[type];
    f.own_initial = take_zeroed(h, t.bytes(initial_block));
    f.own_medial = take_zeroed(h, t.bytes(medial_block));
    f.own_final = take_zeroed(h, t.bytes(final_block));
    f.own_type = type;
    set_jamo(h, f.own_initial, f.own_medial, f.own_final, t.sets);
}

// Type 0 is the only one accepted. If the allocation fails, eng_font is null and f_draw_eng draws
// blanks.
void f_alloc_eng(hlib& h, i16 type) {
    if (type != 0) return;
    release(h, h.font.own_eng);
    h.st.eng_font = h.font.own_eng = take_zeroed(h, eng_font_bytes);
}

void f_alloc_user(hlib& h) {
    release(h, h.font.own_user);
    h.st.user_font = h.font.own_user = take_zeroed(h, user_font_bytes);
}

void f_free_jamo(hlib& h) {
    release(h, h.font.own_initial);
    release(h, h.font.own_medial);
    release(h, h.font.own_final);
    h.font.own_type = -1;
    // The counts passed here do not matter, since null pointers make set_jamo store zeros.
    set_jamo(h, {}, {}, {}, f_font_type[0].sets);
}

void f_free_eng(hlib& h) {
    release(h, h.font.own_eng);
    h.st.eng_font = {};
}

void f_free_user(hlib& h) {
    release(h, h.font.own_user);
    h.st.user_font = {};
}

void f_load_jamo(hlib& h, far_ptr<char> name, i16 type) {
    h_font_rec& f = h.font;
    // The file goes into the allocated blocks only when they are the ones
    // in use and of the file's type: a file of another type would overrun
    // them, and the built-in font is constant.
    if (!valid_type(type) || type != f.own_type || !same(h.st.initial_font, f.own_initial) ||
        !same(h.st.medial_font, f.own_medial) || !same(h.st.final_font, f.own_final))
        return;
    const font_type_rec& t = f_font_type[type];
    const u16 sizes[3] = {t.bytes(initial_block), t.bytes(medial_block), t.bytes(final_block)};
    // The file holds the three blocks back to back, and all of it is read before any block is
    // touched, so a failed read leaves the font as it was.
    const std::vector<u8> bytes = read_font_file(h, name, u32(sizes[0]) + sizes[1] + sizes[2]);
    if (bytes.empty()) return;
    h.st.initial_size = sizes[0];
    h.st.medial_size = sizes[1];
    h.st.final_size = sizes[2];
    copy_in(f.own_initial, bytes.data(), sizes[0]);
    copy_in(f.own_medial, bytes.data() + sizes[0], sizes[1]);
    copy_in(f.own_final, bytes.data() + sizes[0] + sizes[1], sizes[2]);
    // Comes last, so that the tables change only along with glyphs that fit them.
    f_select_bul_type(h, type);
}

void f_load_eng(hlib& h, far_ptr<char> name, i16 type) {
    if (type != 0 || !same(h.st.eng_font, h.font.own_eng)) return;
    const std::vector<u8> bytes = read_font_file(h, name, eng_font_bytes);
    if (bytes.empty()) return;
    h.st.eng_size = eng_font_bytes;
    copy_in(h.font.own_eng, bytes.data(), eng_font_bytes);
}

void f_load_user(hlib& h, far_ptr<char> name) {
    // Also false when no user font has been allocated, so there is no copy through a null pointer.
    if (!same(h.st.user_font, h.font.own_user)) return;
    const std::vector<u8> bytes = read_font_file(h, name, user_font_bytes);
    if (!bytes.empty()) copy_in(h.font.own_user, bytes.data(), user_font_bytes);
}

void f_install_herc_out(hlib& h) {
    f_set_wide_out(h, h_herc_glyph16);
    f_set_narrow_out(h, h_herc_glyph8);
    f_set_block_out(h, h_herc_bitmap);
    f_run_jamo_init(h, f_init_jamo_idx);
    f_install_effects(h);
}

void f_install_vga_out(hlib& h) {
    f_set_wide_out(h, h_vga_glyph16_m3);
    f_set_narrow_out(h, h_vga_glyph8_m3);
    f_set_block_out(h, h_vga_bitmap);
    f_run_jamo_init(h, f_init_jamo_idx);
    f_install_effects(h);
}

// Copies when first is 1 and otherwise ORs the source over the destination. The length is in
// 16-bit words: 40 words are 80 bytes, moved as 64 and then 16.
void f_merge_glyph(u16 first, far_ptr<u8> dst, far_ptr<u8> src, u16 words) {
    std::array<u8, 2 * wide_glyph_bytes> a, b;
    for (u16 done = 0; done < 2 * words;) { // in pieces of the buffers' size
        const u16 n = u16(std::min<u32>(u32(2 * words - done), a.size()));
        far_read(src + done, a.data(), n);
        if (first != 1) {
            far_read(dst + done, b.data(), n);
            for (u16 k = 0; k < n; ++k)
                a[k] = u8(a[k] | b[k]);
        }
        far_write(dst + done, a.data(), n);
        done = u16(done + n);
    }
}

// Code 8861h has fields 2, 3 and 1, giving initial 1, medial 1 and no final; with the type 0
// tables both jamo come from set 0. Code 8862h adds final 1, which moves the initial to set 5 and
// the medial to set 2, with the final from set 0.
void f_compose(hlib& h, u16 code, far_ptr<u8> glyph) {
    const h_state_rec& st = h.st;
    const int i0 = std::int8_t(entry(st.initial_idx, (code >> 10) & 0x1F, 32));
    const int m0 = std::int8_t(entry(st.medial_idx, (code >> 5) & 0x1F, 32));
    const int f0 = std::int8_t(entry(st.final_idx, code & 0x1F, 32));
    const int with_final = f0 != 0;
    const int fs = entry(st.final_sets, m0, medial_per_set);
    const int ms = entry(st.medial_sets, 2 * i0 + with_final, 2 * initial_per_set);
    const int is = entry(st.initial_sets, 2 * m0 + with_final, 2 * medial_per_set);

    // The empty syllable (all three absent) and jamo whose font or set is
    // not in place leave the glyph blank. The jamo are merged (the first
    // copied, the others ORed over it) in a host copy, written out once.
    std::array<u8, wide_glyph_bytes> out{}, part;
    struct jamo {
        far_ptr<u8> font;
        int set, index, per_set;
        u16 sets;
    } const parts[3] = {{st.initial_font, is, i0, initial_per_set, h.font.sets[0]},
                        {st.medial_font, ms, m0, medial_per_set, h.font.sets[1]},
                        {st.final_font, fs, f0, final_per_set, h.font.sets[2]}};
    for (const jamo& j : parts) {
        // Number 0 is an absent jamo. A set count of 0, left by set_jamo for an incomplete font,
        // rejects every set here.
        if (j.index <= 0 || j.index >= j.per_set || !j.font || j.set >= j.sets) continue;
        // Sets lie one after another: initial 1 of set 5 starts at (20 * 5 + 1) * 32 = 3232.
        far_read(j.font + (long(j.per_set) * j.set + j.index) * wide_glyph_bytes, part.data(),
                 wide_glyph_bytes);
        for (u16 k = 0; k < wide_glyph_bytes; ++k)
            out[k] = u8(out[k] | part[k]);
    }
    // Written even when no jamo was found, which wipes the previous character from the scratch
    // glyph.
    far_write(glyph, out.data(), wide_glyph_bytes);
}

void f_draw_hangul(hlib& h, far_ptr<char> s, u16 i) {
    h.st.last_code[0] = u8(s[i]);
    h.st.last_code[1] = u8(s[i + 1]);
    const u16 code = u16(h.st.last_code[0] << 8 | h.st.last_code[1]);
    // f_draw_scaled reads this flag to learn the glyph's size, so it must be set before the writer
    // is called.
    h.text.narrow_glyph = 0;
    if (const far_ptr<u8> glyph = data_at(h, at_glyph)) {
        f_compose(h, code, glyph);
        f_apply_effects(h, glyph, wide_glyph_bytes);
        f_put_wide(h, h.text.text_x, h.text.text_y, glyph, h.text_fg);
    }
    // Adds the unscaled width only, because f_draw_scaled has already added the rest: at width
    // factor 2 it adds 16, making 32 in all. The position moves on even if nothing could be drawn.
    h.text.text_x = i16(h.text.text_x + 16);
}

void f_draw_eng(hlib& h, far_ptr<char> s, u16 i) {
    h.text.narrow_glyph = 1;
    if (const far_ptr<u8> glyph = data_at(h, at_glyph)) {
        const far_ptr<u8> font = h.st.eng_font;
        // The effects overwrite the glyph they are given, so they get a copy and the font itself
        // stays unchanged. The cast to u8 keeps codes from 80h up positive: C8h starts at 200 * 16
        // = 3200.
        copy_glyph(glyph, font ? font + long(u8(s[i])) * narrow_glyph_bytes : font,
                   narrow_glyph_bytes);
        f_apply_effects(h, glyph, narrow_glyph_bytes);
        f_put_narrow(h, h.text.text_x, h.text.text_y, glyph, h.text_fg);
    }
    h.text.text_x = i16(h.text.text_x + 8);
}

// Only the trail byte picks the glyph; the lead byte at s[i] is not looked at. Trail 81h takes the
// second glyph, 32 bytes into the font.
void f_draw_user(hlib& h, far_ptr<char> s, u16 i) {
    h.text.narrow_glyph = 0;
    if (const far_ptr<u8> glyph = data_at(h, at_glyph)) {
        // Trail bytes below 80h are no user character: they would reach
        // before the font.
        const u8 t = u8(s[i + 1]);
        const far_ptr<u8> font = h.st.user_font;
        copy_glyph(glyph,
                   font && t >= 0x80 ? font + long(t - 0x80) * wide_glyph_bytes : far_ptr<u8>{},
                   wide_glyph_bytes);
        f_apply_effects(h, glyph, wide_glyph_bytes);
        f_put_wide(h, h.text.text_x, h.text.text_y, glyph, h.text_fg);
    }
    h.text.text_x = i16(h.text.text_x + 16);
}

} // namespace hangul
