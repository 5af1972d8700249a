// The text renderer over a page of 30 lines of 40 characters, Hangul
// syllables and English letters in turn, against the floor: the same page
// of glyphs composed beforehand (the very bitmaps the renderer makes)
// written at the same places, a 16-wide glyph for each syllable and an
// 8-wide one for each letter, so that the floor does the renderer's writes
// without its decoding and composition. Both run in each round,
// in turn (bench/paired.h); the run fails when the renderer takes more
// than 1.5 times the floor.
#include "bench/paired.h"
#include "libs/hangul/calls.h"
#include "libs/hangul/font.h"
#include "libs/hangul/text_render.h"
#include "libs/hangul/video.h"
#include "libs/menu_runtime/menu_runtime.h"
#include "pc/machine/machine.h"

#include <string>
#include <vector>

namespace {

using namespace hangul;

struct Host final : pc::crt::runtime {
    using runtime::runtime;
    int main(int, char**) override { return 0; }
};

constexpr int lines = 30, columns = 40;

struct Glyph {
    i16 x, y;
    bool wide;
    far_ptr<u8> bitmap; // 32 bytes wide, 16 narrow
};

struct Rig {
    pc::Machine m{settings()};
    Host host{m};
    rt::MenuRuntime r{host};
    hlib h{host, r};
    std::vector<far_ptr<char>> page; // one string a line
    std::vector<Glyph> glyphs;       // the same page precomposed
    static pc::MachineSettings settings() {
        pc::MachineSettings s;
        s.pace = pc::Clock::Pace::instant;
        return s;
    }
    far_ptr<u8> block(u32 n, u32 seed) {
        auto p = r.rt_mem_alloc(n);
        for (u32 k = 0; k < n; ++k) {
            seed = seed * 1103515245u + 12345u;
            p[long(k)] = u8(seed >> 16);
        }
        return p;
    }
    Rig() {
        h_define_calls(h);
        r.call("H_GRPMODE");
        r.call("H_GRPINIT");
        r.call("H_OUTINIT");
        // A font of the built-in layout (type 0) with arbitrary bitmaps.
        auto& st = h.st;
        st.eng_font = block(4096, 1);
        st.initial_font = block(5120, 2);
        st.medial_font = block(2816, 3);
        st.final_font = block(3584, 4);
        st.initial_idx = block(32, 0);
        st.medial_idx = block(32, 0);
        st.final_idx = block(32, 0);
        for (int c = 0; c < 32; ++c) {
            st.initial_idx[c] = u8(c >= 2 && c <= 20 ? c - 1 : 0);
            st.medial_idx[c] = u8(c >= 3 && c <= 7 ? c - 2 : c >= 10 && c <= 15 ? c - 4 : 0);
            st.final_idx[c] = u8(c >= 2 && c <= 17 ? c - 1 : 0);
        }
        st.initial_sets = block(44, 0);
        st.medial_sets = block(40, 0);
        st.final_sets = block(22, 0);
        for (int k = 0; k < 44; ++k)
            st.initial_sets[k] = u8(k % 8);
        for (int k = 0; k < 40; ++k)
            st.medial_sets[k] = u8(k % 4);
        for (int k = 0; k < 22; ++k)
            st.final_sets[k] = u8(k % 4);
        h.text_fg = 14;

        for (int line = 0; line < lines; ++line) {
            std::string s;
            i16 x = 0;
            for (int col = 0; col < columns; ++col) {
                const bool wide = col % 2 == 0;
                glyphs.push_back({x, i16(line * 16), wide, block(wide ? 32 : 16, 0)});
                if (wide) {
                    // Initial 2-20, medial 3-7 or 10-15, final 1 (none) or 2-17.
                    const int k = line * columns + col;
                    const int i0 = 2 + k % 19, m0 = (k % 11 < 5) ? 3 + k % 5 : 10 + k % 6;
                    const int f0 = k % 3 ? 1 : 2 + k % 16;
                    const u16 code = u16(0x8000 | i0 << 10 | m0 << 5 | f0);
                    s += char(code >> 8);
                    s += char(code & 0xFF);
                    f_compose(h, code, glyphs.back().bitmap); // the glyph the renderer draws
                    x = i16(x + 16);
                } else {
                    const char c = char('A' + (line + col) % 26);
                    s += c;
                    for (long k = 0; k < narrow_glyph_bytes; ++k)
                        glyphs.back().bitmap[k] = st.eng_font[long(u8(c)) * narrow_glyph_bytes + k];
                    x = i16(x + 8);
                }
            }
            page.push_back(r.far_copy(s + '\0'));
        }
    }
};

void text_page(benchmark::State& st) {
    Rig rig;
    bench::paired(
        st, "text page", 1.5,
        [&] {
            for (int line = 0; line < lines; ++line)
                h_text_render(rig.h, 0, i16(line * 16), rig.page[std::size_t(line)]);
        },
        [&] {
            for (const Glyph& g : rig.glyphs)
                (g.wide ? f_put_wide : f_put_narrow)(rig.h, g.x, g.y, g.bitmap, rig.h.text_fg);
        });
}

} // namespace

BENCHMARK(text_page)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

int main(int argc, char** argv) {
    return bench::run(argc, argv);
}
