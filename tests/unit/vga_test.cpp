// The VGA driven as a DOS program drives it: INT 10h for the mode, word
// OUTs to the index ports, and bytes through the A000h window.
#include "pc/machine/machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace pc;
namespace gcr = pc::vga::gc;

struct Vga12 : ::testing::Test {
    Machine m;
    Vga& v = *m.vga();
    static constexpr u32 base = vga::window_base;

    Vga12() { mode(0x12); }
    void mode(u8 al) {
        Regs r;
        r.ax() = al;
        m.interrupt(0x10, r);
    }
    void gc(u8 index, u8 value) { m.ports().out16(vga::port::gc_index, u16(index | value << 8)); }
    void map_mask(u8 value) { m.ports().out16(vga::port::seq_index, u16(vga::seq::map_mask | value << 8)); }
    u8 rd(u16 off) { return m.memory().read8(base + off); }
    void wr(u16 off, u8 b) { m.memory().write8(base + off, b); }
    // Puts one byte into each plane, colour plane by plane.
    void fill_planes(u16 off, u8 p0, u8 p1, u8 p2, u8 p3) {
        const u8 bytes[4] = {p0, p1, p2, p3};
        for (int p = 0; p < 4; ++p) {
            map_mask(u8(1 << p));
            wr(off, bytes[p]);
        }
        map_mask(0x0F);
    }
    std::array<u8, 4> planes_at(u16 off) {
        return {v.plane(0)[off], v.plane(1)[off], v.plane(2)[off], v.plane(3)[off]};
    }
};

TEST_F(Vga12, ModeSetLoadsTheGraphicsDefaults) {
    fill_planes(100, 1, 2, 3, 4);
    mode(0x12);
    EXPECT_EQ(planes_at(100), (std::array<u8, 4>{0, 0, 0, 0}));
    EXPECT_EQ(m.video().mode(), 0x12);
    EXPECT_EQ(v.seq_reg(vga::seq::map_mask), 0x0F);
    EXPECT_EQ(v.gc_reg(gcr::mode), 0x00);
    EXPECT_EQ(v.gc_reg(gcr::bit_mask), 0xFF);
    EXPECT_EQ(v.gc_reg(gcr::enable_set_reset), 0x00);
    EXPECT_EQ(v.attr_reg(6), 0x14);
    EXPECT_EQ(v.attr_reg(8), 0x38);
    EXPECT_TRUE(v.graphics());
    // Bit 7 of AL keeps the picture.
    fill_planes(100, 1, 2, 3, 4);
    mode(0x92);
    EXPECT_EQ(planes_at(100), (std::array<u8, 4>{1, 2, 3, 4}));
}

