#include "pc/front/script.h"

#include <gtest/gtest.h>

namespace {

using pc::front::parse_script;
using Kind = pc::front::ScriptEvent::Kind;

TEST(Script, CharactersNamedKeysChordsHoldsAndWaits) {
    auto s = parse_script("ab<Enter><Alt+x><Ctrl+Shift+F5><+Alt><-Ctrl><wait 2.5><lt>");
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.events.size(), 9u);
    EXPECT_EQ(s.events[0].key.ch, 'a');
    EXPECT_EQ(s.events[2].key.named, pc::keys::Named::enter);
    EXPECT_EQ(s.events[3].key.ch, 'x');
    EXPECT_EQ(s.events[3].mods, pc::keys::mod::alt);
    EXPECT_EQ(s.events[4].key.named, pc::keys::Named::f5);
    EXPECT_EQ(s.events[4].mods, pc::keys::mod::ctrl | pc::keys::mod::shift);
    EXPECT_EQ(s.events[5].kind, Kind::hold);
    EXPECT_EQ(s.events[6].kind, Kind::release);
    EXPECT_EQ(s.events[6].mods, pc::keys::mod::ctrl);
    EXPECT_EQ(s.events[7].kind, Kind::wait);
    EXPECT_DOUBLE_EQ(s.events[7].seconds, 2.5);
    EXPECT_EQ(s.events[8].key.ch, '<');
}

TEST(Script, PlusAsAKeyAndLineEndsAsLayout) {
    auto s = parse_script("<+>\n<Alt++>\r\n");
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.events.size(), 2u);
    EXPECT_EQ(s.events[0].key.ch, '+'); // a shifted key on the US layout
    EXPECT_EQ(s.events[0].mods, pc::keys::mod::shift);
    EXPECT_EQ(s.events[1].key.ch, '+');
    EXPECT_EQ(s.events[1].mods, pc::keys::mod::alt | pc::keys::mod::shift);
}

TEST(Script, SpaceLockKeysAndCapitalsWithShift) {
    auto s = parse_script("<Space><Alt+Space>Ab!<CapsLock><NumLock><ScrollLock>");
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.events.size(), 8u);
    EXPECT_EQ(s.events[0].key.ch, ' ');
    EXPECT_EQ(s.events[1].mods, pc::keys::mod::alt);
    EXPECT_EQ(s.events[2].mods, pc::keys::mod::shift); // A
    EXPECT_EQ(s.events[3].mods, 0);                    // b
    EXPECT_EQ(s.events[4].mods, pc::keys::mod::shift); // !
    EXPECT_EQ(s.events[5].key.named, pc::keys::Named::caps_lock);
    EXPECT_EQ(s.events[7].key.named, pc::keys::Named::scroll_lock);
}

TEST(Script, Errors) {
    for (const char* bad : {"<Enter", "<Hyper+x>", "<+Meta>", "<wait x>", "<wait -1>", "<F13>",
                            "\t", "<wait nan>", "<wait -inf>"})
        EXPECT_NE(parse_script(bad).error, "") << bad;
}

// Waits the clock cannot hold in nanoseconds are cut to a day.
TEST(Script, LongWaitsAreCutToTheLongestWait) {
    struct Row {
        const char* text;
        double seconds;
    } rows[] = {{"<wait inf>", 86400}, {"<wait 1e300>", 86400}, {"<wait 9300000000>", 86400},
                {"<wait 86400>", 86400}, {"<wait 86399.5>", 86399.5}};
    for (const auto& r : rows) {
        auto s = parse_script(r.text);
        ASSERT_EQ(s.error, "") << r.text;
        ASSERT_EQ(s.events.size(), 1u);
        EXPECT_DOUBLE_EQ(s.events[0].seconds, r.seconds) << r.text;
    }
    EXPECT_EQ(pc::front::max_wait_seconds, 86400);
}

} // namespace
