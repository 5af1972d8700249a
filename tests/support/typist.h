// A front end for tests of programs that wait for keys: it types the next
// key only when the program waits for one (getch), keeps a copy of the text
// page at every such wait, and lets polls (kbhit) find nothing unless told
// at which poll a key shows up.
#pragma once
#include "pc/machine/frontend.h"
#include "pc/machine/machine.h"

#include <deque>
#include <string>
#include <vector>

namespace testing_support {

inline constexpr pc::u32 page = 0xB8000;

struct Typist final : pc::Frontend {
    std::deque<pc::u16> words;
    std::vector<std::string> seen; // the page at every wait for a key
    long polls = 0, poll_key_at = -1;

    void input(pc::Machine& m, Wait w) override {
        if (w == Wait::check_break) return; // types no breaks
        if (w == Wait::poll) {
            if (++polls == poll_key_at && !words.empty()) {
                seen.push_back(page_of(m));
                give(m);
            }
            return;
        }
        seen.push_back(page_of(m));
        if (words.empty()) throw pc::stop_run{};
        give(m);
    }
    static std::string page_of(pc::Machine& m) {
        std::string s;
        for (pc::u32 a = 0; a < 4000; ++a)
            s += char(m.memory().read8(page + a));
        return s;
    }
    void give(pc::Machine& m) {
        m.keyboard().store(words.front());
        words.pop_front();
    }
};

// Fills the text page so that every cell differs from its neighbours.
inline void distinct_page(pc::Machine& m) {
    for (pc::u32 a = 0; a < 4000; a += 2) {
        m.memory().write8(page + a, pc::u8('A' + a / 2 % 26));
        m.memory().write8(page + a + 1, pc::u8(0x10 + a / 2 % 0x6F));
    }
}

// Key words: a character, or a scan code with ASCII 0.
inline pc::u16 ch(char c) {
    return pc::u8(c);
}
inline pc::u16 ext(int scan) {
    return pc::u16(scan << 8);
}
inline constexpr int s_home = 71, s_up = 72, s_left = 75, s_right = 77, s_end = 79, s_down = 80,
                     s_ins = 82, s_del = 83;
inline constexpr pc::u16 enter = 13, esc = 27, bksp = 8;

} // namespace testing_support
