// Key input: BIOS words and shift states to the library's key codes, mouse
// buttons and title-box clicks, the composed input typed key by key (every
// KS C 5601 syllable on both keyboards), Backspace inside a composition,
// the step read, and the composition and input cursor in video memory.
#include "hangul_pixels.h"
#include "libs/hangul/font.h"
#include "libs/hangul/image.h"
#include "libs/hangul/key.h"
#include "libs/hangul/ks.h"
#include "pc/dev/keys.h"
#include "pc/facts/bda.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>

namespace {

using namespace hangul;
using rt::Item;
using rt::Param;
namespace sh = pc::bda::shift;
constexpr u8 S = sh::left_shift, A = sh::alt, C = sh::ctrl, CAPS = sh::caps_lock,
             NUM = sh::num_lock;
constexpr u8 all_flags = 0xFF;

// A person at the keyboard: each time the program asks for input with the
// ring empty, the next stroke arrives (a key with the shift state held
// while it is read, or a mouse report); when none is left the run stops.
struct Typist final : pc::Frontend {
    struct Stroke {
        std::optional<u16> word;
        u8 flags = 0;
        int mx = 0, my = 0;
        u8 buttons = 0;
    };
    std::deque<Stroke> strokes;
    std::function<void()> on_ask;
    int asks = 0;

