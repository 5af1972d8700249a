#include "pc/front/headless.h"

#include "pc/machine/machine.h"

#include <chrono>

namespace pc::front {

void Headless::input(Machine& m, Wait w) {
    Keyboard& kbd = m.keyboard();
    // A chord's modifiers were down only while its key was pressed.
    if (chord_) {
        kbd.set_shift_flags(keys::shift_flags(chord_), false);
        chord_ = 0;
    }
    if (w != Wait::check_break) {
        looks_ = 0;
    } else {
        // Only a break that comes next in the script is typed now, and only
        // once the PC has run on for a while; the rest waits for a program
        // that asks.
        if (looks_ < break_patience) ++looks_;
        if (looks_ < break_patience || next_ >= events_.size() || events_[next_].kind != ScriptEvent::Kind::key)
            return;
        const ScriptEvent& e = events_[next_];
        const auto word = keys::bios_word(e.key, u8(held_ | e.mods));
        if (!word || (*word != Keyboard::ctrl_break && *word != Keyboard::ctrl_c)) return;
        w = Wait::poll;
    }
    while (next_ < events_.size()) {
        const ScriptEvent& e = events_[next_];
        switch (e.kind) {
        case ScriptEvent::Kind::key: {
            const auto word = keys::bios_word(e.key, u8(held_ | e.mods));
            if (!word) {
                ++next_; // a chord the BIOS drops: nothing arrives
                continue;
            }
            // A person presses the modifier first: programs that watch the
            // shift flags while no key is waiting see it before the key.
            const u8 extra = u8(e.mods & ~held_);
            if (extra && !chord_down_) {
                kbd.set_shift_flags(keys::shift_flags(extra), true);
                chord_down_ = true;
                if (w == Wait::poll) return;
            }
            ++next_;
            chord_down_ = false;
            chord_ = extra;
            kbd.store(*word);
            return;
        }
        case ScriptEvent::Kind::hold:
        case ScriptEvent::Kind::release: {
            ++next_;
            const bool hold = e.kind == ScriptEvent::Kind::hold;
            held_ = hold ? u8(held_ | e.mods) : u8(held_ & ~e.mods);
            kbd.set_shift_flags(keys::shift_flags(e.mods), hold);
            if (w == Wait::poll) return;
            break;
        }
        // One pointer change at a time, so that the mouse driver tells the
        // program of each before the next.
        case ScriptEvent::Kind::mouse_move:
        case ScriptEvent::Kind::button_down:
        case ScriptEvent::Kind::button_up: {
            ++next_;
            Mouse& mouse = m.mouse();
            u8 b = mouse.buttons();
            int x = mouse.x(), y = mouse.y();
            if (e.kind == ScriptEvent::Kind::mouse_move) {
                x = e.x;
                y = e.y;
            } else if (e.kind == ScriptEvent::Kind::button_down) {
                b = u8(b | e.button);
            } else {
                b = u8(b & ~e.button);
            }
            mouse.report(x, y, b);
            return;
        }
        case ScriptEvent::Kind::wait:
            ++next_;
            m.clock().advance(std::chrono::nanoseconds(std::int64_t(e.seconds * 1e9)));
            if (w == Wait::poll) return;
            break;
        }
    }
    throw stop_run{};
}

} // namespace pc::front
