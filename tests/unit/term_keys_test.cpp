#include "pc/front/term_keys.h"

#include "pc/machine/machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pc::front::ModKey;
using pc::front::ProtocolProbe;
using pc::front::TermEvent;
using pc::front::TermKeys;

// The BIOS words typed by `bytes` fed in one piece, then the ESC timeout.
std::vector<pc::u16> words(std::string_view bytes) {
    TermKeys k;
    std::vector<TermEvent> ev;
    k.feed(bytes, ev);
    k.timeout(ev);
    std::vector<pc::u16> out;
    for (const auto& e : ev)
        if (auto w = pc::front::bios_word(e)) out.push_back(*w);
    return out;
}

std::string printable(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

using namespace std::string_view_literals;

TEST(TermKeys, SequencesToBiosWords) {
    struct Row {
        std::string_view bytes;
        std::vector<pc::u16> words;
    } rows[] = {
        // Characters and control bytes.
        {"a", {0x1E61}},           {"A", {0x1E41}},          {"!", {0x0221}},
        {"\r", {0x1C0D}},          {"\t", {0x0F09}},         {"\x7f", {0x0E08}},
        {"\x08", {0x0E08}},        {"\x03", {0x2E03}},       {"\x1a", {0x2C1A}},
        {"\0"sv, {0x3920}},        {"\x1d", {0x1B1D}},
        // Code page 437 characters typed with scan code 0; others dropped.
        {"\xc3\xa9", {0x0082}},    {"\xe2\x96\x91", {0x00B0}}, {"\xe2\x82\xac", {}},
        {"\xff", {}},              {"\x80x", {0x2D78}},
        // xterm CSI and SS3 forms, with modifiers.
        {"\x1b[A", {0x4800}},      {"\x1bOB", {0x5000}},     {"\x1b[C", {0x4D00}},
        {"\x1b[D", {0x4B00}},      {"\x1b[H", {0x4700}},     {"\x1bOF", {0x4F00}},
        {"\x1b[2~", {0x5200}},     {"\x1b[3~", {0x5300}},    {"\x1b[5~", {0x4900}},
        {"\x1b[6~", {0x5100}},     {"\x1b[1~", {0x4700}},    {"\x1b[4~", {0x4F00}},
        {"\x1bOP", {0x3B00}},      {"\x1bOS", {0x3E00}},     {"\x1b[15~", {0x3F00}},
        {"\x1b[21~", {0x4400}},    {"\x1b[23~", {0x8500}},   {"\x1b[24~", {0x8600}},
        {"\x1b[1;5C", {0x7400}},   {"\x1b[1;5D", {0x7300}},  {"\x1b[1;3A", {0x9800}},
        {"\x1b[1;2Q", {0x5500}},   {"\x1b[1;5R", {0x6000}},  {"\x1bO2P", {0x5400}},
        {"\x1b[15;5~", {0x6200}},  {"\x1b[20;3~", {0x7000}}, {"\x1b[19;2~", {0x5B00}},
        {"\x1b[Z", {0x0F00}},      {"\x1b[27;5;116~", {0x1414}},
        // rxvt and the Linux console.
        {"\x1b[[A", {0x3B00}},     {"\x1b[[E", {0x3F00}},    {"\x1b[11~", {0x3B00}},
        {"\x1b[14~", {0x3E00}},    {"\x1b[25~", {0x5600}},   {"\x1b[34~", {0x5D00}},
        {"\x1b[13^", {0x6000}},    {"\x1bOd", {0x7300}},     {"\x1b[c", {0x4D00}},
        // Alt as an ESC prefix; Esc then a digit for F1-F10.
        {"\x1b" "c", {0x2E00}},    {"\x1b" "C", {0x2E00}},   {"\x1b\x7f", {0x0E00}},
        {"\x1b\r", {0x1C00}},      {"\x1b" "1", {0x3B00}},   {"\x1b" "0", {0x4400}},
        {"\x1b", {0x011B}},        {"\x1b\x1b", {0x011B}},  {"\x1b\x1b[A", {0x9800}},
        {"\x1b[", {0x1A00}},       {"\x1bO", {0x1800}},
        // The kitty protocol.
        {"\x1b[99;3u", {0x2E00}},  {"\x1b[97;2u", {0x1E41}}, {"\x1b[49;2u", {0x0221}},
        {"\x1b[97;65u", {0x1E41}}, {"\x1b[97;66u", {0x1E61}}, {"\x1b[99;5u", {0x2E03}},
        {"\x1b[27u", {0x011B}},    {"\x1b[13u", {0x1C0D}},   {"\x1b[9;2u", {0x0F00}},
        {"\x1b[127u", {0x0E08}},   {"\x1b[97;1:2u", {0x1E61}}, {"\x1b[97;1:3u", {}},
        {"\x1b[1;5:1C", {0x7400}}, {"\x1b[15;1:3~", {}},     {"\x1b[5;1:2~", {0x4900}},
        {"\x1b[57362;5u", {0x0000}}, {"\x1b[57362u", {}}, // Ctrl+Pause is Ctrl-Break
        {"\x1b[57399u", {0x0B30}}, {"\x1b[57414u", {0x1C0D}}, {"\x1b[57419u", {0x4800}},
        {"\x1b[233u", {0x0082}},   {"\x1b[233;2u", {0x0090}}, {"\x1b[57358u", {}},
        // Answers, reports and unknown sequences are swallowed whole.
        {"\x1b[?62;22c", {}},      {"\x1b[?1u", {}},         {"\x1b[200~", {}},
        {"\x1b[I", {}},            {"\x1b[99X", {}},         {"\x1b[>1;2;3c", {}},
        {"\x1b[12;40R" "b", {0x3062}},
        {"\x1b[1\x03", {0x2E03}},  {"\x1b[1;\x1b[A", {0x4800}},
    };
    for (const auto& r : rows) EXPECT_EQ(words(r.bytes), r.words) << printable(r.bytes);
}

TEST(TermKeys, ChordsCarryTheirModifiers) {
    TermKeys k;
    std::vector<TermEvent> ev;
    k.feed("A\x1b[1;6D\x1b" "c", ev);
    ASSERT_EQ(ev.size(), 3u);
    namespace mod = pc::keys::mod;
    EXPECT_EQ(ev[0].mods, mod::shift);
    EXPECT_EQ(ev[1].mods, mod::shift | mod::ctrl);
    EXPECT_EQ(ev[2].mods, mod::alt);
}

// Space held with a modifier: the word stays 3920h and the chord's modifier
// sets the shift flag that tells the Hangul key reader's Space chords apart.
// Shift+Space comes only through the kitty protocol (or xterm's
// modifyOtherKeys); a plain terminal sends a bare blank for it.
TEST(TermKeys, SpaceChordsCarryTheirModifier) {
    namespace mod = pc::keys::mod;
    const struct {
        std::string_view bytes;
        pc::u8 mods;
    } cases[] = {
        {"\x1b[32;2u", mod::shift},    {"\x1b[32;3u", mod::alt},  {"\x1b[32;5u", mod::ctrl},
        {"\x1b[27;2;32~", mod::shift}, {{"\0", 1}, mod::ctrl},    {"\x1b ", mod::alt},
        {" ", 0},
    };
    for (const auto& c : cases) {
        TermKeys k;
        std::vector<TermEvent> ev;
        const std::string_view bytes = c.bytes;
        k.feed(bytes, ev);
        k.timeout(ev);
        ASSERT_EQ(ev.size(), 1u) << printable(bytes);
        EXPECT_EQ(ev[0].mods, c.mods) << printable(bytes);
        EXPECT_EQ(pc::front::bios_word(ev[0]), 0x3920) << printable(bytes);
    }
}

TEST(TermKeys, KittyModifierKeysPressAndRelease) {
    TermKeys k;
    std::vector<TermEvent> ev;
    k.feed("\x1b[57441;2u\x1b[57448;5u\x1b[57443;3:2u\x1b[57441;1:3u\x1b[57449;1:3u"
           "\x1b[57444;9u",
           ev);
    auto mk = [](TermEvent::Kind kind, ModKey m) {
        TermEvent e;
        e.kind = kind;
        e.modifier = m;
        return e;
    };
    using K = TermEvent::Kind;
    const std::vector<TermEvent> want = {
        mk(K::press, ModKey::left_shift), mk(K::press, ModKey::right_ctrl),
        mk(K::press, ModKey::left_alt), mk(K::release, ModKey::left_shift),
        mk(K::release, ModKey::right_alt), // Super is not a PC key: nothing
    };
    EXPECT_EQ(ev, want);
}

TEST(TermKeys, SequencesSplitAcrossReads) {
    // Every way of cutting the input in two gives the same keys.
    const std::string bytes = "\x1b[1;5C\xe2\x96\x91\x1b[57441;2u" "x\x1bOP\x1b" "c";
    const std::vector<pc::u16> whole = words(bytes);
    ASSERT_EQ(whole.size(), 5u);
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        TermKeys k;
        std::vector<TermEvent> ev;
        k.feed(std::string_view(bytes).substr(0, cut), ev);
        k.feed(std::string_view(bytes).substr(cut), ev);
        EXPECT_FALSE(k.pending()) << cut;
        std::vector<pc::u16> got;
        for (const auto& e : ev)
            if (auto w = pc::front::bios_word(e)) got.push_back(*w);
        EXPECT_EQ(got, whole) << "cut at " << cut;
    }
}