    void input(pc::Machine& m, Wait) override {
        if (on_ask) on_ask();
        ++asks;
        if (strokes.empty()) throw pc::stop_run{};
        const Stroke s = strokes.front();
        strokes.pop_front();
        if (!s.word) {
            m.mouse().report(s.mx, s.my, s.buttons);
            return;
        }
        m.keyboard().set_shift_flags(all_flags, false);
        m.keyboard().set_shift_flags(s.flags, true);
        m.keyboard().store(*s.word);
    }
    void key(u16 word, u8 flags = 0) { strokes.push_back({word, flags}); }
    void mouse(int x, int y, u8 buttons) { strokes.push_back({std::nullopt, 0, x, y, buttons}); }
};

// The BIOS word of a main-block key typed plain or with Shift.
u16 word_of(char plain, bool shift = false) {
    return *pc::keys::bios_word({plain}, shift ? pc::keys::mod::shift : 0);
}
constexpr u16 enter = 0x1C0D, backspace_key = 0x0E08;

struct KeyBase {
    testlib::Library l;
    Typist t;
    explicit KeyBase(pc::Adapter a = pc::Adapter::vga) : l(a) {
        l.m.attach(&t);
        l.start();
        l.call("H_ININIT");
        l.call("H_INITCODE");
    }
    ~KeyBase() { l.m.attach(nullptr); }
    void mode(int kbd) {
        if (kbd == 0) {
            l.call("H_HANOFF");
            return;
        }
        l.call("H_HANON");
        l.call("H_KBD2SET", {Param{Item(kbd == 2)}});
    }
    // _H_GETKEY: the key code and the two bytes.
    struct Got {
        int key, b1, b2;
    };
    Got getkey() {
        Item b1, b2;
        const Item r = l.r.call("_H_GETKEY", {Param::by_ref(b1), Param::by_ref(b2)}).value;
        return {int(*r.num()), int(*b1.num()), int(*b2.num())};
    }
};

struct Key : ::testing::Test, KeyBase {};

constexpr int jamo(int n) {
    return i16(0x8000 + n);
}

TEST_F(Key, BiosWordsAndShiftStatesBecomeKeyCodes) {
    struct Case {
        int kbd; // 0 Hangul mode off, else the keyboard type
        u16 word;
        u8 flags;
        int code;
    };
    const Case cases[] = {
        // Extended keys and Ctrl-Break, in every mode.
        {0, 0x3B00, 0, 315},
        {2, 0x4800, 0, 328},
        {3, 0x5300, 0, 339},
        {0, 0x2D00, A, 256 + 0x2D}, // Alt-X
        {0, 0x0000, C, 256},
        {0, 0x1C0D, 0, 13},
        {0, 0x011B, 0, 27},
        // Space chords: Shift first, then Alt, then Ctrl.
        {0, 0x3920, 0, 32},
        {0, 0x3920, S, 500},
        {2, 0x3920, sh::right_shift, 500},
        {3, 0x3920, A, 510},
        {0, 0x3920, C, 520},
        {0, 0x3920, S | A, 500},
        {0, 0x3920, A | C, 510},
        // 2-set: letters in upper case, Shift picks the column, Caps Lock none.
        {2, 0x1372, 0, jamo(2)},
        {2, 0x1352, CAPS, jamo(2)},
        {2, 0x1352, S, jamo(3)},
        {2, 0x1372, S | CAPS, jamo(3)},
        {2, 0x1970, 0, jamo(110)},
        {2, 0x1950, S, jamo(112)},
        {2, 0x2E63, 0, jamo(16)},
        {2, 0x0231, 0, '1'},
        {2, 0x0340, S, '@'},
        {2, 0x332C, 0, ','},
        {0, 0x1372, 0, 'r'},
        // 3-set: by scan code; keypad keys and keys past the tables keep
        // their own characters, and so does a keypad-typed character with
        // Shift down.
        {3, 0x1454, S, 0x3B},
        {3, 0x0340, S, 0x40},
        {3, 0x1474, 0, jamo(107)},
        {3, 0x0231, 0, jamo(229)},
        {3, 0x1071, S | CAPS, jamo(228)},
        {3, 0x4C35, NUM, '5'},
        {3, 0x4E2B, 0, '+'},
        {3, 0x332C, 0, ','},
        {3, 0x0C2D, 0, '-'},
        {3, 0x0C5F, S, '_'},
        {3, 0x565C, 0, '\\'},
        {3, 0x567C, S, '|'},
        {3, 0x00E9, S, 0xE9},
        {3, 0x00E9, 0, 0xE9},
        {0, 0x1474, 0, 't'},
    };
    for (const Case& c : cases) {
        mode(c.kbd);
        t.key(c.word, c.flags);
        EXPECT_EQ(hin_get_key(l.h, false), c.code)
            << "mode " << c.kbd << " word " << std::hex << c.word << " flags " << int(c.flags);
    }
}

TEST_F(Key, PollingReadsReportNoKeyAndMouseButtons) {
    l.call("M_INIT");
    int idles = 0;
    static int* counter;
    counter = &idles;
    hin_set_idle(l.h, [](hlib&) { ++*counter; });
    t.mouse(10, 10, 0);
    EXPECT_EQ(hin_get_key(l.h, true), keycode::none);
    EXPECT_EQ(idles, 1);
    const std::pair<u8, int> buttons[] = {
        {pc::Mouse::left, 400}, {pc::Mouse::right, 401}, {pc::Mouse::left | pc::Mouse::right, 400}};
    for (auto [b, code] : buttons) {
        t.mouse(10, 10, b);
        EXPECT_EQ(hin_get_key(l.h, true), code);
    }
    hin_mouse_keys_off(l.h);
    t.mouse(10, 10, pc::Mouse::left);
    EXPECT_EQ(hin_get_key(l.h, true), keycode::none);
    hin_mouse_keys_on(l.h);
    hin_reset_idle(l.h);
    t.mouse(10, 10, pc::Mouse::left);
    EXPECT_EQ(hin_get_key(l.h, true), 400);
    EXPECT_EQ(idles, 5);
}

// The buttons are read after a look at the keyboard, at which the driver
// reports: a button let go answers no more, so a caller that loops while a
// button is held sees the release; a key typed while a button is held is
// read first (the driver reports nothing while a key waits in the ring).
TEST_F(Key, ButtonsAreReadAfterALookAtTheKeyboard) {
    l.call("M_INIT");
    l.m.mouse().report(10, 10, pc::Mouse::left);
    l.m.pump();
    t.mouse(10, 10, 0); // let go before the read
    EXPECT_EQ(hin_get_key(l.h, true), keycode::none);
    t.mouse(10, 10, pc::Mouse::left);
    EXPECT_EQ(hin_get_key(l.h, true), 400);
    t.key(enter); // typed with the button still down
    EXPECT_EQ(hin_get_key(l.h, true), 13);
    EXPECT_EQ(*l.call("M_LEFT")->flag(), true);
    t.mouse(10, 10, 0);
    EXPECT_EQ(hin_get_key(l.h, true), keycode::none);
    EXPECT_TRUE(t.strokes.empty());

    // The step read: a key typed with the button held is the one read.
    t.mouse(10, 10, pc::Mouse::left);
    Item p1(0), p2(0), p3(0);
    auto step = [&](int given) {
        p1 = Item(given);
        return *l.r.call("H_KEYSTEP", {Param::by_ref(p1), Param::by_ref(p2), Param::by_ref(p3)})
                    .value.num();
    };
    EXPECT_EQ(step(0), 1); // the held button
    l.m.keyboard().store(word_of('a'));
    EXPECT_EQ(step('a'), 1);
    EXPECT_EQ(*p1.num(), 'a');
    EXPECT_TRUE(l.m.keyboard().empty());
}

TEST_F(Key, TitleBoxClicksInsideTheBoxesOnly) {
    l.call("M_INIT");
    const i16 x1 = 100, y1 = 100, x2 = 300, y2 = 200;
    struct Case {
        int x, y, code;
    };
    const Case cases[] = {
        {109, 109, 403}, {123, 127, 403}, {108, 110, 400}, {124, 110, 400},
        {110, 108, 400}, {110, 128, 400}, {277, 109, 404}, {291, 127, 404},
        {276, 110, 400}, {292, 110, 400}, {200, 110, 400},
    };
    // The driver reports the cursor's origin; the library adds the hot spot.
    const int hx = l.h.mouse.hot_x, hy = l.h.mouse.hot_y;
    for (const Case& c : cases) {
        l.m.mouse().report(c.x - hx, c.y - hy, pc::Mouse::left);
        l.m.pump();
        t.mouse(c.x - hx, c.y - hy, pc::Mouse::left); // still down at the read's look
        t.mouse(c.x - hx, c.y - hy, 0);               // released at the next
        EXPECT_EQ(hin_key_or_box(l.h, x1, y1, x2, y2), c.code) << c.x << "," << c.y;
        l.m.mouse().report(c.x - hx, c.y - hy, 0);
        l.m.pump();
        t.strokes.clear();
    }
    EXPECT_TRUE(*l.call("M_CURSOR")->flag());
    t.key(0x1C0D);
    EXPECT_EQ(hin_key_or_box(l.h, x1, y1, x2, y2), 13);
}

TEST_F(Key, PutKeyAndShift) {
    l.call("H_PUTKEY", {Param{Item(65)}, Param{Item(0x1E)}});
    EXPECT_EQ(l.m.keyboard().peek(), 0x1E41);
    l.m.keyboard().set_shift_flags(sh::right_shift, true);
    EXPECT_TRUE(*l.call("H_SHIFT")->flag());
    l.m.keyboard().set_shift_flags(all_flags, false);
    l.m.keyboard().set_shift_flags(C | A, true);
    EXPECT_FALSE(*l.call("H_SHIFT")->flag());
}

// The keys that type a syllable, from its Johab fields.
struct Keys {
    std::vector<std::pair<u16, u8>> strokes;
    void add(u16 w, bool shift) { strokes.push_back({w, shift ? S : 0}); }
};

// The compound vowels and finals as their parts (the automaton's tables).
const int vowel_parts[][3] = {{14, 13, 3},  {15, 13, 4},  {18, 13, 29}, {21, 20, 7},
                              {22, 20, 10}, {23, 20, 29}, {28, 27, 29}};
const int final_parts[][3] = {{4, 2, 21},  {6, 5, 24},  {7, 5, 29},  {10, 9, 2},
                              {11, 9, 17}, {12, 9, 19}, {13, 9, 21}, {14, 9, 27},
                              {15, 9, 28}, {16, 9, 29}, {20, 19, 21}};
const int pairs[][2] = {{2, 2},   {3, 3},   {4, 5},   {5, 8},   {7, 9},   {8, 17},
                        {9, 19},  {11, 21}, {12, 22}, {13, 23}, {14, 24}, {16, 25},
                        {17, 26}, {18, 27}, {19, 28}, {20, 29}};

int initial_of_final(int f) {
    for (auto& p : pairs)
        if (p[1] == f) return p[0];
    return 0;
}

// 2-set: the letter key for a jamo key number.
bool key2(Keys& k, int n) {
    for (int L = 0; L < 26; ++L)
        for (int col = 0; col < 2; ++col)
            if (kbd2_letters[L][col] == n) {
                k.add(word_of(char('a' + L), col == 1), col == 1);
                return true;
            }
    return false;
}

// 3-set: the key whose table word is 8000h + n.
bool key3(Keys& k, int n) {
    for (int shift = 0; shift < 2; ++shift)
        for (int s = 0; s < kbd3_scans; ++s)
            if ((shift ? kbd3_shift : kbd3_plain)[s] == 0x8000 + n) {
                const char* plain = "abcdefghijklmnopqrstuvwxyz0123456789;',./";
                for (const char* p = plain; *p; ++p)
                    if (pc::keys::scan_of(*p) == s) {
                        k.add(word_of(*p, shift), shift);
                        return true;
                    }
            }
    return false;
}

Keys keys_for(u16 code, int kbd) {
    Keys k;
    const int i = code >> 10 & 31, m = code >> 5 & 31, f = code & 31;
    auto key = [&](int n) {
        const bool ok = kbd == 2 ? key2(k, n) : key3(k, n);
        EXPECT_TRUE(ok) << "no key for " << n;
    };
    if (kbd == 2 || key3(k, i)) {
        if (kbd == 2) key(i);
    } else {
        key(i - 1); // a double initial as its single twice
        key(i - 1);
    }
    bool single = kbd == 2 ? key2(k, 100 + m) : key3(k, 100 + m);
    if (!single)
        for (auto& v : vowel_parts)
            if (v[0] == m) {
                key(100 + v[1]);
                key(100 + v[2]);
            }
    if (f > 1) {
        single =
            kbd == 2 ? (initial_of_final(f) && key2(k, initial_of_final(f))) : key3(k, 200 + f);
        if (!single)
            for (auto& p : final_parts)
                if (p[0] == f) {
                    if (kbd == 2) {
                        key(initial_of_final(p[1]));
                        key(initial_of_final(p[2]));
                    } else {
                        key(200 + p[1]);
                        key(200 + p[2]);
                    }
                }
    }
    return k;
}

struct RoundTrip : ::testing::TestWithParam<int>, KeyBase {};

TEST_P(RoundTrip, EveryKsSyllableTypedComesBackAsItsJohabCode) {
    mode(GetParam());
    int wrong = 0;
    for (u16 code : f_syllable_table) {
        const Keys k = keys_for(code, GetParam());
        for (auto [w, flags] : k.strokes)
            t.key(w, flags);
        t.key(enter);
        const Got g = getkey();
        if (g.key != 13 || g.b1 != code >> 8 || g.b2 != (code & 0xFF)) {
            if (++wrong < 5)
                ADD_FAILURE() << std::hex << "syllable " << code << ": key " << g.key << " bytes "
                              << g.b1 << " " << g.b2;
        }
        ASSERT_TRUE(t.strokes.empty());
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Keyboards, RoundTrip, ::testing::Values(2, 3));

TEST_F(Key, GetKeyHandsOverEachSyllableAsItCompletes) {
    mode(2);
    for (char c : std::string("gksk"))
        t.key(word_of(c));
    Got g = getkey();
    EXPECT_EQ(g.key, jamo(103));
    EXPECT_EQ(g.b1 << 8 | g.b2, 0xD061); // 하
    EXPECT_EQ(t.strokes.size(), 0u);
    t.key(enter);
    g = getkey();
    EXPECT_EQ(g.key, 13);
    EXPECT_EQ(g.b1 << 8 | g.b2, 0x9061); // 나
    // In the KS code mode the syllable comes in KS C 5601, and the mode
    // stays on.
    l.h.st.ks_mode = 1;
    for (char c : std::string("gk"))
        t.key(word_of(c));
    t.key(enter);
    g = getkey();
    EXPECT_EQ(g.b1 << 8 | g.b2, f_johab_to_ks(0xD061));
    EXPECT_EQ(l.h.st.ks_mode, 1);
    l.h.st.ks_mode = 0;
    // Nothing composed: the key alone.
    t.key(0x3B00);
    g = getkey();
    EXPECT_EQ(g.key, 315);
    EXPECT_EQ(g.b1 | g.b2, 0);
}

TEST_F(Key, ReadsGiveBackTheMemoryTheyTake) {
    mode(2);
    t.key(word_of('r'));
    t.key(enter);
    getkey(); // the renderer's own buffers stay from the first text
    const auto held = l.r.fixed().held();
    for (char c : std::string("gksk"))
        t.key(word_of(c));
    t.key(backspace_key);
    t.key(0x3B00);
    getkey();
    getkey();
    l.h.st.ks_mode = 1;
    t.key(word_of('r'));
    t.key(enter);
    getkey();
    EXPECT_EQ(l.r.fixed().held(), held);
}

TEST_F(Key, BackspaceInsideACompositionTakesJamoAway) {
    mode(2);
    // 닭, then Backspace twice: 다 handed over by Enter.
    for (char c : std::string("ekfr"))
        t.key(word_of(c));
    t.key(backspace_key);
    t.key(backspace_key);
    t.key(enter);
    Got g = getkey();
    EXPECT_EQ(g.key, 13);
    EXPECT_EQ(g.b1 << 8 | g.b2, 0x9461);
    // One jamo and Backspace: the call keeps waiting; the next Backspace is
    // the caller's.
    t.key(word_of('g'));
    t.key(backspace_key);
    t.key(backspace_key);
    g = getkey();
    EXPECT_EQ(g.key, 8);
    EXPECT_EQ(g.b1 | g.b2, 0);
    EXPECT_TRUE(t.strokes.empty());
}

// A library fresh from load (no tables, zero fields), or with only a
// keyboard chosen (which installs its step and compound finals but no pair
// tables): the composed input puts in what is missing.
TEST_F(Key, CompositionBeforeAnyStartIsTheEmptySyllable) {
    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "H_KBD2SET first" : "nothing first");
        testlib::Library fresh;
        Typist typist;
        fresh.m.attach(&typist);
        fresh.start();
        fresh.call("H_HANON");
        if (choose) fresh.call("H_KBD2SET", {Param{Item(true)}});
        for (char c : {'r', 'k'})
            typist.key(word_of(c));
        typist.key(enter);
        Item b1, b2;
        Item r = fresh.r.call("_H_GETKEY", {Param::by_ref(b1), Param::by_ref(b2)}).value;
        EXPECT_EQ(*r.num(), 13);
        EXPECT_EQ(int(*b1.num()) << 8 | int(*b2.num()), 0x8861); // 가
        // ㅎ ㅏ ㄴ ㅏ: the ㄴ waits as a final, the last ㅏ completes 하.
        for (char c : {'g', 'k', 's', 'k'})
            typist.key(word_of(c));
        r = fresh.r.call("_H_GETKEY", {Param::by_ref(b1), Param::by_ref(b2)}).value;
        EXPECT_EQ(*r.num(), jamo(103));
        EXPECT_EQ(int(*b1.num()) << 8 | int(*b2.num()), 0xD061);
        fresh.m.attach(nullptr);
    }
}

