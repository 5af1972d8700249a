// The Hangul input automaton: key sequences of both keyboards to the
// syllables they complete and the one left under composition, Backspace
// steps, and the mode and keyboard functions called by name.
#include "hangul_fixture.h"
#include "libs/hangul/hin.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace hangul;
using rt::Item;
using rt::Param;

constexpr u16 syl(int i, int m, int f) { return u16(0x8000 | i << 10 | m << 5 | f); }

// Initial codes (the 2-set consonant keys and the 3-set initial keys).
enum : u16 { G = 2, GG = 3, N = 4, D = 5, DD = 6, R = 7, M = 8, B = 9, S = 11, SS = 12, NG = 13, J = 14 };
// Medial keys and final keys.
constexpr u16 v(int medial) { return u16(100 + medial); }
constexpr u16 f(int final) { return u16(200 + final); }
enum : u16 { A = 3, EO = 7, O = 13, I = 29 };

struct Hin : ::testing::Test {
    testlib::Library l;
    Hin() {
        l.call("H_ININIT");
        hin_reset(l.h);
    }
    // Feeds the keys; the completed syllables, in order.
    std::vector<u16> type(std::vector<u16> keys) {
        std::vector<u16> done;
        for (u16 k : keys) {
            const u16 c = hin_feed(l.h, k);
            EXPECT_EQ(k, hin_code(l.h));
            if (c) done.push_back(c);
        }
        return done;
    }
};

struct Seq {
    int layout;
    std::vector<u16> keys;
    std::vector<u16> done;
    u16 composing;
};

TEST_F(Hin, KeySequencesComposeSyllables) {
    const Seq cases[] = {
        // 2-set: a final moves on to the next syllable when a vowel follows.
        {2, {G, v(A), N, v(A)}, {0x8861}, 0x9061},
        {2, {D, v(A), R, G}, {}, 0x946A},
        {2, {D, v(A), R, G, v(I)}, {0x9469}, 0x8BA1},
        {2, {G, v(A), B, S, v(A)}, {syl(G, A, 19)}, syl(S, A, 1)},
        {2, {NG, v(I), SS, v(EO)}, {syl(NG, I, 1)}, syl(SS, EO, 1)},
        {2, {G, v(A), N, G}, {syl(G, A, 5)}, syl(G, 2, 1)},
        // Double initials and compound vowels.
        {2, {G, G}, {}, 0x8C41},
        {2, {B, B, v(A)}, {}, 0xA861},
        {2, {G, G, G}, {0x8C41}, 0x8841},
        {2, {N, N}, {syl(N, 2, 1)}, syl(N, 2, 1)},
        {2, {v(O), v(A)}, {}, 0x85C1},
        {2, {v(A), v(EO)}, {syl(1, A, 1)}, syl(1, EO, 1)},
        {2, {v(A), N}, {}, syl(1, A, 5)},
        // ㄸ has no final form.
        {2, {D, v(A), DD}, {syl(D, A, 1)}, syl(DD, 2, 1)},
        // 3-set: separate keys for the three parts.
        {3, {D, v(A), f(9), f(2)}, {}, 0x946A},
        {3, {f(9), f(27)}, {}, syl(1, 2, 14)},
        {3, {f(9), f(19)}, {}, syl(1, 2, 12)},
        {3, {f(9), f(21)}, {}, syl(1, 2, 13)},
        {3, {G, f(5)}, {0x8841}, syl(1, 2, 5)},
        {3, {G, G, v(A)}, {}, syl(GG, A, 1)},
        {3, {G, v(A), N}, {0x8861}, syl(N, 2, 1)},
        {3, {G, v(A), f(5), v(A)}, {syl(G, A, 5)}, syl(1, A, 1)},
        {3, {G, v(O), v(I), f(2)}, {}, syl(G, 18, 2)},
        {3, {f(5), f(2)}, {syl(1, 2, 5)}, syl(1, 2, 2)},
        {3, {G, 100, 200, v(A)}, {}, 0x8861},
    };
    for (const Seq& c : cases) {
        hin_set_layout(l.h, u16(c.layout));
        hin_reset(l.h);
        EXPECT_EQ(type(c.keys), c.done) << c.layout << "-set, case " << (&c - cases);
        EXPECT_EQ(hin_code(l.h), c.composing) << c.layout << "-set, case " << (&c - cases);
    }
}

