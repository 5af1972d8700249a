// The VGA driver through the emulated registers against the planar floor:
// the same work done on four plain 64 KiB planes by host code. A full-screen
// clear against four memsets of a 38,400-byte plane, a full-screen fill
// against the same, and 10,000 16-wide glyphs in write mode 3 against the
// raw four-plane read-modify-write of their bytes.
#include "bench/paired.h"
#include "libs/hangul/calls.h"
#include "libs/hangul/masks.h"
#include "libs/hangul/vga.h"
#include "libs/hangul/video.h"
#include "libs/menu_runtime/menu_runtime.h"
#include "pc/machine/machine.h"

#include <array>
#include <cstring>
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
    rt::MenuRuntime r{host};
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
constexpr std::size_t plane_bytes = width / 8 * height; // 38,400
constexpr int glyph_x(int k) { return (k * 13) % (width - 24); }
constexpr int glyph_y(int k) { return (k * 7) % (height - 16); }

// Four planes as a host program would keep them.
struct Floor {
    std::array<std::vector<u8>, 4> planes;
    std::array<u8, 32> glyph;
    Floor() {
        for (auto& p : planes)
            p.assign(0x10000, 0);
        for (int k = 0; k < 32; ++k)
            glyph[std::size_t(k)] = u8(k * 37 + 11);
    }
    void clear(u8 colour) {
        for (int p = 0; p < 4; ++p)
            std::memset(planes[p].data(), (colour >> p) & 1 ? 0xFF : 0, plane_bytes);
        benchmark::ClobberMemory();
    }
    // Each byte the glyph covers: the planes keep their pixels outside the
    // glyph's bits and take the colour's bit inside them.
    void glyphs_out() {
        for (int k = 0; k < glyphs; ++k) {
            const int x = glyph_x(k), s = x & 7;
            const u8 colour = u8(k & 15), mask = u8(0xFF >> s);
            std::size_t off = std::size_t(glyph_y(k) * 80 + x / 8);
            for (int row = 0; row < 16; ++row, off += 80) {
                const u8 r0 = h_rotate_right(glyph[std::size_t(2 * row)], s);
                const u8 r1 = h_rotate_right(glyph[std::size_t(2 * row + 1)], s);
                const u8 bytes[3] = {u8(r0 & mask), u8((r0 & ~mask) | (r1 & mask)), u8(r1 & ~mask)};
                for (int b = 0; b < 3; ++b)
                    for (int p = 0; p < 4; ++p) {
                        u8& d = planes[p][off + std::size_t(b)];
                        d = u8((d & ~bytes[b]) | ((colour >> p) & 1 ? bytes[b] : 0));
                    }
            }
        }
        benchmark::ClobberMemory();
    }
};

void vga_clear(benchmark::State& s) {
    Rig rig;
    Floor floor;
    u8 c = 0, f = 0;
    bench::paired(
        s, "vga clear", 3.0,
        [&] {
            rig.h.con_bg = c++ & 15;
            h_clear_screen(rig.h);
        },
        [&] { floor.clear(f++ & 15); });
}

void vga_fill(benchmark::State& s) {
    Rig rig;
    Floor floor;
    u8 c = 0, f = 0;
    bench::paired(
        s, "vga full-screen fill", 3.0,
        [&] { h_fill_rect(rig.h, 0, 0, width - 1, height - 1, c++ & 15); },
        [&] { floor.clear(f++ & 15); });
}

void vga_glyphs(benchmark::State& s) {
    Rig rig;
    Floor floor;
    bench::paired(
        s, "vga 10,000 glyphs mode 3", 2.0,
        [&] {
            for (int k = 0; k < glyphs; ++k)
                h_vga_glyph16_m3(rig.h, i16(glyph_x(k)), i16(glyph_y(k)), rig.glyph, u8(k & 15));
        },
        [&] { floor.glyphs_out(); });
}

} // namespace

BENCHMARK(vga_clear)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(vga_fill)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(vga_glyphs)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::run(argc, argv);
}
