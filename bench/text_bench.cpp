// The text renderer over a page of 30 lines of 40 characters, Hangul
// syllables and English letters in turn, against the floor: the same
// number of 16-wide glyph writes of precomposed bitmaps at the same
// places. Both run in each round, in turn; the median ratio of their
// times is printed and the run fails when the renderer takes more than
// 1.5 times the floor.
#include "libs/hangul/calls.h"
#include "libs/hangul/text_render.h"
#include "libs/hangul/video.h"
#include "libs/menu_runtime/menu_runtime.h"
#include "pc/machine/machine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace hangul;

struct Host final : pc::crt::runtime {
    using runtime::runtime;
    int main(int, char**) override { return 0; }
};

constexpr int lines = 30, columns = 40;
constexpr double goal = 1.5;

struct Rig {
    pc::Machine m{settings()};
    Host host{m};
    rt::MenuRuntime r{host};
    hlib h{host, r};
    std::vector<far_ptr<char>> page;     // one string a line
    std::vector<far_ptr<u8>> composed;   // one bitmap a character
    std::vector<std::pair<i16, i16>> at; // where each character stands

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
                at.emplace_back(x, i16(line * 16));
                composed.push_back(block(32, u32(line * columns + col + 7)));
                if (col % 2 == 0) {
                    // Initial 2-20, medial 3-7 or 10-15, final 1 (none) or 2-17.
                    const int k = line * columns + col;
                    const int i0 = 2 + k % 19, m0 = (k % 11 < 5) ? 3 + k % 5 : 10 + k % 6;
                    const int f0 = k % 3 ? 1 : 2 + k % 16;
                    const u16 code = u16(0x8000 | i0 << 10 | m0 << 5 | f0);
                    s += char(code >> 8);
                    s += char(code & 0xFF);
                    x = i16(x + 16);
                } else {
                    s += char('A' + (line + col) % 26);
                    x = i16(x + 8);
                }
            }
            page.push_back(r.far_copy(s + '\0'));
        }
    }
};

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_TextPageAgainstGlyphFloor(benchmark::State& state) {
    Rig rig;
    const auto render_page = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        for (int line = 0; line < lines; ++line)
            h_text_render(rig.h, 0, i16(line * 16), rig.page[std::size_t(line)]);
        return seconds_since(t0);
    };
    const auto floor_page = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        for (std::size_t k = 0; k < rig.composed.size(); ++k)
            f_put_wide(rig.h, rig.at[k].first, rig.at[k].second, rig.composed[k], rig.h.text_fg);
        return seconds_since(t0);
    };
    // Each round times both, in alternating order; the median of the
    // rounds' ratios keeps a round disturbed by other load from deciding.
    double rendered = 0, floor = 0;
    std::vector<double> ratios;
    bool render_first = true;
    for (auto _ : state) {
        double r = 0, f = 0;
        if (render_first) {
            r = render_page();
            f = floor_page();
        } else {
            f = floor_page();
            r = render_page();
        }
        render_first = !render_first;
        rendered += r;
        floor += f;
        ratios.push_back(r / f);
    }
    std::nth_element(ratios.begin(), ratios.begin() + long(ratios.size() / 2), ratios.end());
    const double ratio = ratios[ratios.size() / 2];
    const double n = double(state.iterations());
    state.counters["render_us"] = rendered / n * 1e6;
    state.counters["floor_us"] = floor / n * 1e6;
    state.counters["ratio"] = ratio;
    std::printf("text page: renderer %.1f us, floor %.1f us, median ratio %.2f (goal <= %.1f)\n",
                rendered / n * 1e6, floor / n * 1e6, ratio, goal);
    if (ratio > goal) state.SkipWithError("the renderer takes more than 1.5 times the floor");
}
BENCHMARK(BM_TextPageAgainstGlyphFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
