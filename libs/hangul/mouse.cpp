/*
 * Links the program to the mouse driver and keeps the cursor's state in the one record h.mouse.
 * Control comes from two sides: the driver enters through m_driver_event, and the program through
 * the upper-case functions, which take their parameters and hand over to the m_ routines. Both
 * sides share the position, the buttons, the visible flag and the save-under, so drawing and
 * erasing run with interrupts disabled. The stored position is the top left corner of the 16 by 16
 * shape; the hot spot is added when a position is reported. m_start has to choose the adapter
 * routines before anything can be drawn, and m_stop gives the driver its former routine back.
 */
#include "libs/hangul/mouse.h"

#include "libs/hangul/glyph_file.h"
#include "libs/hangul/herc.h"
#include "libs/hangul/vga.h"
#include "libs/hangul/video.h"
#include "pc/facts/bda.h"

#include <algorithm>

namespace hangul {

namespace {
using rt::type::numeric;

constexpr int mouse_driver = 0x33;
namespace svc {
constexpr u16 reset = 0x0000, set_pos = 0x0004, x_range = 0x0007, y_range = 0x0008,
              set_routine = 0x000C, swap_routine = 0x0014;
}
// Cursor moved, left pressed, left released, right pressed, right released.
constexpr u16 event_mask = 0x1F;
// The video-mode byte the driver is shown while the library's graphics run.
constexpr u8 graphics_vmode = 0x74;
constexpr u16 btn_left_bit = 0x01, btn_right_bit = 0x02;

constexpr i16 default_hot_x = 5, default_hot_y = 3;
constexpr u16 default_outline[16] = {0x0000, 0x1800, 0x1400, 0x1200, 0x1100, 0x1080,
                                     0x1040, 0x1020, 0x1010, 0x1008, 0x1E38, 0x0320,
                                     0x01A0, 0x0090, 0x00F0, 0x0000};
constexpr u16 default_body[16] = {0x0000, 0x0000, 0x0800, 0x0C00, 0x0E00, 0x0F00, 0x0F80, 0x0FC0,
                                  0x0FE0, 0x0FF0, 0x0180, 0x00C0, 0x0040, 0x0060, 0x0000, 0x0000};

h_mouse_rec& ms(hlib& h) {
    return h.mouse;
}
// One allocation holds three parts: the save-under at 0, the outline bits at 256 and the body bits
// at 288, 320 bytes in all.
far_ptr<u8> save_under(hlib& h) {
    return ms(h).bufs;
}
far_ptr<u8> outline_bits(hlib& h) {
    return ms(h).bufs + m_outline_at;
}
far_ptr<u8> body_bits(hlib& h) {
    return ms(h).bufs + m_body_at;
}
i16 num(hlib& h, int n) {
    return h.rt.rt_param_num(n);
}
bool is_num(hlib& h, int n) {
    return (h.rt.rt_param_type(n) & numeric) != 0;
}

// Returns AX alone; after a reset, 0 there means that no driver answered.
u16 mouse_call(hlib& h, u16 service, u16 cx = 0, u16 dx = 0) {
    pc::crt::REGS r{};
    r.x.ax = service;
    r.x.cx = cx;
    r.x.dx = dx;
    h.crt.int86(mouse_driver, &r, &r);
    return r.x.ax;
}

// The pixels are saved before either glyph is drawn, otherwise the save-under would hold the arrow
// itself and erasing would leave it standing. The body comes second and so lies over the outline.
// Corners are inclusive, hence +15 for 16 pixels. Callers disable interrupts first.
void draw_shape(hlib& h) {
    auto& m = ms(h);
    m.save_fn_(h, m.org_x, m.org_y, i16(m.org_x + 15), i16(m.org_y + 15), save_under(h));
    m.glyph_fn_(h, m.org_x, m.org_y, outline_bits(h), u8(m.color1));
    m.glyph_fn_(h, m.org_x, m.org_y, body_bits(h), u8(m.color2));
}

// The cursor never leaves the screen, whatever the limits or a placement
// ask: drawn across the left or right edge, the adapter routines would
// reach into the neighbouring scan line and leave pixels there that the
// save-under does not cover.
void keep_on_screen(hlib& h) {
    auto& m = ms(h);
    // With a screen from 0 to 639 the corner stays within 0 to 624. The inner max keeps the upper
    // bound from falling below the lower one, which std::clamp requires.
    m.org_x =
        std::clamp<i16>(m.org_x, h.st.scr_x1, i16(std::max<int>(h.st.scr_x1, h.st.scr_x2 - 15)));
    m.org_y =
        std::clamp<i16>(m.org_y, h.st.scr_y1, i16(std::max<int>(h.st.scr_y1, h.st.scr_y2 - 15)));
}

// The high byte goes first, so that bit 15 of a row becomes bit 7 of its first byte: 1E38h is
// stored as 1Eh, 38h.
void set_bits(far_ptr<u8> to, const u16 (&rows)[16]) {
    for (int i = 0; i < 16; ++i) {
        to[2 * i] = u8(rows[i] >> 8);
        to[2 * i + 1] = u8(rows[i]);
    }
}
} // namespace

hlib::~hlib() {
    m_release(*this);
    f_glyph_files_release(*this);
}

// The entry's routine holds a reference to this hlib, so it must be released before the object is
// gone. Clearing the entry makes a second call do nothing.
void m_release(hlib& h) {
    if (ms(h).event_entry.seg) h.crt.far_release(ms(h).event_entry);
    ms(h).event_entry = {};
}

u16 m_visible(hlib& h) {
    return ms(h).visible;
}
void m_cursor_on(hlib& h) {
    if (m_active(h)) m_draw_cursor(h);
}
void m_cursor_off(hlib& h) {
    if (m_active(h)) m_erase_cursor(h);
}
u16 m_left_down(hlib& h) {
    return m_active(h) ? ms(h).btn_left : 0;
}
u16 m_right_down(hlib& h) {
    return m_active(h) ? ms(h).btn_right : 0;
}
u16 m_middle_down(hlib& h) {
    return m_active(h) ? ms(h).btn_middle : 0;
}

// The inverse of the subtraction in m_move_to: the corner plus the hot spot's offset.
void m_get_pos(hlib& h, i16& x, i16& y) {
    x = i16(ms(h).org_x + ms(h).hot_x);
    y = i16(ms(h).org_y + ms(h).hot_y);
}
void m_set_pos(hlib& h, i16 x, i16 y) {
    m_move_to(h, x, y);
}

u16 m_start(hlib& h, u16 adapter) {
    auto& m = ms(h);
    m.drv_xmax = u16(h.st.scr_x2 + 1);
    m.drv_ymax = u16(h.st.scr_y2 + 1);
    m.saved_vmode = u8(h.crt.peekb(pc::bda::segment, pc::bda::video_mode));
    // The driver must find this byte in place when the reset below reaches it, so the old value is
    // saved and replaced first.
    h.crt.pokeb(pc::bda::segment, pc::bda::video_mode, char(graphics_vmode));
    m.vmode_kept = 1;
    // The buffers may already exist, from an earlier start or from M_SETSHAPE, and are then used
    // again.
    if (!m.bufs) m.bufs = h.rt.rt_mem_alloc(m_bufs_size);
    if (mouse_call(h, svc::reset) == 0 || !m.bufs) {
        // No driver: the BIOS byte goes back at once.
        h.crt.pokeb(pc::bda::segment, pc::bda::video_mode, char(m.saved_vmode));
        m.vmode_kept = 0;
        return 0;
    }
    mouse_call(h, svc::x_range, 0, m.drv_xmax);
    mouse_call(h, svc::y_range, 0, m.drv_ymax);
    if (adapter == 0) {
        m.restore_fn = h_herc_put_image;
        m.save_fn_ = h_herc_get_image;
        m.glyph_fn_ = h_herc_glyph16;
    } else {
        m.restore_fn = h_vga_put_image;
        m.save_fn_ = h_vga_get_image;
        m.glyph_fn_ = h_vga_glyph16;
    }
    m.lim_x1 = m.lim_y1 = 0;
    m.lim_x2 = h.st.scr_x2;
    m.lim_y2 = h.st.scr_y2;
    // Cleared before m_move_to runs below: a flag left at 1 would make it restore a save-under
    // that does not belong to this screen.
    m.visible = 0;
    m.btn_left = m.btn_right = m.btn_middle = 0;
    m.color1 = 0;
    m.color2 = 15;
    m.hot_x = default_hot_x;
    m.hot_y = default_hot_y;
    // Each successful start brings back the default arrow, colours and hot spot, so a shape set
    // earlier has to be set again.
    set_bits(outline_bits(h), default_outline);
    set_bits(body_bits(h), default_body);
    m_move_to(h, i16(m.drv_xmax / 2), i16(m.drv_ymax / 2));

    // The driver may call the routine as soon as it is installed, so the adapter routines, limits
    // and shape are all set by now. A later start uses the same entry again.
    if (!m.event_entry.seg)
        m.event_entry = h.crt.far_entry(
            [&h](pc::crt::REGS& r) { m_driver_event(h, r.x.bx, i16(r.x.cx), i16(r.x.dx)); });
    pc::crt::REGS r{};
    pc::crt::SREGS s{};
    r.x.ax = svc::swap_routine;
    r.x.cx = event_mask;
    r.x.dx = m.event_entry.off;
    s.es = m.event_entry.seg;
    h.crt.int86x(mouse_driver, &r, &r, &s);
    // A second start while the link is up keeps the routine found first,
    // so that the stop puts back the driver's own and not the library's.
    if (!m.old_link) {
        m.old_link = h.rt.rt_mem_alloc(6);
        if (m.old_link) {
            // Three words, six bytes: the former event mask, then the segment and the offset of
            // the former routine. m_stop reads them in this order.
            const auto words = h.crt.MK_FP<u16>(m.old_link.seg(), m.old_link.off());
            words[0] = r.x.cx;
            words[1] = s.es;
            words[2] = r.x.dx;
        }
    }
    return 1;
}

void m_stop(hlib& h) {
    auto& m = ms(h);
    // A mode set since the start (H_TEXTMODE) has written the mode that
    // stands now: the kept one goes back only over the library's 74h.
    if (u8(h.crt.peekb(pc::bda::segment, pc::bda::video_mode)) == graphics_vmode)
        h.crt.pokeb(pc::bda::segment, pc::bda::video_mode, char(u8(m.saved_vmode)));
    m.vmode_kept = 0;
    // A second stop finds the link already down.
    if (!m.old_link) return;
    const auto words = h.crt.MK_FP<u16>(m.old_link.seg(), m.old_link.off());
    pc::crt::REGS r{};
    pc::crt::SREGS s{};
    r.x.ax = svc::set_routine;
    r.x.cx = words[0];
    s.es = words[1];
    r.x.dx = words[2];
    h.crt.int86x(mouse_driver, &r, &r, &s);
    h.rt.rt_mem_free(m.old_link);
    // The cleared pointer marks the link as down, and lets the next m_start record the driver's
    // routine anew.
    m.old_link = {};
}

void m_draw_cursor(hlib& h) {
    auto& m = ms(h);
    // Drawing twice would save the arrow's own pixels as background. Without adapter routines, as
    // before the first successful start, nothing is drawn.
    if (m.visible == 1 || !m.save_fn_) return;
    h.crt.disable();
    draw_shape(h);
    m.visible = 1;
    h.crt.enable();
}

void m_erase_cursor(hlib& h) {
    auto& m = ms(h);
    // The flag is 1 only after a draw, so the save-under is valid and restore_fn is set whenever
    // the lines below run.
    if (m.visible == 0) return;
    h.crt.disable();
    m.restore_fn(h, m.org_x, m.org_y, i16(m.org_x + 15), i16(m.org_y + 15), save_under(h));
    m.visible = 0;
    h.crt.enable();
}

// There is a single slot for the saved state, so pairs of m_hide_save and m_show_restore cannot be
// nested: an inner pair would overwrite the outer one's value.
void m_hide_save(hlib& h) {
    ms(h).vis_saved = ms(h).visible;
    m_erase_cursor(h);
}
void m_show_restore(hlib& h) {
    if (ms(h).vis_saved == 1)
        m_draw_cursor(h);
    else
        m_erase_cursor(h);
}

// Takes the hot spot's position, while the driver is told the corner, because m_driver_event
// compares its coordinates with the corner. The erase must come before the corner changes, as the
// save-under belongs to the old place. The result can differ from the request: with a hot spot of
// 5 and a screen starting at 0, asking for x = 0 gives corner -5, which is held at 0, and
// m_get_pos then reports 5.
void m_move_to(hlib& h, i16 x, i16 y) {
    auto& m = ms(h);
    m_hide_save(h);
    m.org_x = i16(x - m.hot_x);
    m.org_y = i16(y - m.hot_y);
    keep_on_screen(h);
    mouse_call(h, svc::set_pos, u16(m.org_x), u16(m.org_y));
    m_show_restore(h);
}

void m_set_colors(hlib& h, u16 outline, u16 body) {
    // m_draw_cursor does nothing while the cursor is shown, so it is erased first to appear in the
    // new colours. The cursor is left shown; M_SETCOLOR hides it again if it was hidden.
    m_erase_cursor(h);
    ms(h).color1 = outline;
    ms(h).color2 = body;
    m_draw_cursor(h);
}

// The corner stays where it is, so a new hot spot shifts the reported position: with the corner at
// 100, going from 5 to 0 changes x from 105 to 100.
void m_set_shape(hlib& h, i16 hot_x, i16 hot_y, far_ptr<u8> outline, far_ptr<u8> body) {
    ms(h).hot_x = hot_x;
    ms(h).hot_y = hot_y;
    for (u16 i = 0; i < m_bits_size; ++i) {
        outline_bits(h)[i] = u8(outline[i]);
        body_bits(h)[i] = u8(body[i]);
    }
}

i16 m_hit_items(hlib& h, far_ptr<u16> left, i16 top, far_ptr<u16> width, i16 height, i16 count) {
    i16 mx, my;
    m_get_pos(h, mx, my);
    for (i16 i = 0; i < count; ++i) {
        const int l = i16(left[i]), w = i16(width[i]);
        // A left of 100 and a width of 50 accept 101 to 149. Where boxes overlap, the lowest index
        // wins.
        if (l < mx && mx < l + w && top < my && my < top + height) return i;
    }
    return -1;
}

void m_driver_event(hlib& h, u16 buttons, i16 x, i16 y) {
    auto& m = ms(h);
    h.crt.disable();
    const i16 dx = i16(x - m.org_x), dy = i16(y - m.org_y);
    m.btn_left = (buttons & btn_left_bit) ? 1 : 0;
    m.btn_right = (buttons & btn_right_bit) ? 1 : 0;
    // Both buttons held together count as the middle one, and left and right are then reported as
    // down too.
    m.btn_middle = (buttons & (btn_left_bit | btn_right_bit)) == (btn_left_bit | btn_right_bit);
    if (dx != 0 || dy != 0) {
        // The background goes back at the old corner, before the new one is computed. A call
        // without movement only records the buttons.
        if (m.visible == 1)
            m.restore_fn(h, m.org_x, m.org_y, i16(m.org_x + 15), i16(m.org_y + 15), save_under(h));
        m.org_x = i16(m.org_x + dx);
        m.org_y = i16(m.org_y + dy);
        // The limits hold the whole shape, not just the hot spot: with lim_x2 at 639, a driver x
        // of 640 becomes 624. The upper limit is applied after the lower and wins if they lie too
        // close together; the screen has the last word.
        if (m.org_x < m.lim_x1) m.org_x = m.lim_x1;
        if (m.org_x + 15 > m.lim_x2) m.org_x = i16(m.lim_x2 - 15);
        if (m.org_y < m.lim_y1) m.org_y = m.lim_y1;
        if (m.org_y + 15 > m.lim_y2) m.org_y = i16(m.lim_y2 - 15);
        keep_on_screen(h);
        if (m.visible == 1) draw_shape(h);
    }
    h.crt.enable();
}

// --- callable functions ---

void M_INIT(hlib& h) {
    if (m_start(h, h.herc_flag ? 0 : 1) == 1) m_set_present(h);
    ms(h).ms_enabled = 1;
    m_set_pos(h, i16((h.st.scr_x1 + h.st.scr_x2) / 2), i16((h.st.scr_y1 + h.st.scr_y2) / 2));
    m_cursor_on(h);
}

void M_END(hlib& h) {
    if (!m_active(h) || !m_present(h)) return;
    // m_stop does not touch the screen, so the arrow has to be erased here.
    m_cursor_off(h);
    m_stop(h);
}

void M_ON(hlib& h) {
    m_cursor_on(h);
}
void M_OFF(hlib& h) {
    m_cursor_off(h);
}
void M_GET(hlib& h) {
    h.rt.rt_ret_bool(m_active(h));
}
void M_CURSOR(hlib& h) {
    h.rt.rt_ret_bool(m_visible(h));
}
void M_GETX(hlib& h) {
    h.rt.rt_ret_num(i16(ms(h).org_x + ms(h).hot_x));
}
void M_GETY(hlib& h) {
    h.rt.rt_ret_num(i16(ms(h).org_y + ms(h).hot_y));
}
void M_LEFT(hlib& h) {
    h.rt.rt_ret_bool(m_left_down(h));
}
void M_RIGHT(hlib& h) {
    h.rt.rt_ret_bool(m_right_down(h));
}
void M_MIDDLE(hlib& h) {
    h.rt.rt_ret_bool(m_middle_down(h));
}

void M_SETCOLOR(hlib& h) {
    if (!m_active(h)) return;
    // A parameter that is not numeric keeps the present colour, so either one can be changed
    // alone.
    const u16 c1 = is_num(h, 1) ? u16(num(h, 1)) : ms(h).color1;
    const u16 c2 = is_num(h, 2) ? u16(num(h, 2)) : ms(h).color2;
    const bool was = m_visible(h);
    m_set_colors(h, c1, c2);
    if (!was) m_erase_cursor(h);
}

void M_GETCOLOR(hlib& h) {
    if (!m_active(h)) return;
    h.rt.rt_store_num(ms(h).color1, 1);
    h.rt.rt_store_num(ms(h).color2, 2);
}

void M_SETSHAPE(hlib& h) {
    if (!ms(h).bufs) ms(h).bufs = h.rt.rt_mem_alloc(m_bufs_size);
    // The outline string, parameter 3, goes to the first 32 bytes and the body string, parameter
    // 4, to the next 32.
    const auto tmp = h.rt.rt_mem_alloc(2 * m_bits_size);
    if (!ms(h).bufs || !tmp) {
        if (tmp) h.rt.rt_mem_free(tmp);
        return;
    }
    // A bitmap string shorter than 32 bytes leaves the rest of its rows
    // clear; nothing beyond the string is read.
    for (int p = 0; p < 2; ++p) {
        const u16 at = u16(p * m_bits_size);
        const u16 len = std::min<u16>(h.rt.rt_param_strlen(3 + p), m_bits_size);
        const auto s = h.rt.rt_param_str(3 + p);
        for (u16 i = 0; i < m_bits_size; ++i)
            tmp[at + i] = i < len ? u8(s[i]) : u8(0);
    }
    const bool was = m_visible(h);
    if (was) m_erase_cursor(h);
    m_set_shape(h, num(h, 1), num(h, 2), tmp, tmp + m_bits_size);
    h.rt.rt_mem_free(tmp);
    m_cursor_on(h);
    if (!was) m_cursor_off(h);
}

void M_SETPOS(hlib& h) {
    m_set_pos(h, num(h, 1), num(h, 2));
}

void M_GETPOS(hlib& h) {
    i16 x, y;
    m_get_pos(h, x, y);
    h.rt.rt_store_num(x, 1);
    h.rt.rt_store_num(y, 2);
}

void M_SETLIMIT(hlib& h) {
    auto& m = ms(h);
    // A limit that is not given falls back to the screen's edge. The limits act only in
    // m_driver_event; m_move_to holds the cursor to the screen alone.
    m.lim_x1 = is_num(h, 1) ? num(h, 1) : h.st.scr_x1;
    m.lim_y1 = is_num(h, 2) ? num(h, 2) : h.st.scr_y1;
    m.lim_x2 = is_num(h, 3) ? num(h, 3) : h.st.scr_x2;
    m.lim_y2 = is_num(h, 4) ? num(h, 4) : h.st.scr_y2;
    const bool was = m_visible(h);
    m_cursor_on(h);
    // The cursor goes to the middle of the new area: limits of 100 and 300 give 200.
    m_set_pos(h, i16(m.lim_x1 + (m.lim_x2 - m.lim_x1) / 2),
              i16(m.lim_y1 + (m.lim_y2 - m.lim_y1) / 2));
    if (!was) m_cursor_off(h);
}

void M_MOTION(hlib& h) {
    i16 x, y;
    m_get_pos(h, x, y);
    // The movement since the previous call, whose position is kept in motion_x and motion_y:
    // readings of 100 and then 130 give 30.
    h.rt.rt_store_num(x - ms(h).motion_x, 1);
    h.rt.rt_store_num(y - ms(h).motion_y, 2);
    ms(h).motion_x = x;
    ms(h).motion_y = y;
}

} // namespace hangul