TEST(TermKeys, LoneEscWaitsForTheTimeout) {
    TermKeys k;
    std::vector<TermEvent> ev;
    k.feed("\x1b", ev);
    EXPECT_TRUE(ev.empty());
    EXPECT_TRUE(k.pending());
    k.timeout(ev);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(pc::front::bios_word(ev[0]), 0x011B);
    EXPECT_FALSE(k.pending());
    // An unfinished sequence is dropped at the timeout; what follows is typed.
    ev.clear();
    k.feed("\x1b[1;", ev);
    k.timeout(ev);
    k.feed("x", ev);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(pc::front::bios_word(ev[0]), 0x2D78);
}

TEST(TermKeys, OverlongSequenceIsDroppedToItsEnd) {
    TermKeys k;
    std::vector<TermEvent> ev;
    k.feed("\x1b[" + std::string(100, '1'), ev);
    k.feed(";5Ax", ev);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(pc::front::bios_word(ev[0]), 0x2D78);
}

TEST(ProtocolProbe, AnswersInEitherOrderWithKeysBetween) {
    struct Row {
        std::vector<std::string_view> reads;
        bool done, kitty;
        std::string_view typed;
    } rows[] = {
        {{"\x1b[?62;22c"}, true, false, ""},
        {{"\x1b[?0u\x1b[?62;c"}, true, true, ""},
        {{"a\x1b[?1", "1u\x1b", "[?6", "4;1c", "b"}, true, true, "ab"},
        {{"\x1b[A\x1b\x1b[?64c"}, true, false, "\x1b[A\x1b"},
        {{"\x1b[?0u", "q"}, false, true, "q"},
        {{"\x1b[?62c\x1b[?0u"}, true, false, "\x1b[?0u"}, // after the attributes: typed
    };
    for (const auto& r : rows) {
        ProtocolProbe p;
        for (auto s : r.reads) p.feed(s);
        EXPECT_EQ(p.done(), r.done) << r.reads[0];
        EXPECT_EQ(p.kitty(), r.kitty) << r.reads[0];
        EXPECT_EQ(p.typed(), r.typed) << r.reads[0];
    }
}

