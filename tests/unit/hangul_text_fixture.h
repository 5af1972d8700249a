// The library started on a fresh PC with a fixture font in place of the
// built-in ones, and writers that record every glyph handed to them, for
// the tests of the text renderer, the effects and the glyph files.
//
// Fixture font: English glyph c has c in byte 0. Jamo glyph (set s, index k)
// has k in byte 0 (initial), 1 (medial) or 2 (final), so a composed
// syllable reads back as its three indexes; every set table gives set 0.
// User glyph t - 80h has t in byte 3.
#pragma once
#include "hangul_fixture.h"
#include "libs/hangul/text_render.h"
#include "libs/hangul/video.h"

#include <string>
#include <vector>

namespace testlib {

struct Drawn {
    char kind; // 'N' 8-wide glyph, 'W' 16-wide glyph, 'B' bitmap
    int x, y, colour;
    int width = 0, rows = 16; // bitmap bytes per row and rows
    std::vector<pc::u8> bytes;
    int at(int k) const { return bytes[std::size_t(k)]; }
};

inline std::vector<Drawn>*& drawn_log() {
    static std::vector<Drawn>* log = nullptr;
    return log;
}

inline void record(char kind, int x, int y, pc::far_ptr<pc::u8> g, int n, int colour, int width,
                   int rows) {
    if (!drawn_log()) return;
    Drawn d{kind, x, y, colour, width, rows, {}};
    for (int k = 0; k < n; ++k)
        d.bytes.push_back(g[k]);
    drawn_log()->push_back(std::move(d));
}
inline void rec_narrow(hangul::hlib&, pc::i16 x, pc::i16 y, pc::far_ptr<pc::u8> g, pc::u8 c) {
    record('N', x, y, g, 16, c, 1, 16);
}
inline void rec_wide(hangul::hlib&, pc::i16 x, pc::i16 y, pc::far_ptr<pc::u8> g, pc::u8 c) {
    record('W', x, y, g, 32, c, 2, 16);
}
inline void rec_block(hangul::hlib&, pc::i16 x, pc::i16 y, pc::far_ptr<pc::u8> g, pc::i16 w,
                      pc::i16 rows, pc::u8 c) {
    record('B', x, y, g, w * rows, c, w, rows);
}

// Johab field values to jamo indexes.
inline void fill_jamo_index(pc::far_ptr<pc::u8> ini, pc::far_ptr<pc::u8> med,
                            pc::far_ptr<pc::u8> fin) {
    for (int c = 0; c < 32; ++c) {
        ini[c] = pc::u8(c >= 2 && c <= 20 ? c - 1 : 0);
        int m = 0;
        if (c >= 3 && c <= 7)
            m = c - 2;
        else if (c >= 10 && c <= 15)
            m = c - 4;
        else if (c >= 18 && c <= 23)
            m = c - 6;
        else if (c >= 26 && c <= 29)
            m = c - 8;
        med[c] = pc::u8(m);
        fin[c] = pc::u8(c >= 2 && c <= 17 ? c - 1 : c >= 19 && c <= 29 ? c - 2 : 0);
    }
}

struct TextRig {
    Library l;
    std::vector<Drawn> log;

    explicit TextRig(pc::Adapter a = pc::Adapter::vga) : l(a) { init(); }
    explicit TextRig(const pc::MachineSettings& s) : l(s) { init(); }
    ~TextRig() { drawn_log() = nullptr; }

    void init() {
        l.start();
        auto& st = l.h.st;
        st.eng_font = block(4096);
        for (int c = 0; c < 256; ++c)
            st.eng_font[c * 16] = pc::u8(c);
        st.initial_font = block(20 * 32);
        st.medial_font = block(22 * 32);
        st.final_font = block(28 * 32);
        for (int k = 0; k < 28; ++k) {
            if (k < 20) st.initial_font[k * 32 + 0] = pc::u8(k);
            if (k < 22) st.medial_font[k * 32 + 1] = pc::u8(k);
            st.final_font[k * 32 + 2] = pc::u8(k);
        }
        st.user_font = block(4096);
        for (int t = 0x80; t < 0x100; ++t)
            st.user_font[(t - 0x80) * 32 + 3] = pc::u8(t);
        st.initial_idx = block(32);
        st.medial_idx = block(32);
        st.final_idx = block(32);
        fill_jamo_index(st.initial_idx, st.medial_idx, st.final_idx);
        st.initial_sets = block(44);
        st.medial_sets = block(40);
        st.final_sets = block(22);
        // One glyph set in each jamo block.
        l.h.font.sets[0] = l.h.font.sets[1] = l.h.font.sets[2] = 1;
    }
    // The drivers' writers replaced by recording ones.
    void recording() {
        hangul::f_set_narrow_out(l.h, rec_narrow);
        hangul::f_set_wide_out(l.h, rec_wide);
        hangul::f_set_block_out(l.h, rec_block);
        drawn_log() = &log;
    }
    pc::far_ptr<pc::u8> block(pc::u32 n) {
        auto p = l.r.rt_mem_alloc(n);
        for (pc::u32 k = 0; k < n; ++k)
            p[long(k)] = 0;
        return p;
    }
    // The bytes as a zero-terminated string in the PC's memory.
    pc::far_ptr<char> str(const std::string& bytes) { return l.r.far_copy(bytes + '\0'); }
    std::vector<Drawn>& render(const std::string& bytes, pc::i16 x = 0, pc::i16 y = 0) {
        log.clear();
        hangul::h_text_render(l.h, x, y, str(bytes));
        return log;
    }
    std::vector<Drawn>& draw(const std::string& bytes, pc::i16 x = 0, pc::i16 y = 0) {
        log.clear();
        hangul::h_text_draw(l.h, x, y, str(bytes));
        return log;
    }
    // What the log shows, one token a glyph: an English character, Wxx for
    // a 16-wide glyph (its first byte), Bn for a bitmap, each with its x.
    static std::string glyphs(const std::vector<Drawn>& log) {
        std::string s;
        for (const Drawn& d : log) {
            if (!s.empty()) s += ' ';
            if (d.kind == 'N')
                s += d.at(0) == 0xFF ? std::string("#") : std::string(1, char(d.at(0)));
            else if (d.kind == 'W')
                s += d.at(0) == 0xFF ? std::string("##")
                                     : std::string("W").append(std::to_string(d.at(0)));
            else
                s += "B";
            s.append("@").append(std::to_string(d.x));
        }
        return s;
    }
    pc::i16 x() const { return l.h.text.text_x; }
};

} // namespace testlib