TEST_F(Key, MouseButtonEndsTheReadAndHandsOverTheComposition) {
    l.call("M_INIT");
    mode(2);
    t.key(word_of('r'));
    t.key(word_of('k'));
    t.mouse(50, 50, pc::Mouse::left);
    const Got g = getkey();
    EXPECT_EQ(g.key, 400);
    EXPECT_EQ(g.b1 << 8 | g.b2, 0x8861);
}

struct Step {
    int status, p1, p2, p3;
};

struct KeyStep : Key {
    Step step(int given) {
        Item p1(given), p2(0), p3(0);
        const Item r =
            l.r.call("H_KEYSTEP", {Param::by_ref(p1), Param::by_ref(p2), Param::by_ref(p3)}).value;
        return {int(*r.num()), int(*p1.num()), int(*p2.num()), int(*p3.num())};
    }
    // Puts one key in the ring for the step to read.
    void ring(u16 w, u8 flags = 0) {
        l.m.keyboard().set_shift_flags(all_flags, false);
        l.m.keyboard().set_shift_flags(flags, true);
        l.m.keyboard().store(w);
    }
};

TEST_F(KeyStep, StepsReportEachStageOfTheComposition) {
    l.call("H_HANOFF");
    ring(0x1E61);
    Step s = step('a');
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.p1, 'a');
    mode(2);
    ring(word_of('g'));
    s = step(0);
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.p1 | s.p2 | s.p3, 0);
    ring(word_of('k'));
    EXPECT_EQ(step(0).status, 2);
    ring(word_of('s'));
    EXPECT_EQ(step(0).status, 2);
    ring(word_of('k')); // 하 completes, 나 stays open
    s = step(0);
    EXPECT_EQ(s.status, 3);
    EXPECT_EQ(s.p1 << 8 | s.p2, 0xD061);
    EXPECT_EQ(s.p3, 0);
    ring(0x3920, S); // Shift+Space ends 나
    s = step(32);
    EXPECT_EQ(s.status, 4);
    EXPECT_EQ(s.p1 << 8 | s.p2, 0x9061);
    EXPECT_EQ(s.p3, 500);
    ring(0x0E08); // nothing composed: a plain Backspace, parameter 1 kept
    s = step(77);
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.p1, 77);
    EXPECT_EQ(s.p2 | s.p3, 0);
}

