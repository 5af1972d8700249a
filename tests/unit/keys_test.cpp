#include "pc/dev/keys.h"

#include <gtest/gtest.h>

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