// The graphics answers: kitty's to its query image, device attribute 4
// (sixel), the mouse's pixel mode known, the text area's pixels; keys typed
// among them stay keys.
TEST(ProtocolProbe, TellsWhatPicturesTheTerminalCanShow) {
    struct Row {
        std::vector<std::string_view> reads;
        bool kitty_graphics, sixel, pixel_mouse;
        int width, height;
        std::string_view typed;
    } rows[] = {
        {{"\x1b_Gi=31;OK\x1b\\\x1b[4;496;640t\x1b[?1016;2$y\x1b[?0u\x1b[?62;c"}, true, false, true, 640, 496, ""},
        {{"\x1b[?1016;0$y\x1b[?63;1;2;4;6;9c"}, false, true, false, 0, 0, ""},
        {{"\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;4c"}, false, true, false, 0, 0, ""},
        {{"\x1b_Gi=3", "1;OK\x1b", "\\x\x1b[4;4", "80;64", "0t\x1b[?6", "4c"}, true, false, false, 640, 480, "x"},
        {{"\x1b[2;3t\x1b[?14c"}, false, false, false, 0, 0, "\x1b[2;3t"}, // another report, attribute 14
    };
    for (const auto& r : rows) {
        ProtocolProbe p;
        for (auto s : r.reads) p.feed(s);
        const std::string what = printable(r.reads[0]);
        EXPECT_TRUE(p.done()) << what;
        EXPECT_EQ(p.kitty_graphics(), r.kitty_graphics) << what;
        EXPECT_EQ(p.sixel(), r.sixel) << what;
        EXPECT_EQ(p.pixel_mouse(), r.pixel_mouse) << what;
        EXPECT_EQ(p.width(), r.width) << what;
        EXPECT_EQ(p.height(), r.height) << what;
        EXPECT_EQ(p.typed(), r.typed) << what;
    }
}