TEST_F(KeyStep, NoKeyWaitingReadsNothing) {
    mode(2);
    ring(word_of('g'));
    EXPECT_EQ(step(0).status, 2);
    t.mouse(0, 0, 0); // the look at the ring finds nothing
    const Step s = step(99);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.p1, 99);
    // The open ㅎ is still there for the next key.
    ring(enter);
    const Step e = step(13);
    EXPECT_EQ(e.status, 4);
    EXPECT_EQ(e.p1 << 8 | e.p2, 0xD041);
    EXPECT_EQ(e.p3, 13);
}

TEST_F(Key, CompositionColoursAndAttribute) {
    l.call("H_INCOLOR", {Param{Item(14)}, Param{Item(0x101)}});
    Item fg, bg;
    l.r.call("H_GETINCOL", {Param::by_ref(fg), Param::by_ref(bg)});
    EXPECT_EQ(*fg.num(), 14);
    EXPECT_EQ(*bg.num(), 1);
    EXPECT_EQ(*l.call("H_INATTR")->num(), 1);
    EXPECT_EQ(*l.call("H_INATTR", {Param{Item(2)}})->num(), 1);
    EXPECT_EQ(*l.call("H_INATTR")->num(), 2);
}

// The composition and the input cursor as the screen shows them.
struct Display : ::testing::TestWithParam<pc::Adapter>, KeyBase {
    testlib::Screen screen{l};
    Display() : KeyBase(GetParam()) {
        l.call("F_HANGODIK");
        l.call("F_ENGBIG");
    }
    bool vga() { return GetParam() == pc::Adapter::vga; }
};