TEST_F(Hin, BackspaceTakesOneJamoAtATime) {
    type({D, v(A), R, G});
    const u16 steps[][2] = {{0, 0x9469}, {0, 0x9461}, {0, 0x9441}, {339, 0x8441}, {8, 0x8441}};
    for (const auto& s : steps) {
        EXPECT_EQ(hin_backspace(l.h), s[0]);
        EXPECT_EQ(hin_code(l.h), s[1]);
    }
    hin_reset(l.h);
    type({G, v(O), v(A)});
    EXPECT_EQ(hin_backspace(l.h), 0);
    EXPECT_EQ(hin_code(l.h), syl(G, O, 1));
    hin_reset(l.h);
    type({G, G});
    EXPECT_EQ(hin_backspace(l.h), 339); // a double initial goes whole
    EXPECT_TRUE(hin_is_empty(l.h));
    // A 3-set compound final typed as one key splits too.
    hin_set_layout(l.h, 3);
    type({G, v(A), f(7)});
    EXPECT_EQ(hin_backspace(l.h), 0);
    EXPECT_EQ(hin_code(l.h), syl(G, A, 5));
}

TEST_F(Hin, TableLookUps) {
    EXPECT_EQ(hin_init_to_final(l.h, DD), 0);
    EXPECT_EQ(hin_init_to_final(l.h, SS), 22);
    EXPECT_EQ(hin_final_to_init(l.h, 29), 20);
    EXPECT_EQ(hin_final_to_init(l.h, 4), 0);
    l.h.st.final_code = 20; // ㅄ keeps ㅂ and gives up ㅅ as an initial
    EXPECT_EQ(hin_split_final(l.h), S);
    EXPECT_EQ(l.h.st.final_code, 19);
    EXPECT_EQ(hin_split_final(l.h), 0);
}

TEST(HinLoad, KeysBeforeAnyResetCompleteNothing) {
    testlib::Library l;
    u16 k = G;
    EXPECT_EQ(hin_feed(l.h, k), 0); // no step installed yet
    l.call("H_ININIT");
    l.h.st.initial_code = l.h.st.medial_code = l.h.st.final_code = 0; // as loaded
    EXPECT_EQ(hin_backspace(l.h), 8); // nothing typed: an ordinary Backspace
    l.h.st.initial_code = l.h.st.medial_code = l.h.st.final_code = 0;
    k = G;
    EXPECT_EQ(hin_feed(l.h, k), 0);
    EXPECT_EQ(k, 0x8841);
}

TEST(HinCalls, ModeAndKeyboardByName) {
    testlib::Library l;
    auto flag = [&](const char* name, std::vector<Param> p = {}) { return *l.call(name, std::move(p))->flag(); };
    EXPECT_FALSE(flag("H_HANMODE"));
    EXPECT_EQ(hin_input_mode(l.h), 0);
    EXPECT_FALSE(flag("H_HANMODE", {Param{Item(true)}}));
    EXPECT_EQ(hin_input_mode(l.h), 2);
    EXPECT_TRUE(flag("H_HANMODE", {Param{Item(1)}})); // not .T.: off
    EXPECT_EQ(hin_input_mode(l.h), 0);
    EXPECT_TRUE(flag("H_HANON"));
    EXPECT_TRUE(flag("H_HANMODE"));
    EXPECT_TRUE(flag("H_HANOFF"));
    EXPECT_FALSE(flag("H_HANMODE"));

    EXPECT_TRUE(flag("H_KBD2SET"));
    EXPECT_EQ(l.h.st.key_step_hook, &hin_step_2set);
    EXPECT_TRUE(flag("H_KBD2SET", {Param{Item(false)}}));
    EXPECT_EQ(hin_layout(l.h), 3);
    EXPECT_EQ(l.h.st.key_step_hook, &hin_step_3set);
    EXPECT_FALSE(flag("H_KBD2SET", {Param{Item("T")}})); // not .T.: 3-set
    EXPECT_EQ(hin_layout(l.h), 3);
    flag("H_HANON");
    EXPECT_EQ(hin_input_mode(l.h), 3);
    // The initialisation keeps the keyboard type and its step.
    l.call("H_ININIT");
    EXPECT_EQ(l.h.st.key_step_hook, &hin_step_3set);
    hin_reset(l.h);
    u16 k = f(5);
    hin_feed(l.h, k);
    EXPECT_EQ(k, syl(1, 2, 5));
    EXPECT_FALSE(flag("H_KBD2SET", {Param{Item(true)}}));
    EXPECT_EQ(l.h.st.key_step_hook, &hin_step_2set);
    hin_set_layout(l.h, 4); // ignored
    EXPECT_EQ(hin_layout(l.h), 2);
}

} // namespace
