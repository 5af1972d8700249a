// A glyph file is read a record at a time into a ring of buffers in fixed
// memory. The ring holds positions head + 1 .. tail; head = tail is empty,
// so n buffers keep at most n - 1 records and a miss on a full ring drops
// the oldest. A record the file does not hold reads as a blank glyph.
#include "libs/hangul/glyph_file.h"

#include "libs/hangul/effects.h"
#include "libs/hangul/video.h"

#include <string>
#include <vector>

namespace hangul {

namespace {
constexpr int seek_set = 0, seek_end = 2;
constexpr u16 name_max = 128;
// One lead byte spans two trail ranges: 31h-7Eh gives 78 codes and 91h-FEh gives 110, 188
// together.
constexpr u16 hanja_per_lead = 188;

// A null pointer gives an empty string, which f_cache_open refuses. A name longer than name_max is
// cut there, not rejected.
std::string host_name(far_ptr<char> s) {
    std::string out;
    if (!s) return out;
    for (u16 k = 0; k < name_max && s[k]; ++k)
        out += char(s[k]);
    return out;
}

// Also takes a cache that f_cache_open gave up on halfway, hence the test of each buffer before it
// is freed.
void release(hlib& h, f_cache_rec* c) {
    for (u16 k = 0; k < c->nbufs; ++k)
        if (c->bufs[k]) h.rt.rt_mem_free(c->bufs[k]);
    if (c->fp) h.crt.fclose(c->fp);
    delete c;
}

// Opens a file of the kind; the earlier file stays in place unless the
// new one opens.
u16 open_kind(hlib& h, f_cache_rec*& cache, u8& on, char_hook_fn& hook, char_hook_fn glyph,
              far_ptr<char> name, i16 nbufs) {
    // Records are 2 bytes by 16 rows, 32 bytes. The old cache is closed only afterwards, so a
    // replacement needs fixed memory for both at once.
    f_cache_rec* c = f_cache_open(h, name, 2, 16, nbufs);
    if (!c) return 0;
    if (on && cache) f_cache_close(h, cache);
    cache = c;
    hook = glyph;
    on = 1;
    return 1;
}

// The hook is left set. A glyph drawn through it after closing finds a null cache, so f_cache_draw
// returns at once and the text position still advances.
void close_kind(hlib& h, f_cache_rec*& cache, u8& on) {
    if (!on) return;
    f_cache_close(h, cache);
    cache = nullptr;
    on = 0;
}

// Draws a record with the 16-wide attribute; the advance in pixels.
u16 draw_record(hlib& h, f_cache_rec* c, long record) {
    const u16 advance = u16(16 * h_pow2(2, u16(h.fx.width_factor - 1)));
    // A negative record means the code has no glyph: nothing is drawn, but the advance below still
    // leaves its cell empty.
    if (record >= 0) {
        const u8 saved = h.fx.attr_cache;
        h.fx.attr_cache = h.fx.attr_wide;
        f_cache_draw(h, c, h.text.text_x, h.text.text_y, u16(record));
        h.fx.attr_cache = saved;
    }
    h.text.text_x = i16(h.text.text_x + advance);
    return advance;
}

struct symbol_lead {
    u8 lead;
    u16 first_record, first_pos, count;
};
// The runs join without gaps: D9h takes records 125-286, so DAh starts at 287, and DEh ends at
// 1176. Records 0-124 belong to lead D4h, which f_graph_record handles itself.
constexpr symbol_lead symbol_leads[] = {
    {0xD9, 125, 1, 162}, {0xDA, 287, 0, 188}, {0xDB, 475, 0, 162},
    {0xDC, 637, 0, 188}, {0xDD, 825, 0, 177}, {0xDE, 1002, 0, 175},
};
} // namespace

f_cache_rec* f_cache_open(hlib& h, far_ptr<char> name, u16 row_bytes, u16 rows, i16 nbufs) {
    const std::string file = host_name(name);
    if (file.empty()) return nullptr;
    auto* fp = h.crt.fopen(file.c_str(), "rb");
    if (!fp) return nullptr;
    h.crt.fseek(fp, 0, seek_end);
    const long size = h.crt.ftell(fp);
    h.crt.fseek(fp, 0, seek_set);

    auto* c = new f_cache_rec;
    c->fp = fp;
    c->row_bytes = row_bytes;
    c->rows = rows;
    // The ring needs one buffer at least; more than 50 do not fit.
    c->nbufs = u16(nbufs < 1 ? 1 : nbufs > i16(cache_max_bufs) ? cache_max_bufs : nbufs);
    const long record = long(row_bytes) * rows;
    // Division drops an incomplete last record: 100 bytes of 32-byte records count as 3. The cap
    // keeps the count within the u16 record numbers.
    const long n = record > 0 && size > 0 ? size / record : 0;
    c->count = u16(n > 0xFFFF ? 0xFFFF : n);
    for (u16 k = 0; k < c->nbufs; ++k) {
        c->bufs[k] = h.rt.rt_mem_alloc(u32(record));
        if (!c->bufs[k]) {
            release(h, c);
            return nullptr;
        }
    }
    c->head = c->tail = 0;
    c->cur = c->bufs[0];
    return c;
}

// Leaves c->cur on the record's buffer. A hit does not move the record in the ring, so the oldest
// read is dropped, not the least used. With 3 buffers, reading A, B, C fills slots 1, 2, 0 and
// drops A. With 1 buffer nothing is kept and each call reads again.
void f_cache_fetch(hlib& h, f_cache_rec* c, u16 record) {
    if (!c) return;
    for (u16 p = c->head; p != c->tail;) {
        p = u16((p + 1) % c->nbufs);
        if (c->recnos[p] == record) {
            c->cur = c->bufs[p];
            return;
        }
    }
    if ((c->tail + 1) % c->nbufs == c->head) c->head = u16((c->head + 1) % c->nbufs);
    c->tail = u16((c->tail + 1) % c->nbufs);
    const u16 size = u16(c->row_bytes * c->rows);
    // Zero-filled first, so a record past the end, or the unread rest of a short read, comes out
    // blank.
    std::vector<u8> bytes(size, 0);
    if (record < c->count) {
        h.crt.fseek(c->fp, long(record) * size, seek_set);
        h.crt.fread(bytes.data(), 1, size, c->fp);
    }
    const far_ptr<u8> buf = c->bufs[c->tail];
    for (u16 k = 0; k < size; ++k)
        buf[k] = bytes[k];
    c->cur = buf;
    c->recnos[c->tail] = record;
}

void f_cache_draw(hlib& h, f_cache_rec* c, i16 x, i16 y, u16 record) {
    if (!c) return;
    const u16 g = h_pow2(2, u16(h.fx.width_factor - 1));
    const u16 hf = h.fx.height_factor;
    const u16 size = u16(c->row_bytes * c->rows);
    f_cache_fetch(h, c, record);
    // The effects change their buffer in place, so they get a copy and the cached record stays as
    // read. At g = 2 and hf = 3 a 32-byte glyph needs 32, 64 and 192 bytes. If one allocation
    // fails, nothing is drawn and the others are still freed.
    const far_ptr<u8> work = h.rt.rt_mem_alloc(size);
    const far_ptr<u8> wide = h.rt.rt_mem_alloc(u32(size) * g);
    const far_ptr<u8> tall = h.rt.rt_mem_alloc(u32(size) * g * hf);
    if (work && wide && tall) {
        for (u16 k = 0; k < size; ++k)
            work[k] = c->cur[k];
        f_apply_effects(h, work, i16(-i16(size)));
        f_scale_width(h, work, wide, size);
        f_scale_height(h, wide, tall, u16(c->row_bytes * g), c->rows);
        f_put_block(h, x, y, tall, i16(c->row_bytes * g), i16(c->rows * hf), h.text_fg);
    }
    for (const far_ptr<u8>& p : {tall, wide, work})
        if (p) h.rt.rt_mem_free(p);
}

void f_cache_close(hlib& h, f_cache_rec* c) {
    if (c) release(h, c);
}

u16 f_hanja_open(hlib& h, far_ptr<char> name, i16 nbufs) {
    return open_kind(h, h.st.hanja_cache, h.text.hanja_font_on, h.text.hanja_hook, f_hanja_glyph,
                     name, nbufs);
}
u16 f_graph_open(hlib& h, far_ptr<char> name, i16 nbufs) {
    return open_kind(h, h.st.symbol_cache, h.text.symbol_font_on, h.text.symbol_hook, f_graph_glyph,
                     name, nbufs);
}
void f_hanja_close(hlib& h) {
    close_kind(h, h.st.hanja_cache, h.text.hanja_font_on);
}
void f_graph_close(hlib& h) {
    close_kind(h, h.st.symbol_cache, h.text.symbol_font_on);
}

// Closing a kind that is not open does nothing, so this may be called repeatedly.
void f_glyph_files_release(hlib& h) {
    f_hanja_close(h);
    f_graph_close(h);
}

long f_hanja_record(u8 lead, u8 trail) {
    if (lead < 0xE0 || lead > 0xFA) return -1;
    const long base = long(lead - 0xE0) * hanja_per_lead;
    if (trail >= 0x31 && trail <= 0x7E) return base + (trail - 0x31);
    // Subtracting 43h continues the first range: 7Eh gives 77 and 91h gives 78. E1h 91h is
    // therefore 188 + 78 = 266.
    if (trail >= 0x91 && trail <= 0xFE) return base + (trail - 0x43);
    return -1;
}

u16 f_graph_record(u8 lead, u8 trail) {
    if (lead == 0xD4)
        return trail >= 0x81 && trail <= 0xFD ? u16(trail - 0x81) : symbol_missing_record;
    int p = -1;
    if (trail >= 0x31 && trail <= 0x7E)
        p = trail - 0x31;
    else if (trail >= 0x91 && trail <= 0xFE)
        p = trail - 0x43;
    // Position 0 of D9h lies before its first_pos, so D9h 31h is missing and D9h 32h gives record
    // 125. A trail outside both ranges keeps p at -1 and matches no run.
    for (const symbol_lead& l : symbol_leads)
        if (l.lead == lead && p >= int(l.first_pos) && p < int(l.first_pos + l.count))
            return u16(l.first_record + p - l.first_pos);
    return symbol_missing_record;
}

u16 f_hanja_glyph(hlib& h, far_ptr<char> s, u16 i) {
    return draw_record(h, h.st.hanja_cache, f_hanja_record(u8(s[i]), u8(s[i + 1])));
}

u16 f_graph_glyph(hlib& h, far_ptr<char> s, u16 i) {
    return draw_record(h, h.st.symbol_cache, f_graph_record(u8(s[i]), u8(s[i + 1])));
}

} // namespace hangul
