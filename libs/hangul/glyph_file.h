// The glyph files read on demand: the Hanja file and the graphic-symbol
// file, fixed 32-byte records kept in a ring of record buffers, and the
// glyph routines that draw their characters.
#pragma once
#include "libs/hangul/hlib.h"
#include "pc/crt/runtime.h"

namespace hangul {

constexpr u16 cache_max_bufs = 50;
constexpr u16 hanja_default_bufs = 50, graph_default_bufs = 30;
// The symbol drawn for a code outside the symbol ranges: an empty position.
constexpr u16 symbol_missing_record = 486;

struct f_cache_rec {
    pc::crt::FILE* fp = nullptr;
    far_ptr<u8> bufs[cache_max_bufs];
    u16 recnos[cache_max_bufs] = {};
    u16 head = 0, tail = 0;
    u16 row_bytes = 0, rows = 0;
    u16 nbufs = 0;
    u16 count = 0;
    far_ptr<u8> cur;
};

// null when the file cannot be opened or memory for the buffers runs out.
f_cache_rec* f_cache_open(hlib& h, far_ptr<char> name, u16 row_bytes, u16 rows, i16 nbufs);
void f_cache_fetch(hlib& h, f_cache_rec* c, u16 record);
void f_cache_draw(hlib& h, f_cache_rec* c, i16 x, i16 y, u16 record);
void f_cache_close(hlib& h, f_cache_rec* c);
inline u16 f_cache_count(f_cache_rec* c) {
    return c ? c->count : 0;
}
inline u16 f_cache_rowbytes(f_cache_rec* c) {
    return c ? c->row_bytes : 0;
}
inline u16 f_cache_rows(f_cache_rec* c) {
    return c ? c->rows : 0;
}

u16 f_hanja_open(hlib& h, far_ptr<char> name, i16 nbufs);
u16 f_graph_open(hlib& h, far_ptr<char> name, i16 nbufs);
void f_hanja_close(hlib& h);
void f_graph_close(hlib& h);
// The record of a Hanja or symbol code; -1 for a Hanja code outside the
// Hanja ranges.
long f_hanja_record(u8 lead, u8 trail);
u16 f_graph_record(u8 lead, u8 trail);
u16 f_hanja_glyph(hlib& h, far_ptr<char> s, u16 i);
u16 f_graph_glyph(hlib& h, far_ptr<char> s, u16 i);
// Both files closed, when the library ends.
void f_glyph_files_release(hlib& h);

} // namespace hangul
