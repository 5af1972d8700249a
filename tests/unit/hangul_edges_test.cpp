// The drawing routines over the extremes of their 16-bit coordinates, on
// both adapters: every routine ends, whatever pair of values it is given,
// and the drivers leave their registers at rest.
#include "hangul_fixture.h"
#include "libs/hangul/video.h"
#include "pc/facts/vga_regs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace hangul;
using rt::Item;
using rt::Param;

using testlib::V;

constexpr i16 lo = -32768, hi = 32767;

struct Range {
    i16 a, b;
};
// The ends of the type, a span across zero and ranges that meet at an end.
const Range ranges[] = {{hi, hi},     {lo, lo},     {0, hi},  {lo, 0},
                        {hi - 3, hi}, {lo, lo + 3}, {hi, lo}, {lo, hi}};
// A short span for the other axis, so that each case stays quick.
constexpr i16 s1 = 3, s2 = 12;

struct Edges : ::testing::TestWithParam<pc::Adapter> {
    testlib::Library l{GetParam()};
    Edges() { l.start(); }
    void expect_rest() {
        if (GetParam() != pc::Adapter::vga) return;
        const pc::Vga& vga = *l.m.vga();
        EXPECT_EQ(vga.gc_reg(pc::vga::gc::mode) & pc::vga::gc::write_mode_bits, 0);
        EXPECT_EQ(vga.gc_reg(pc::vga::gc::enable_set_reset), 0);
        EXPECT_EQ(vga.gc_reg(pc::vga::gc::bit_mask), 0xFF);
    }
};

TEST_P(Edges, EveryCoordinateRangeEnds) {
    for (const Range r : ranges) {
        SCOPED_TRACE(testing::Message() << r.a << ".." << r.b);
        h_fill_rect(l.h, r.a, s1, r.b, s2, 9);
        h_fill_rect(l.h, s1, r.a, s2, r.b, 9);
        h_hline(l.h, r.a, r.b, s1, 5);
        h_hline(l.h, s1, s2, r.a, 5);
        h_vline(l.h, s1, r.a, r.b, 6);
        h_vline(l.h, r.a, s1, s2, 6);
        h_put_pixel(l.h, r.a, r.b, 7);
        (void)h_get_pixel(l.h, r.a, r.b);
        h_line(l.h, r.a, s1, r.b, s2, 3);
        h_line(l.h, s1, r.a, s2, r.b, 3);
        h_scroll_up(l.h, s1, r.a, s2, r.b, 1, 2);
        h_scroll_down(l.h, s1, r.a, s2, r.b, 1, 2);
        h_scroll_up(l.h, r.a, s1, r.b, s2, 2, 2);
        h_scroll_down(l.h, r.a, s1, r.b, s2, 2, 2);
        h_cscroll_left(l.h, r.a, 0, r.b, 1, 1, 4);
        h_cscroll_right(l.h, r.a, 0, r.b, 1, 1, 4);
        l.call("H_XORBOX", {V(s1), V(r.a), V(s2), V(r.b)});
        l.call("H_XORBOX", {V(r.a), V(s1), V(r.b), V(s2)});
        expect_rest();
    }
}

TEST_P(Edges, BoxReachingTheLastCoordinateIsGoneWhenDrawnTwice) {
    const pc::u8* before = nullptr;
    std::vector<pc::u8> saved;
    if (GetParam() == pc::Adapter::vga)
        before = l.m.vga()->plane(0);
    else
        before = l.m.memory().ram(pc::Memory::linear(0xB000, 0));
    saved.assign(before, before + 0x10000);
    l.call("H_XORBOX", {V(0), V(0), V(10), V(hi)});
    l.call("H_XORBOX", {V(0), V(0), V(10), V(hi)});
    EXPECT_EQ(std::vector<pc::u8>(before, before + 0x10000), saved);
}

INSTANTIATE_TEST_SUITE_P(BothAdapters, Edges,
                         ::testing::Values(pc::Adapter::vga, pc::Adapter::hercules));

} // namespace