TEST_P(Display, CompositionAndCursorShowAtTheTextPosition) {
    const int x = 160, y = 64;
    const int fg = vga() ? 14 : 15, bg = vga() ? 1 : 0;
    l.call("H_INCOLOR", {Param{Item(fg)}, Param{Item(bg)}});
    mode(2);
    l.h.text.text_x = x;
    l.h.text.text_y = y;
    const int under = screen.pixel(x, y); // the cleared screen
    int cursor_cells = 0;
    t.on_ask = [&] {
        if (t.asks != 0) return;
        // At the first look for a key the cell is XORed with 15.
        for (int yy = y; yy < y + 16; ++yy)
            for (int xx = x; xx < x + 8; ++xx)
                cursor_cells += screen.pixel(xx, yy) == (under ^ 15);
        EXPECT_EQ(screen.pixel(x + 8, y), under);
    };
    t.key(word_of('g'));
    EXPECT_THROW(getkey(), pc::stop_run);
    EXPECT_EQ(cursor_cells, 8 * 16);
    // ㅎ in the composition colours, the cursor gone.
    const far_ptr<u8> glyph = l.r.rt_mem_alloc(32);
    f_compose(l.h, 0xD041, glyph);
    int on = 0;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            const bool set = glyph[r * 2 + c / 8] >> (7 - c % 8) & 1;
            on += set;
            ASSERT_EQ(screen.pixel(x + c, y + r), set ? fg : bg) << c << "," << r;
        }
    EXPECT_GT(on, 10);
    EXPECT_EQ(l.h.text.text_x, x + 16); // the renderer moved it; the next call starts anew
}