// SGR mouse reports and the text area's size come as events of their own,
// among keys, and type nothing.
TEST(TermKeys, MouseReportsAndTheAreaAreNoKeys) {
    TermKeys k;
    std::vector<TermEvent> ev;
    k.feed("\x1b[<0;12;5M\x1b[<3", ev);
    k.feed("5;300;200Ma\x1b[<0;12;5m\x1b[<64;1;1M\x1b[4;480;640t\x1b[<;;M", ev);
    ASSERT_EQ(ev.size(), 6u);
    using K = TermEvent::Kind;
    struct Want {
        K kind;
        int x, y, button;
        bool up;
    } want[] = {{K::mouse, 12, 5, 0, false}, {K::mouse, 300, 200, 35, false}, {K::key, 0, 0, 0, false},
                {K::mouse, 12, 5, 0, true},  {K::mouse, 1, 1, 64, false},     {K::area, 640, 480, 0, false}};
    for (std::size_t i = 0; i < ev.size(); ++i) {
        EXPECT_EQ(ev[i].kind, want[i].kind) << i;
        if (want[i].kind == K::key) continue;
        EXPECT_EQ(ev[i].x, want[i].x) << i;
        EXPECT_EQ(ev[i].y, want[i].y) << i;
        EXPECT_EQ(ev[i].button, want[i].button) << i;
        EXPECT_EQ(ev[i].up, want[i].up) << i;
        EXPECT_FALSE(pc::front::bios_word(ev[i])) << i;
    }
}

} // namespace

