// The VGA driver through the emulated registers: a full-screen clear and
// fill, and 10,000 16-wide glyphs in write mode 3, each beside the same
// pixels written straight into a host framebuffer (one byte a pixel).
#include "hangul/calls.h"
#include "hangul/vga.h"
#include "hangul/video.h"
#include "pc/machine/machine.h"
#include "runtime/runtime.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using namespace hangul;

struct Host final : pc::crt::runtime {
    using runtime::runtime;
    int main(int, char**) override { return 0; }
};

struct Rig {
    pc::Machine m;
    Host host{m};
    rt::Runtime r{host};
    hlib h{host, r};
    far_ptr<u8> glyph;
    Rig() {
        h_define_calls(h);
        r.call("H_GRPMODE");
        r.call("H_GRPINIT");
        r.call("H_OUTINIT");
        glyph = r.rt_mem_alloc(32);
        for (int k = 0; k < 32; ++k) glyph[k] = u8(k * 37 + 11);
    }
};

constexpr int width = 640, height = 480, glyphs = 10'000;
constexpr int glyph_x(int k) { return (k * 13) % (width - 24); }
constexpr int glyph_y(int k) { return (k * 7) % (height - 16); }

void vga_clear(benchmark::State& s) {
    Rig rig;
    u8 c = 0;
    for (auto _ : s) {
        rig.h.con_bg = c++ & 15;
        h_clear_screen(rig.h);
    }
    s.SetItemsProcessed(s.iterations() * width * height);
}

void vga_fill(benchmark::State& s) {
    Rig rig;
    u8 c = 0;
    for (auto _ : s) h_fill_rect(rig.h, 0, 0, width - 1, height - 1, c++ & 15);
    s.SetItemsProcessed(s.iterations() * width * height);
}

void vga_glyphs(benchmark::State& s) {
    Rig rig;
    for (auto _ : s)
        for (int k = 0; k < glyphs; ++k)
            h_vga_glyph16_m3(rig.h, i16(glyph_x(k)), i16(glyph_y(k)), rig.glyph, u8(k & 15));
    s.SetItemsProcessed(s.iterations() * glyphs);
}

void host_fill(benchmark::State& s) {
    std::vector<u8> fb(width * height);
    u8 c = 0;
    for (auto _ : s) {
        const u8 v = c++ & 15;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) fb[std::size_t(y * width + x)] = v;
        benchmark::DoNotOptimize(fb.data());
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(s.iterations() * width * height);
}

void host_glyphs(benchmark::State& s) {
    std::vector<u8> fb(width * height);
    std::array<u8, 32> g;
    for (int k = 0; k < 32; ++k) g[std::size_t(k)] = u8(k * 37 + 11);
    for (auto _ : s) {
        for (int k = 0; k < glyphs; ++k) {
            const int x0 = glyph_x(k), y0 = glyph_y(k);
            for (int row = 0; row < 16; ++row)
                for (int px = 0; px < 16; ++px)
                    if ((g[std::size_t(row * 2 + px / 8)] >> (7 - px % 8)) & 1)
                        fb[std::size_t((y0 + row) * width + x0 + px)] = u8(k & 15);
        }
        benchmark::DoNotOptimize(fb.data());
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(s.iterations() * glyphs);
}

} // namespace

BENCHMARK(vga_clear)->Unit(benchmark::kMicrosecond);
BENCHMARK(vga_fill)->Unit(benchmark::kMicrosecond);
BENCHMARK(host_fill)->Unit(benchmark::kMicrosecond);
BENCHMARK(vga_glyphs)->Unit(benchmark::kMicrosecond);
BENCHMARK(host_glyphs)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