TEST_F(Vga12, WriteModesCombineSourceLatchAndMasks) {
    struct Case {
        const char* what;
        u8 mode, set_reset, enable, rotate, bit_mask, cpu;
        std::array<u8, 4> expect;
    };
    // The latches hold F0h, 0Fh, AAh, 55h (planes 0-3) before every write.
    const Case cases[] = {
        {"mode 0 plain", 0, 0, 0x0, 0x00, 0xFF, 0x3C, {0x3C, 0x3C, 0x3C, 0x3C}},
        {"mode 0 bit mask keeps latch", 0, 0, 0x0, 0x00, 0x0F, 0x00, {0xF0, 0x00, 0xA0, 0x50}},
        {"mode 0 rotate by 4", 0, 0, 0x0, 0x04, 0xFF, 0x12, {0x21, 0x21, 0x21, 0x21}},
        {"mode 0 and latch", 0, 0, 0x0, 0x08, 0xFF, 0xCC, {0xC0, 0x0C, 0x88, 0x44}},
        {"mode 0 or latch", 0, 0, 0x0, 0x10, 0xFF, 0x01, {0xF1, 0x0F, 0xAB, 0x55}},
        {"mode 0 xor latch", 0, 0, 0x0, 0x18, 0xFF, 0xFF, {0x0F, 0xF0, 0x55, 0xAA}},
        {"mode 0 set/reset on planes 0,3", 0, 0x09, 0x9, 0x00, 0xFF, 0x66, {0xFF, 0x66, 0x66, 0xFF}},
        {"mode 1 copies latches", 1, 0, 0x0, 0x00, 0x00, 0x12, {0xF0, 0x0F, 0xAA, 0x55}},
        {"mode 2 colour 5 under mask", 2, 0, 0x0, 0x00, 0x81, 0x05, {0xF1, 0x0E, 0xAB, 0x54}},
        {"mode 3 colour 6, mask cpu&bm", 3, 0x06, 0x0, 0x00, 0x3C, 0xF0, {0xC0, 0x3F, 0xBA, 0x45}},
        {"mode 3 rotated cpu", 3, 0x0F, 0x0, 0x01, 0xFF, 0x03, {0xF1, 0x8F, 0xAB, 0xD5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill_planes(10, 0xF0, 0x0F, 0xAA, 0x55);
        (void)rd(10); // load the latches
        gc(gcr::mode, c.mode);
        gc(gcr::set_reset, c.set_reset);
        gc(gcr::enable_set_reset, c.enable);
        gc(gcr::rotate, c.rotate);
        gc(gcr::bit_mask, c.bit_mask);
        wr(20, c.cpu);
        gc(gcr::mode, 0);
        gc(gcr::enable_set_reset, 0);
        gc(gcr::rotate, 0);
        gc(gcr::bit_mask, 0xFF);
        EXPECT_EQ(planes_at(20), c.expect);
    }
}

TEST_F(Vga12, ReadsLoadLatchesAndSelectAPlane) {
    fill_planes(5, 0x11, 0x22, 0x44, 0x88);
    for (u8 p = 0; p < 4; ++p) {
        gc(gcr::read_map, p);
        EXPECT_EQ(rd(5), u8(0x11 << p));
    }
    EXPECT_EQ(v.latch(2), 0x44);
    // Read mode 1: bits whose colour in the counted planes equals the compare.
    fill_planes(6, 0xF0, 0xCC, 0x00, 0xFF); // pixel colours 1011,1001,1010,1000,...
    gc(gcr::mode, gcr::read_mode_bit);
    gc(gcr::color_compare, 0x09);
    gc(gcr::color_dont_care, 0x0F);
    EXPECT_EQ(rd(6), 0x30);
    gc(gcr::color_dont_care, 0x0A); // planes 1 and 3 only: colour x0x1 -> plane1=0, plane3=1
    EXPECT_EQ(rd(6), 0x33);
    gc(gcr::mode, 0);
}

TEST_F(Vga12, MapMaskLimitsWritesToItsPlanes) {
    map_mask(0x05);
    wr(7, 0xFF);
    EXPECT_EQ(planes_at(7), (std::array<u8, 4>{0xFF, 0, 0xFF, 0}));
    // The register has four bits.
    m.ports().out(vga::port::seq_index, vga::seq::map_mask);
    m.ports().out(vga::port::seq_data, 0xFF);
    EXPECT_EQ(m.ports().in(vga::port::seq_data), 0x0F);
}

TEST_F(Vga12, TextModeDoesNotDecodeTheWindow) {
    mode(0x03);
    EXPECT_FALSE(v.graphics());
    wr(0, 0x12);
    EXPECT_EQ(rd(0), 0xFF);
    EXPECT_EQ(v.plane(0)[0], 0);
}

TEST_F(Vga12, DacIndexAdvancesAfterThreeComponents) {
    auto& p = m.ports();
    p.out(vga::port::dac_write_index, 0x10);
    const u8 stream[] = {63, 0, 0, 1, 2, 3, 0xFF, 0x40, 0x3F};
    for (u8 b : stream) p.out(vga::port::dac_data, b);
    EXPECT_EQ(v.dac(0x10), (std::array<u8, 3>{63, 0, 0}));
    EXPECT_EQ(v.dac(0x11), (std::array<u8, 3>{1, 2, 3}));
    EXPECT_EQ(v.dac(0x12), (std::array<u8, 3>{0x3F, 0x00, 0x3F})); // six bits each
    EXPECT_EQ(p.in(vga::port::dac_write_index), 0x13);
    EXPECT_EQ(p.in(vga::port::dac_read_index), vga::dac::state_write);

    p.out(vga::port::dac_read_index, 0x11);
    EXPECT_EQ(p.in(vga::port::dac_read_index), vga::dac::state_read);
    u8 got[6];
    for (u8& g : got) g = p.in(vga::port::dac_data);
    EXPECT_EQ((std::vector<u8>(got, got + 6)), (std::vector<u8>{1, 2, 3, 0x3F, 0, 0x3F}));
    // A new index restarts the red, green, blue sequence.
    p.out(vga::port::dac_write_index, 0x20);
    p.out(vga::port::dac_data, 9);
    p.out(vga::port::dac_write_index, 0x21);
    p.out(vga::port::dac_data, 7);
    p.out(vga::port::dac_data, 7);
    p.out(vga::port::dac_data, 7);
    EXPECT_EQ(v.dac(0x21), (std::array<u8, 3>{7, 7, 7}));
}

TEST_F(Vga12, AttributeFlipFlopAndPaletteReachThePicture) {
    auto& p = m.ports();
    fill_planes(0, 0x80, 0, 0, 0); // pixel (0,0) colour 1
    // Colour 1 through palette register 1 to DAC 3Fh, set to pure green.
    p.out(vga::port::dac_write_index, 0x3F);
    for (u8 b : {0, 63, 0}) p.out(vga::port::dac_data, b);
    (void)p.in(vga::port::status1); // the flip-flop to "index"
    p.out(vga::port::attr_index, 0x01);
    p.out(vga::port::attr_index, 0x3F);
    Picture pic;
    v.render(pic);
    // The palette source bit was left clear: the display shows the overscan.
    EXPECT_EQ(pic.at(0, 0), 0x000000u);
    p.out(vga::port::attr_index, vga::attr::palette_source);
    v.render(pic);
    EXPECT_EQ(pic.width, 640);
    EXPECT_EQ(pic.height, 480);
    EXPECT_EQ(pic.at(0, 0), 0x00FF00u);
    EXPECT_EQ(pic.at(1, 0), 0x000000u);
    // A status read in the middle puts the next 3C0h write back to an index.
    p.out(vga::port::attr_index, 0x02);
    (void)p.in(vga::port::status1);
    p.out(vga::port::attr_index, 0x03 | vga::attr::palette_source);
    EXPECT_EQ(p.in(vga::port::attr_index), 0x23);
    EXPECT_EQ(v.attr_reg(2), 0x02);
}

TEST_F(Vga12, InputStatusShowsRetraceComeAndGo) {
    bool seen_on = false, seen_off = false;
    for (int i = 0; i < 8; ++i) {
        const bool retrace = m.ports().in(vga::port::status1) & vga::status::vertical_retrace;
        (retrace ? seen_on : seen_off) = true;
    }
    EXPECT_TRUE(seen_on && seen_off);
}

TEST_F(Vga12, DisplayCombinationAndUnknownModes) {
    Regs r;
    r.ax() = 0x1A00;
    m.interrupt(0x10, r);
    EXPECT_EQ(r.al(), 0x1A);
    EXPECT_EQ(r.bl(), 0x08);
    // A mode without a table changes nothing.
    r.ax() = 0x0013;
    m.interrupt(0x10, r);
    EXPECT_EQ(m.video().mode(), 0x12);
}

// Two adapters programmed alike: the first is written byte by byte, the
// second by the string operations of the window. After every register
// change in the list, each operation must leave both with the same planes
// and latches.
// The count the window front end draws by: what can change the picture
// moves it, processor reads and the graphics controller alone do not.
TEST_F(Vga12, ChangesCountWhatCanChangeThePicture) {
    struct Step {
        const char* what;
        std::function<void()> run;
        bool counts;
    };
    const Step steps[] = {
        {"a byte written", [&] { wr(10, 0xAA); }, true},
        {"a byte read", [&] { (void)rd(10); }, false},
        {"a graphics controller register", [&] { gc(gcr::bit_mask, 0x0F); }, false},
        {"a string fill", [&] { m.memory().fill(base + 20, 0x55, 100); }, true},
        {"a DAC colour", [&] { m.ports().out(vga::port::dac_write_index, 1); }, true},
        {"the CRT start address", [&] { m.ports().out16(vga::port::crtc_index, 0x010C); }, true},
        {"a mode set", [&] { mode(0x12); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const auto before = v.changes();
        s.run();
        EXPECT_EQ(v.changes() != before, s.counts);
    }
}

TEST(VgaStrings, MatchByteByByteAfterEveryRegisterChange) {
    struct Side : Vga12 {
        void TestBody() override {}
    };
    Side a, b;
    const u32 base = vga::window_base;
    u32 seed = 99;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return u8(seed >> 16);
    };
    for (u32 off = 0; off < 0x10000; ++off) {
        const u8 v = next();
        for (Side* s : {&a, &b})
            for (int p = 0; p < 4; ++p) {
                s->map_mask(u8(1 << p));
                s->wr(u16(off), u8(v + p * 61));
            }
    }
    a.map_mask(0x0F);
    b.map_mask(0x0F);

    struct Step {
        bool seq;
        u8 index, value;
    };
    const Step steps[] = {
        {false, gcr::mode, 3},
        {false, gcr::set_reset, 0x0A},
        {false, gcr::mode, 0},
        {false, gcr::enable_set_reset, 0x03},
        {false, gcr::bit_mask, 0x3C},
        {false, gcr::rotate, 0x03},
        {false, gcr::rotate, 0x0B},
        {false, gcr::rotate, 0x18},
        {true, vga::seq::map_mask, 0x06},
        {false, gcr::mode, 1},
        {false, gcr::mode, 2},
        {false, gcr::mode, 3},
        {false, gcr::bit_mask, 0xFF},
        {false, gcr::rotate, 0},
        {false, gcr::mode, 0},
        {true, vga::seq::map_mask, 0x0F},
        {false, gcr::enable_set_reset, 0},
        {false, gcr::read_map, 2},
        {false, gcr::mode, 0x09},
        {false, gcr::color_dont_care, 0x05},
        {false, gcr::misc, 0x0C}, // memory at B800h: the window is off
    };
    std::vector<u8> src(300);
    for (u8& v : src)
        v = next();
    int n = 0;
    for (const Step& st : steps) {
        SCOPED_TRACE(testing::Message() << "after step " << n++);
        for (Side* s : {&a, &b}) {
            if (st.seq)
                s->m.ports().out16(vga::port::seq_index, u16(st.index | st.value << 8));
            else
                s->gc(st.index, st.value);
            (void)s->rd(u16(0x4000 + n)); // the latches of some other byte
        }
        const u8 v = next();
        for (u32 k = 0; k < 200; ++k)
            a.wr(u16(0x100 + k), v);
        b.m.memory().fill(base + 0x100, v, 200);
        for (u32 k = 0; k < src.size(); ++k)
            a.wr(u16(0x500 + k), src[k]);
        b.m.memory().write_block(base + 0x500, src.data(), u32(src.size()));
        std::vector<u8> got_a(150), got_b(150);
        for (u32 k = 0; k < 150; ++k)
            got_a[k] = a.rd(u16(0x900 + k));
        b.m.memory().read_block(base + 0x900, got_b.data(), 150);
        EXPECT_EQ(got_a, got_b);
        // An exchange is a read and a write of one byte.
        for (u32 k = 0; k < 50; ++k) {
            const u8 before = a.rd(u16(0x1800 + k));
            a.wr(u16(0x1800 + k), src[k]);
            EXPECT_EQ(b.m.memory().exchange8(base + 0x1800 + k, src[k]), before);
        }
        // Moves: apart, overlapping downwards and overlapping upwards.
        struct Move {
            u16 dst, src, count;
        };
        for (const Move mv :
             {Move{0x2000, 0x3000, 100}, Move{0x1001, 0x1000, 120}, Move{0x1100, 0x1103, 90}}) {
            const bool down = mv.dst > mv.src && mv.dst < mv.src + mv.count;
            for (u32 i = 0; i < mv.count; ++i) {
                const u32 k = down ? mv.count - 1 - i : i;
                a.wr(u16(mv.dst + k), a.rd(u16(mv.src + k)));
            }
            b.m.memory().move(base + mv.dst, base + mv.src, mv.count);
        }
        for (int p = 0; p < 4; ++p) {
            ASSERT_TRUE(std::equal(a.v.plane(p), a.v.plane(p) + 0x10000, b.v.plane(p)))
                << "plane " << p;
            EXPECT_EQ(a.v.latch(p), b.v.latch(p)) << "latch " << p;
        }
    }
}

TEST(Memory, StringOperationsCrossTheEndOfTheVideoWindow) {
    Machine m;
    Regs r;
    r.ax() = 0x12;
    m.interrupt(0x10, r);
    Memory& mem = m.memory();
    // A linear run from the last 16 bytes of the window into the RAM above it.
    mem.fill(vga::window_base + 0xFFF0, 0x5A, 32);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(m.vga()->plane(p)[0xFFF0], 0x5A);
        EXPECT_EQ(m.vga()->plane(p)[0xFFFF], 0x5A);
        EXPECT_EQ(m.vga()->plane(p)[0], 0);
    }
    EXPECT_EQ(*mem.ram(0xB0000), 0x5A);
    EXPECT_EQ(*mem.ram(0xB000F), 0x5A);
    EXPECT_EQ(*mem.ram(0xAFFFF), 0); // the RAM under the window is not written
    // A move from the RAM above back into the window's first bytes.
    mem.write8(0xB0010, 0x77);
    mem.move(vga::window_base, 0xB0000, 17);
    EXPECT_EQ(m.vga()->plane(3)[0], 0x5A);
    EXPECT_EQ(m.vga()->plane(3)[16], 0x77);
    // The top of memory wraps to the bottom.
    mem.fill(0xFFFFE, 0x33, 4);
    EXPECT_EQ(*mem.ram(0xFFFFF), 0x33);
    EXPECT_EQ(*mem.ram(0x00001), 0x33);
}

TEST(Ports, UnclaimedPortsFloatHighAndTenBitsDecode) {
    Machine m;
    EXPECT_EQ(m.ports().in(0x300), 0xFF);
    m.ports().out16(0x7CE, u16(gcr::bit_mask | 0x3C << 8)); // 07CEh aliases 03CEh
    EXPECT_EQ(m.vga()->gc_reg(gcr::bit_mask), 0x3C);
}

struct Herc : ::testing::Test {
    MachineSettings s = [] {
        MachineSettings x;
        x.adapter = Adapter::hercules;
        return x;
    }();
    Machine m{s};
    Hercules& h = *m.hercules();
    void program(const u8 (&crtc)[8], u8 mode) {
        auto& p = m.ports();
        p.out(herc::port::mode, 0);
        for (u8 i = 0; i < 8; ++i) {
            p.out(herc::port::crtc_index, i);
            p.out(herc::port::crtc_data, crtc[i]);
        }
        p.out(herc::port::crtc_index, 9);
        p.out(herc::port::crtc_data, 3);
        p.out(herc::port::config, 3);
        p.out(herc::port::mode, mode);
    }
};

// The BIOS is set for the Hercules card (what the Hangul library's
// detection reads), while its text services keep the colour card's page,
// where the text programs write.
TEST_F(Herc, BiosKnowsOnlyMode7AndHasNoDisplayCombination) {
    EXPECT_EQ(m.vga(), nullptr);
    EXPECT_EQ(m.video().mode(), 7);
    EXPECT_EQ(m.memory().read16(bda::linear(bda::equipment)) & 0x30, 0x30);
    Regs r;
    r.ax() = 0x0F00;
    m.interrupt(0x10, r);
    EXPECT_EQ(r.al(), 7);
    m.memory().write8(Memory::linear(0xB800, 0), 'x');
    r.ax() = 0x0003; // any mode set is mode 7, and clears the colour page
    m.interrupt(0x10, r);
    EXPECT_EQ(m.video().mode(), 7);
    EXPECT_EQ(m.video().segment(), 0xB800);
    EXPECT_EQ(m.memory().read8(Memory::linear(0xB800, 0)), ' ');
    r.ax() = 0x0E41; // teletype 'A'
    m.interrupt(0x10, r);
    EXPECT_EQ(m.memory().read8(Memory::linear(0xB800, 0)), 'A');
    r.ax() = 0x1A00;
    m.interrupt(0x10, r);
    EXPECT_EQ(r.al(), 0x00);
}

TEST_F(Herc, GraphicsGeometryAndBanksFollowTheProgramming) {
    const u32 b = Memory::linear(herc::segment, 0);
    m.memory().write8(b + 0x2000 + 1, 0x80); // line 1, pixel 8 (bank 1)
    m.memory().write8(b + 0x50, 0x01);       // line 4, pixel 7
    program({0x31, 0x28, 0x29, 0x08, 0x68, 0x02, 0x64, 0x65}, 0x1E);
    ASSERT_TRUE(h.graphics());
    Picture pic;
    h.render(pic);
    EXPECT_EQ(pic.width, 640);
    EXPECT_EQ(pic.height, 400);
    EXPECT_EQ(pic.at(8, 1) & 0xFF, 0xFFu);
    EXPECT_EQ(pic.at(7, 4) & 0xFF, 0xFFu);
    EXPECT_EQ(pic.at(8, 0) & 0xFF, 0u);

    program({0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57}, 0x0A);
    h.render(pic);
    EXPECT_EQ(pic.width, 720);
    EXPECT_EQ(pic.height, 348);
    EXPECT_EQ(pic.at(7, 4) & 0xFF, 0u); // 90 bytes a line now: offset 50h is line 0
    EXPECT_EQ(pic.at(647, 0) & 0xFF, 0xFFu);

    // Without the configuration switch graphics stay off; page 1 needs its bit.
    m.ports().out(herc::port::config, 0);
    EXPECT_FALSE(h.graphics());
    m.ports().out(herc::port::config, 3);
    m.ports().out(herc::port::mode, 0x8A);
    EXPECT_EQ(h.shown_page(), herc::page_size);
    Regs r;
    r.ax() = 0x0007;
    m.interrupt(0x10, r);
    EXPECT_FALSE(h.graphics());
}

} // namespace
