// The window's keyboard: SDL keys and modifier states as BIOS words and
// shift flags, without a display.
#include "pc/facts/bda.h"
#include "pc/front/window_keys.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

namespace {

using pc::front::window_key_word;

TEST(WindowKeys, KeysWithTheirModifiersBecomeBiosWords) {
    struct Row {
        int sym;
        unsigned mods;
        std::optional<pc::u16> word;
    };
    const Row rows[] = {
        {SDLK_a, KMOD_NONE, 0x1E61},        {SDLK_a, KMOD_LSHIFT, 0x1E41},
        {SDLK_a, KMOD_CAPS, 0x1E41},        {SDLK_a, KMOD_CAPS | KMOD_RSHIFT, 0x1E61},
        {SDLK_1, KMOD_SHIFT, 0x0221},       {SDLK_c, KMOD_LALT, 0x2E00},
        {SDLK_c, KMOD_LCTRL, 0x2E03},       {SDLK_F1, KMOD_NONE, 0x3B00},
        {SDLK_F2, KMOD_RALT, 0x6900},       {SDLK_UP, KMOD_NONE, 0x4800},
        {SDLK_RETURN, KMOD_NONE, 0x1C0D},   {SDLK_KP_ENTER, KMOD_NONE, 0x1C0D},
        {SDLK_ESCAPE, KMOD_NONE, 0x011B},   {SDLK_SPACE, KMOD_NONE, 0x3920},
        {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt}, {SDLK_1, KMOD_CTRL, std::nullopt},
        {SDLK_PAUSE, KMOD_LCTRL, 0x0000},   {SDLK_CANCEL, KMOD_NONE, 0x0000},
        {SDLK_PAUSE, KMOD_NONE, std::nullopt},
        // Space chords keep the Space word; the shift flags tell them apart.
        {SDLK_SPACE, KMOD_LSHIFT, 0x3920},  {SDLK_SPACE, KMOD_LALT, 0x3920},
        {SDLK_SPACE, KMOD_RCTRL, 0x3920},
    };
    for (const Row& r : rows) EXPECT_EQ(window_key_word(r.sym, r.mods), r.word) << r.sym << " " << r.mods;
}

TEST(WindowKeys, ModifierStatesBecomeShiftFlags) {
    namespace s = pc::bda::shift;
    EXPECT_EQ(pc::front::window_shift_bits(KMOD_NONE), 0);
    EXPECT_EQ(pc::front::window_shift_bits(KMOD_LSHIFT | KMOD_RCTRL), s::left_shift | s::ctrl);
    EXPECT_EQ(pc::front::window_shift_bits(KMOD_RSHIFT | KMOD_LALT | KMOD_NUM), s::right_shift | s::alt);
}

} // namespace

#include "pc/front/window.h"
#include "pc/machine/machine.h"

#include <cstdlib>

namespace {

// SDL's dummy video driver needs no display: the window shows each mode in
// turn and reads the (empty) event queue.
TEST(WindowFrontEnd, PresentsTextAndGraphicsModesWithoutADisplay) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    pc::front::Window w(2);
    ASSERT_EQ(w.open(), "");
    pc::Machine m;
    w.present(m);
    pc::Regs r;
    r.ax() = 0x0012;
    m.interrupt(0x10, r);
    w.present(m);
    w.input(m, pc::Frontend::Wait::poll);
    EXPECT_TRUE(m.keyboard().empty());
    ::unsetenv("SDL_VIDEODRIVER");
}

} // namespace