TEST_P(Display, CursorSitsOnTheLastRowOfATallCell) {
    mode(2);
    const int x = 40, y = 100;
    for (int height : {1, 2, 3}) {
        l.call("H_SETSIZE", {Param{Item(1)}, Param{Item(height)}});
        l.call("SCROLL");
        l.h.text.text_x = x;
        l.h.text.text_y = y;
        int top = -1;
        t.on_ask = [&] {
            if (top >= 0) return;
            for (int yy = y; yy < y + 64 && top < 0; ++yy)
                if (screen.pixel(x, yy) != 15) top = yy;
        };
        t.key(0x1C0D);
        EXPECT_EQ(getkey().key, 13);
        EXPECT_EQ(top, y + 16 * (height - 1)) << height;
        // Nothing of the cursor stays.
        for (int yy = y; yy < y + 64; ++yy)
            ASSERT_EQ(screen.pixel(x, yy), 15);
    }
}

TEST_P(Display, CompositionAttributeAppliesAndIsPutBack) {
    mode(2);
    l.call("H_INATTR", {Param{Item(2)}}); // REVERSE
    const int x = 160, y = 64;
    l.h.text.text_x = x;
    l.h.text.text_y = y;
    t.key(word_of('g'));
    EXPECT_THROW(getkey(), pc::stop_run);
    const far_ptr<u8> glyph = l.r.rt_mem_alloc(32);
    f_compose(l.h, 0xD041, glyph);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            const bool set = glyph[r * 2 + c / 8] >> (7 - c % 8) & 1;
            ASSERT_EQ(screen.pixel(x + c, y + r), set ? 0 : 15) << c << "," << r;
        }
    EXPECT_EQ(l.h.fx.attr_narrow, 1);
    EXPECT_EQ(l.h.fx.attr_wide, 1);
    EXPECT_EQ(l.h.text_fg, 0);
    EXPECT_EQ(l.h.text_bg, 15);
}