namespace {

using pc::front::KeyDelivery;
namespace mod = pc::keys::mod;
using pc::keys::Named;

TermEvent key(char c, pc::u8 mods = 0) {
    TermEvent e;
    e.key = {c};
    e.mods = mods;
    return e;
}
TermEvent named_key(Named n, pc::u8 mods = 0) {
    TermEvent e;
    e.key = {0, n};
    e.mods = mods;
    return e;
}
TermEvent modifier(TermEvent::Kind k, ModKey m) {
    TermEvent e;
    e.kind = k;
    e.modifier = m;
    return e;
}

// A keyboard in front of a machine; `ring()` takes what is in the BIOS ring.
struct Delivery : ::testing::Test {
    pc::Machine machine;
    pc::Keyboard& kbd = machine.keyboard();
    std::vector<pc::u16> ring() {
        std::vector<pc::u16> out;
        while (auto w = kbd.take()) out.push_back(*w);
        return out;
    }
    pc::u8 flags() const { return kbd.shift_flags(); }
};

TEST_F(Delivery, PolledChordShowsItsFlagBeforeItsKey) {
    KeyDelivery d(false);
    EXPECT_TRUE(d.deliver(kbd, key('c', mod::alt), true));
    EXPECT_EQ(flags(), 0x08);
    EXPECT_TRUE(ring().empty()); // a poll sees Alt down, no key yet
    EXPECT_TRUE(d.begin(kbd));
    EXPECT_EQ(ring(), std::vector<pc::u16>{0x2E00});
    EXPECT_EQ(flags(), 0x08); // still down while the key is read
    EXPECT_FALSE(d.begin(kbd));
    EXPECT_EQ(flags(), 0x00);
    // A waiting program gets the key with its flag at once.
    EXPECT_TRUE(d.deliver(kbd, key('T', mod::shift), false));
    EXPECT_EQ(ring(), std::vector<pc::u16>{0x1454});
    EXPECT_EQ(flags(), 0x02);
    d.begin(kbd);
    EXPECT_EQ(flags(), 0x00);
    // A chord the BIOS drops delivers nothing.
    EXPECT_FALSE(d.deliver(kbd, key('5', mod::ctrl), true));
}

TEST_F(Delivery, StickyKeysLatchAltAndCtrlForOneKey) {
    KeyDelivery d(false);
    d.deliver(kbd, named_key(Named::f11), true);
    EXPECT_EQ(flags(), 0x08);
    EXPECT_TRUE(ring().empty());
    d.begin(kbd);
    EXPECT_EQ(flags(), 0x08); // held across polls until a key comes
    d.deliver(kbd, key('c'), true);
    EXPECT_EQ(ring(), std::vector<pc::u16>{0x2E00}); // flag already showing: no wait
    d.begin(kbd);
    EXPECT_EQ(flags(), 0x00);
    d.deliver(kbd, named_key(Named::f12), true);
    d.deliver(kbd, named_key(Named::f11), true);
    EXPECT_EQ(flags(), 0x0C);
    d.deliver(kbd, named_key(Named::f11), true); // pressed again: lets go
    EXPECT_EQ(flags(), 0x04);
    d.deliver(kbd, named_key(Named::right), true);
    EXPECT_EQ(ring(), std::vector<pc::u16>{0x7400});
    d.begin(kbd);
    EXPECT_EQ(flags(), 0x00);
}

TEST_F(Delivery, KittyModifierKeysDriveTheShiftFlags) {
    using K = TermEvent::Kind;
    KeyDelivery d(true);
    kbd.set_shift_flags(0x80, true); // Insert state is not ours to touch
    d.deliver(kbd, modifier(K::press, ModKey::right_shift), true);
    EXPECT_EQ(flags(), 0x81);
    d.deliver(kbd, modifier(K::press, ModKey::left_ctrl), true);
    d.deliver(kbd, modifier(K::press, ModKey::right_ctrl), true);
    EXPECT_EQ(flags(), 0x85);
    d.deliver(kbd, key('a', mod::shift | mod::ctrl), true);
    EXPECT_EQ(ring(), std::vector<pc::u16>{0x1E01}); // the flags are down already
    d.deliver(kbd, modifier(K::release, ModKey::left_ctrl), true);
    EXPECT_EQ(flags(), 0x85); // the right Ctrl is still down
    d.deliver(kbd, modifier(K::release, ModKey::right_ctrl), true);
    d.deliver(kbd, modifier(K::release, ModKey::right_shift), true);
    d.begin(kbd);
    EXPECT_EQ(flags(), 0x80);
    d.deliver(kbd, modifier(K::press, ModKey::left_alt), true);
    EXPECT_EQ(flags(), 0x88);
    // With the protocol F11 and F12 are keys like the others; a key takes
    // the modifiers held.
    d.deliver(kbd, named_key(Named::f11), true);
    EXPECT_EQ(ring(), std::vector<pc::u16>{0x8B00});
}

// The lock state the kitty protocol reports with each key becomes the BIOS
// toggle bits; a lock key of its own flips its bit; Ins flips insert.
TEST_F(Delivery, LockStateFromTheProtocolAndTheKeys) {
    KeyDelivery d(true);
    pc::front::TermKeys keys;
    auto feed = [&](std::string_view bytes) {
        std::vector<TermEvent> ev;
        keys.feed(bytes, ev);
        for (const auto& e : ev) d.deliver(kbd, e, false);
        ring();
        return flags() & 0xF0;
    };
    EXPECT_EQ(feed("\x1b[97;65u"), 0x40);  // 'a' with Caps Lock on
    EXPECT_EQ(feed("\x1b[97;129u"), 0x20); // Num Lock on, Caps off
    EXPECT_EQ(feed("\x1b[97u"), 0x20);     // no modifier field: nothing known
    EXPECT_EQ(feed("\x1b[97;1u"), 0x00);
    EXPECT_EQ(feed("\x1b[57359u"), 0x10);  // Scroll Lock pressed
    EXPECT_EQ(feed("\x1b[57358u"), 0x50);  // Caps Lock, no state with it
    EXPECT_EQ(feed("\x1b[2~"), 0xD0);      // Ins
    EXPECT_EQ(feed("\x1b[2~"), 0x50);
}

} // namespace
