#include "libs/hangul/save.h"

#include "libs/hangul/herc.h"
#include "libs/hangul/mouse.h"
#include "libs/hangul/vga.h"
#include "libs/hangul/video.h"

namespace hangul {

namespace {
constexpr int area_param = 5; // the array of strings
constexpr int vga_planes = 4;

far_ptr<u16> handles(hlib& h, far_ptr<u8> rec) {
    return h.crt.MK_FP<u16>(rec.seg(), u16(rec.off() + save_handles_at));
}

// One plane's image of the area into a new virtual-memory block; `get`
// fills the locked block.
template <class Get> void save_plane(hlib& h, far_ptr<u8> rec, int k, u16 size, Get get) {
    const u16 handle = h.rt.rt_vm_alloc(size);
    handles(h, rec)[k] = handle;
    if (!handle) return;
    const far_ptr<u8> at = h.rt.rt_vm_lock(handle);
    h_store_far(rec + 4 * k, at);
    if (at) get(at);
    h.rt.rt_vm_unlock(handle);
}

template <class Put> void restore_plane(hlib& h, far_ptr<u8> rec, int k, Put put) {
    const u16 handle = handles(h, rec)[k];
    if (!handle) return;
    const far_ptr<u8> at = h.rt.rt_vm_lock(handle);
    h_store_far(rec + 4 * k, at);
    if (at) put(at);
    h.rt.rt_vm_unlock(handle);
}

// A new zeroed record, its address in the caller's pointer (null when no
// fixed memory is left: nothing is saved then, and a restore of it draws
// nothing).
far_ptr<u8> new_record(hlib& h, far_ptr<u8> record) {
    const far_ptr<u8> rec = h.rt.rt_mem_alloc(save_rec_size);
    h_store_far(record, rec);
    if (rec)
        for (u16 i = 0; i < save_rec_size; ++i)
            rec[i] = 0;
    return rec;
}

// The array element k holds a whole image of the area; a shorter one, or
// one that is not a string, is left alone rather than written past.
bool holds_image(hlib& h, int k, u16 size) {
    return (h.rt.rt_param_type(area_param) & rt::type::array) &&
           h.rt.rt_param_strlen(area_param, k) >= size;
}
far_ptr<u8> element(hlib& h, int k) {
    const far_ptr<char> s = h.rt.rt_param_str(area_param, k);
    return s ? h.crt.MK_FP<u8>(s.seg(), s.off()) : far_ptr<u8>{};
}
i16 num(hlib& h, int n) {
    return h.rt.rt_param_num(n);
}
} // namespace

far_ptr<u8> h_load_far(hlib& h, far_ptr<u8> at) {
    const u16 off = u16(at[0] | at[1] << 8), seg = u16(at[2] | at[3] << 8);
    if (!seg && !off) return {};
    return h.crt.MK_FP<u8>(seg, off);
}

void h_store_far(far_ptr<u8> at, far_ptr<u8> p) {
    const u16 off = p ? p.off() : 0, seg = p ? p.seg() : 0;
    at[0] = u8(off);
    at[1] = u8(off >> 8);
    at[2] = u8(seg);
    at[3] = u8(seg >> 8);
}

void h_vga_save_vm(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> record) {
    const far_ptr<u8> rec = new_record(h, record);
    if (!rec) return;
    for (int k = 0; k < vga_planes; ++k)
        save_plane(h, rec, k, h_image_size(h, x1, y1, x2, y2),
                   [&](far_ptr<u8> at) { h_vga_get_plane_image(h, x1, y1, x2, y2, at, k); });
}

void h_vga_restore_vm(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> record) {
    if (!record) return;
    for (int k = 0; k < vga_planes; ++k)
        restore_plane(h, record, k, [&](far_ptr<u8> at) {
            h_vga_put_plane_image(h, x1, y1, x2, y2, at, u8(1 << k));
        });
}

void h_herc_save_vm(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> record) {
    const far_ptr<u8> rec = new_record(h, record);
    if (!rec) return;
    save_plane(h, rec, 0, h_image_size(h, x1, y1, x2, y2),
               [&](far_ptr<u8> at) { h_herc_get_image(h, x1, y1, x2, y2, at); });
}

void h_herc_restore_vm(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> record) {
    if (!record) return;
    restore_plane(h, record, 0, [&](far_ptr<u8> at) { h_herc_put_image(h, x1, y1, x2, y2, at); });
}

void h_free_saved(hlib& h, far_ptr<u8> record) {
    const far_ptr<u8> rec = h_load_far(h, record);
    if (!rec) return;
    for (u16 k = 0; k < h_planes(h) && k < save_slots; ++k)
        if (const u16 handle = handles(h, rec)[k]) h.rt.rt_vm_free(handle);
    h.rt.rt_mem_free(rec);
    h_store_far(record, {});
}

namespace {
// The area of parameters 1-4 and, with the cursor hidden, each element of
// the array that holds a whole image of it: `f`(rect, its characters, the
// element's number, the plane count).
template <class F> void each_element(hlib& h, F f) {
    const i16 x1 = num(h, 1), y1 = num(h, 2), x2 = num(h, 3), y2 = num(h, 4);
    m_while_hidden(h, [&] {
        const u16 size = h_image_size(h, x1, y1, x2, y2);
        const int planes = h_is_vga(h) ? vga_planes : 1;
        for (int k = 1; k <= planes; ++k) {
            if (!holds_image(h, k, size)) continue;
            if (const far_ptr<u8> s = element(h, k)) f(x1, y1, x2, y2, s, k, planes);
            h.rt.rt_release_params();
        }
    });
}
} // namespace

void _H_SAVESCR(hlib& h) {
    const u16 len = h.rt.rt_param_strlen(area_param, 1);
    each_element(h, [&](i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> s, int k, int planes) {
        if (planes == vga_planes)
            h_vga_get_plane_image(h, x1, y1, x2, y2, s, k - 1);
        else
            h_herc_get_image(h, x1, y1, x2, y2, s);
        // Every element as long as element 1; no longer than its own.
        const u16 own = h.rt.rt_param_strlen(area_param, k);
        h.rt.rt_store_str(h.crt.MK_FP<char>(s.seg(), s.off()), own < len ? own : len, area_param,
                          k);
    });
}

void H_RESTSCR(hlib& h) {
    each_element(h, [&](i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> s, int k, int planes) {
        if (planes == vga_planes)
            h_vga_put_plane_image(h, x1, y1, x2, y2, s, u8(1 << (k - 1)));
        else
            h_herc_put_image(h, x1, y1, x2, y2, s);
    });
}

} // namespace hangul