TEST_P(Display, EndedCompositionLeavesTwoBlankCells) {
    mode(2);
    const int x = 80, y = 32;
    l.h.text.text_x = x;
    l.h.text.text_y = y;
    t.key(word_of('r'));
    t.key(0x3B00);
    const Got g = getkey();
    EXPECT_EQ(g.key, 315);
    EXPECT_EQ(g.b1 << 8 | g.b2, 0x8841);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            ASSERT_EQ(screen.pixel(x + c, y + r), 0);
    EXPECT_EQ(l.h.text.text_x, x);
    EXPECT_EQ(l.h.text.text_y, y);
}

TEST_P(Display, TitleBoxShowsPressedWhileTheButtonIsHeld) {
    l.call("M_INIT");
    l.call("M_OFF");
    l.call("H_MARKINIT");
    const i16 x1 = 200, y1 = 150, x2 = 400, y2 = 300;
    auto area = [&](int x, int y) {
        std::vector<int> px;
        for (int r = 0; r < 21; ++r)
            for (int c = 0; c < 17; ++c)
                px.push_back(screen.pixel(x + c, y + r));
        return px;
    };
    for (int box : {1, 2}) {
        const int bx = box == 1 ? x1 + 8 : x2 - 24, by = y1 + 8;
        box == 1 ? h_draw_mark2(l.h, i16(bx), i16(by)) : h_draw_mark4(l.h, i16(bx), i16(by));
        const auto pressed = area(bx, by);
        box == 1 ? h_draw_mark1(l.h, i16(bx), i16(by)) : h_draw_mark3(l.h, i16(bx), i16(by));
        const auto rest = area(bx, by);
        ASSERT_NE(pressed, rest);
        const int hx = l.h.mouse.hot_x, hy = l.h.mouse.hot_y;
        l.m.mouse().report(bx + 4 - hx, by + 4 - hy, pc::Mouse::left);
        l.m.pump();
        std::vector<int> held;
        t.on_ask = [&] {
            if (held.empty()) held = area(bx, by);
        };
        t.mouse(bx + 4 - hx, by + 4 - hy, 0);
        EXPECT_EQ(hin_key_or_box(l.h, x1, y1, x2, y2), box == 1 ? 403 : 404);
        EXPECT_EQ(held, pressed);
        EXPECT_EQ(area(bx, by), rest);
        EXPECT_FALSE(*l.call("M_CURSOR")->flag());
        t.on_ask = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(Adapters, Display,
                         ::testing::Values(pc::Adapter::vga, pc::Adapter::hercules));

} // namespace
