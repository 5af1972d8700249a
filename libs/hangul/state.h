// The Hangul console library's state: the record `h_state_rec` with its
// driver table of routine slots, and the small globals beside it. A routine
// slot holds a plain function over the library; null until an installer
// fills it.
#pragma once
#include "pc/base/far_routines.h"
#include "pc/base/memory.h"

namespace hangul {

using pc::far_ptr;
using pc::i16;
using pc::i32;
using pc::u16;
using pc::u32;
using pc::u8;

struct hlib;
struct f_cache_rec;

// The far routines of the driver table, by the arguments they take.
using fill_fn = void (*)(hlib&, i16 x1, i16 y1, i16 x2, i16 y2, u16 colour);
using clear_fn = void (*)(hlib&);
using hline_fn = void (*)(hlib&, i16 x1, i16 x2, i16 y, u8 colour);
using vline_fn = void (*)(hlib&, i16 x, i16 y1, i16 y2, u8 colour);
using line_fn = void (*)(hlib&, i16 x1, i16 y1, i16 x2, i16 y2, u8 colour);
using putpix_fn = void (*)(hlib&, i16 x, i16 y, u8 colour);
using getpix_fn = i16 (*)(hlib&, i16 x, i16 y);
// Pixel scrolls (x1, y1, x2, y2) and cell shifts (c1, r1, c2, r2).
using scroll_fn = void (*)(hlib&, i16 a1, i16 b1, i16 a2, i16 b2, i16 n, u16 colour);
using save_fn = void (*)(hlib&, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> record);
using imgsize_fn = u16 (*)(hlib&, i16 x1, i16 y1, i16 x2, i16 y2);
using glyph_fn = void (*)(hlib&, i16 x, i16 y, far_ptr<u8> glyph, u8 colour);
using block_fn = void (*)(hlib&, i16 x, i16 y, far_ptr<u8> bitmap, i16 width, i16 rows, u8 colour);
using routine_fn = void (*)(hlib&);
// The Hangul automaton's step for one jamo key number.
using step_fn = void (*)(hlib&, u16 key);
// A glyph effect over a glyph of 16 or 32 bytes.
using effect_fn = void (*)(hlib&, far_ptr<u8> glyph, i16 count);
// The renderer's hooks: a two-byte character at index i (returns the
// advance in pixels), and the '/' handler that moves the index itself.
using char_hook_fn = u16 (*)(hlib&, far_ptr<char> s, u16 i);
using escape_fn = void (*)(hlib&, far_ptr<char> s, u16& i);

// The routines the hooks and effect slots hold at load.
void h_empty(hlib& h, far_ptr<u8> glyph, i16 count);
u16 f_draw_hangul_hook(hlib& h, far_ptr<char> s, u16 i);
void h_escape_default(hlib& h, far_ptr<char> s, u16& i);

// Values of `adapter_setting`.
namespace setting {
constexpr u16 vga = 0, herc720 = 5, herc640 = 6;
}

struct h_state_rec {
    u16 line_bytes;
    i16 scr_x2, scr_x1, scr_y2, scr_y1;
    fill_fn fill_hook;
    clear_fn clear_hook;
    u8 hline_pat[16];
    u8 vline_pat[16];
    far_ptr<u8> eng_font, final_font, medial_font, initial_font;
    hline_fn hline_hook;
    vline_fn vline_hook;
    line_fn line_hook;
    glyph_fn narrow_out, wide_out, cur_narrow_out, cur_wide_out;
    putpix_fn putpix_hook;
    getpix_fn getpix_hook;
    far_ptr<u8> initial_idx, medial_idx, final_idx;
    scroll_fn scrollup_hook, scrolldn_hook;
    u16 screen_mode;
    routine_fn jamo_init_hook;
    far_ptr<u8> initial_sets, medial_sets, final_sets;
    // A cache holds the open stream of its file, so it is a record of
    // the program itself; its record buffers are in fixed memory.
    f_cache_rec *symbol_cache, *hanja_cache;
    save_fn save_hook, restore_hook;
    imgsize_fn imgsize_hook;
    far_ptr<u8> mark_img[4];
    far_ptr<u8> user_font;
    u16 initial_size, medial_size, final_size, eng_size;
    u8 last_code[2];
    scroll_fn cleft_hook, cright_hook;
    u16 medial_code, final_code;
    // The automaton's tables are constant data of the library's code.
    const u8 *pair_tab, *dbl_initial_tab, *cvowel_tab, *cfinal_tab;
    step_fn key_step_hook;
    u16 initial_code;
    i16 win_x1, win_x2, win_y1, win_y2;
    u16 ks_mode;
    u16 adapter_setting;
    u16 color_count;
    u8 fill_pat_a[16];
    u8 fill_pat_b[16];
    block_fn block_out;
};

// The text record: the text position, the glyph kind being written, which
// glyph files and fonts are in place, and the renderer's hooks.
struct h_text_rec {
    u16 planes = 4;
    u16 marks_on = 0;           // the title-box marks are built
    i16 text_x = 0, text_y = 0; // the text position, pixels
    u8 narrow_glyph = 0;        // 1 while an 8-wide glyph is written
    u8 user_font_on = 0, symbol_font_on = 0, hanja_font_on = 0;
    u8 escapes_on = 0;
    char_hook_fn hanja_hook = f_draw_hangul_hook;
    char_hook_fn symbol_hook = f_draw_hangul_hook;
    escape_fn escape_hook = h_escape_default;
    // The glyph routines' buffers in the data segment (taken from fixed
    // memory on first use): a glyph, and a character as a short string.
    far_ptr<u8> work;
};

// What the font code keeps beside h_state_rec: the block of the PC's
// memory that holds the library's constant font data (the built-in jamo
// font, the jamo index and glyph-set tables, the composition buffer), the
// blocks the font allocations took, and how many glyph sets the jamo blocks
// in use hold, so that a set table of another font type never reaches
// past them.
struct h_font_rec {
    far_ptr<u8> data;
    far_ptr<u8> own_initial, own_medial, own_final, own_eng, own_user;
    i16 own_type = -1; // font type of own_initial..own_final
    u16 sets[3] = {};  // initial, medial and final sets of the jamo blocks in use
};

// A frame style: fill colour, light colour (top and left lines), dark
// colour (bottom and right lines) and the number of one-pixel rings.
struct h_style_rec {
    i16 fill, light, dark, thickness;
};

// The frame styles (presets 0-7, 8-19 free until H_NEWSTYLE takes them)
// and the window settings; they live for the whole run.
struct h_frame_rec {
    h_style_rec styles[20] = {{15, 0, 0, 1}, {7, 0, 0, 1},  {7, 15, 8, 1}, {7, 8, 15, 1},
                              {1, 15, 8, 1}, {7, 15, 8, 2}, {7, 0, 15, 2}, {7, 7, 7, 1}};
    i16 last_style = 7;
    u16 title_fg = 15, title_bar = 8, client_style = 0, frame_style = 2, client_fill = 1;
};

// The glyph effects and scale factors: the three attribute bytes, the
// effect slots and the factors of the scaled writer.
struct h_effect_rec {
    u8 attr_narrow = 1, attr_wide = 1, attr_cache = 1;
    effect_fn effect_tab[7] = {h_empty, h_empty, h_empty, h_empty, h_empty, h_empty, h_empty};
    u16 width_factor = 1, height_factor = 1;
};

// The Hangul input automaton's state beside the composition fields of
// h_state_rec: the syllable completed during the current step, the
// keyboard type (2-set or 3-set) and the Hangul mode.
struct h_input_rec {
    u16 done_code = 0;
    u8 done_flag = 0;
    u8 kbd_type = 2;
    u8 han_mode = 0;
};

// The routine the key reader's idle slot holds at load: it does nothing.
void hin_no_idle(hlib& h);

// The key input's state: the idle routine and the mouse-key switch, the
// composition's colours and attribute, the bytes of the syllable completed
// and of the one being composed, the count carried from one read to the
// next and the last status of a step read.
struct h_key_rec {
    routine_fn idle = hin_no_idle;
    u8 mouse_keys = 1;
    u8 in_fg = 15, in_bg = 0, in_attr = 1;
    u8 done[3] = {};
    u16 done_count = 0;
    u8 cur[3] = {};
    u16 carried = 0;
    u16 step_status = 1;
};

// The mouse state `m_state_rec` with its two switches and the motion
// reference. The bitmaps and the save-under live in one block of the PC's
// memory (`bufs`), since the adapter's routines read and write them there.
struct h_mouse_rec {
    save_fn restore_fn = nullptr, save_fn_ = nullptr;
    glyph_fn glyph_fn_ = nullptr;
    far_ptr<u8> old_link; // previous mask, segment, offset of the event routine
    u16 vis_saved = 0, saved_vmode = 0;
    // 1 from the start of the mouse to its stop: the BIOS mode byte may
    // then hold 74h, which stands for saved_vmode.
    u16 vmode_kept = 0;
    u16 drv_ymax = 0, drv_xmax = 0;
    i16 lim_y2 = 0, lim_x2 = 0, lim_y1 = 0, lim_x1 = 0;
    u16 visible = 0;
    i16 hot_y = 0, hot_x = 0;
    far_ptr<u8> bufs; // save_under (256), outline_bits (32), body_bits (32)
    u16 btn_middle = 0, btn_right = 0, btn_left = 0;
    u16 color2 = 0, color1 = 0;
    i16 org_y = 0, org_x = 0;

    u8 ms_present = 0, ms_enabled = 0;
    i16 motion_x = 0, motion_y = 0;
    pc::far_addr event_entry{}; // where the driver calls m_driver_event
};

} // namespace hangul
