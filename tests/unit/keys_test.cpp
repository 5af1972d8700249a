#include "pc/dev/keys.h"
#include "pc/facts/scan.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using pc::keys::Key;
using pc::keys::Named;
namespace mod = pc::keys::mod;

TEST(Keys, BiosWordsOfTheUsLayout) {
    struct Row {
        Key key;
        pc::u8 mods;
        pc::u16 word;
    } rows[] = {
        {{'a'}, 0, 0x1E61},           {{'A'}, 0, 0x1E41},           {{'a'}, mod::shift, 0x1E41},
        {{'1'}, mod::shift, 0x0221},  {{' '}, 0, 0x3920},           {{'c'}, mod::alt, 0x2E00},
        {{'C'}, mod::alt, 0x2E00},    {{'1'}, mod::alt, 0x7800},    {{'0'}, mod::alt, 0x8100},
        {{'`'}, mod::alt, 0x2900},    {{']'}, mod::alt, 0x1B00},    {{'t'}, mod::ctrl, 0x1414},
        {{'['}, mod::ctrl, 0x1A1B},   {{0, Named::esc}, 0, 0x011B}, {{0, Named::enter}, 0, 0x1C0D},
        {{0, Named::backspace}, 0, 0x0E08}, {{0, Named::tab}, mod::shift, 0x0F00},
        {{0, Named::f1}, 0, 0x3B00},  {{0, Named::f10}, 0, 0x4400}, {{0, Named::f12}, 0, 0x8600},
        {{0, Named::f2}, mod::shift, 0x5500}, {{0, Named::f2}, mod::ctrl, 0x5F00},
        {{0, Named::f9}, mod::ctrl, 0x6600},  {{0, Named::f2}, mod::alt, 0x6900},
        {{0, Named::f9}, mod::alt, 0x7000},   {{0, Named::up}, 0, 0x4800},
        {{0, Named::left}, mod::ctrl, 0x7300}, {{0, Named::right}, mod::ctrl, 0x7400},
        {{0, Named::home}, 0, 0x4700}, {{0, Named::end}, 0, 0x4F00},
        {{0, Named::pgup}, 0, 0x4900}, {{0, Named::pgdn}, 0, 0x5100},
        {{0, Named::ins}, 0, 0x5200},  {{0, Named::del}, 0, 0x5300},
        {{0, Named::brk}, mod::ctrl, 0x0000},
    };
    for (const auto& r : rows) {
        auto w = pc::keys::bios_word(r.key, r.mods);
        ASSERT_TRUE(w) << r.key.ch << " " << int(r.key.named);
        EXPECT_EQ(*w, r.word) << std::hex << "key " << r.key.ch << " named " << int(r.key.named)
                              << " mods " << int(r.mods);
    }
}

// The key codes the DOS programs compare against are the ones the keyboard
// gives: every name in the facts header, pressed on the layout.
TEST(Keys, TheProgramsKeyNamesMatchTheLayout) {
    namespace scan = pc::scan;
    namespace ascii = pc::ascii;
    const std::pair<char, pc::u8> main_block[] = {
        {'q', scan::q}, {'w', scan::w},     {'e', scan::e},     {'r', scan::r}, {'t', scan::t},
        {'y', scan::y}, {'u', scan::u},     {'i', scan::i},     {'o', scan::o}, {'p', scan::p},
        {'a', scan::a}, {'s', scan::s},     {'d', scan::d},     {'f', scan::f}, {'g', scan::g},
        {'h', scan::h}, {'j', scan::j},     {'k', scan::k},     {'l', scan::l}, {'z', scan::z},
        {'x', scan::x}, {'c', scan::c},     {'v', scan::v},     {'b', scan::b}, {'n', scan::n},
        {'m', scan::m}, {'`', scan::grave}, {' ', scan::space},
    };
    for (const auto& [ch, code] : main_block)
        EXPECT_EQ(pc::keys::scan_of(ch), code) << ch;

    struct Row {
        Key key;
        pc::u8 mods, scan, ch;
    } rows[] = {
        {{0, Named::esc}, 0, scan::esc, ascii::esc},
        {{0, Named::enter}, 0, 0x1C, ascii::enter},
        {{0, Named::backspace}, 0, 0x0E, ascii::backspace},
        {{0, Named::tab}, 0, 0x0F, ascii::tab},
        {{'t'}, mod::ctrl, scan::t, ascii::ctrl_t},
        {{'z'}, mod::ctrl, scan::z, ascii::ctrl_z},
        {{0, Named::f1}, 0, scan::f1, 0},
        {{0, Named::f2}, 0, scan::f2, 0},
        {{0, Named::f3}, 0, scan::f3, 0},
        {{0, Named::f4}, 0, scan::f4, 0},
        {{0, Named::f5}, 0, scan::f5, 0},
        {{0, Named::f6}, 0, scan::f6, 0},
        {{0, Named::f7}, 0, scan::f7, 0},
        {{0, Named::f8}, 0, scan::f8, 0},
        {{0, Named::f9}, 0, scan::f9, 0},
        {{0, Named::f10}, 0, scan::f10, 0},
        {{0, Named::f1}, mod::shift, scan::shift_f1, 0},
        {{0, Named::f1}, mod::ctrl, scan::ctrl_f1, 0},
        {{0, Named::f2}, mod::ctrl, scan::ctrl_f2, 0},
        {{0, Named::f9}, mod::ctrl, scan::ctrl_f9, 0},
        {{0, Named::f1}, mod::alt, scan::alt_f1, 0},
        {{0, Named::f2}, mod::alt, scan::alt_f2, 0},
        {{0, Named::f9}, mod::alt, scan::alt_f9, 0},
        {{0, Named::home}, 0, scan::home, 0},
        {{0, Named::up}, 0, scan::up, 0},
        {{0, Named::pgup}, 0, scan::pgup, 0},
        {{0, Named::left}, 0, scan::left, 0},
        {{0, Named::right}, 0, scan::right, 0},
        {{0, Named::end}, 0, scan::end, 0},
        {{0, Named::down}, 0, scan::down, 0},
        {{0, Named::pgdn}, 0, scan::pgdn, 0},
        {{0, Named::ins}, 0, scan::ins, 0},
        {{0, Named::del}, 0, scan::del, 0},
        {{0, Named::left}, mod::ctrl, scan::ctrl_left, 0},
        {{0, Named::right}, mod::ctrl, scan::ctrl_right, 0},
    };
    for (const auto& r : rows) {
        auto w = pc::keys::bios_word(r.key, r.mods);
        ASSERT_TRUE(w) << r.key.ch << " " << int(r.key.named);
        EXPECT_EQ(*w, pc::u16(r.scan << 8 | r.ch)) << std::hex << "key " << r.key.ch << " named "
                                                   << int(r.key.named) << " mods " << int(r.mods);
    }
}

TEST(Keys, ChordsTheBiosDrops) {
    EXPECT_FALSE(pc::keys::bios_word({'5'}, mod::ctrl));
    EXPECT_FALSE(pc::keys::bios_word({'\t'}, 0)); // a tab is typed as <Tab>
}

TEST(Keys, NamesAreCaseBlind) {
    EXPECT_EQ(pc::keys::named_key("PgDn"), Named::pgdn);
    EXPECT_EQ(pc::keys::named_key("ESC"), Named::esc);
    EXPECT_FALSE(pc::keys::named_key("F13"));
}

} // namespace
