#include "pc/front/headless.h"

#include "pc/bda.h"
#include "pc/machine.h"

#include <cctype>
#include <chrono>

namespace pc::front {

u8 shift_bits(u8 mods) {
    u8 bits = 0;
    if (mods & keys::mod::shift) bits |= bda::shift::left_shift;
    if (mods & keys::mod::ctrl) bits |= bda::shift::ctrl;
    if (mods & keys::mod::alt) bits |= bda::shift::alt;
    return bits;
}

void Headless::input(Machine& m, Wait w) {
    Keyboard& kbd = m.keyboard();
    // A chord's modifiers were down only while its key was pressed.
    if (chord_) {
        kbd.set_shift_flags(shift_bits(chord_), false);
        chord_ = 0;
    }
    while (next_ < events_.size()) {
        const ScriptEvent& e = events_[next_];
        switch (e.kind) {
        case ScriptEvent::Kind::key: {
            if (const u8 lock = keys::toggle_bit(e.key.named); lock && e.key.named != keys::Named::ins) {
                ++next_;
                kbd.toggle(lock);
                if (w == Wait::poll) return;
                continue;
            }
            keys::Key key = e.key;
            // Caps Lock turns the letter keys round, as on a keyboard.
            if ((kbd.shift_flags() & bda::shift::caps_lock) && std::isalpha(static_cast<unsigned char>(key.ch)))
                key.ch = char(key.ch ^ 0x20);
            const auto word = keys::bios_word(key, u8(held_ | e.mods));
            if (!word) {
                ++next_; // a chord the BIOS drops: nothing arrives
                continue;
            }
            // A person presses the modifier first: programs that watch the
            // shift flags while no key is waiting see it before the key.
            const u8 extra = u8(e.mods & ~held_);
            if (extra && !chord_down_) {
                kbd.set_shift_flags(shift_bits(extra), true);
                chord_down_ = true;
                if (w == Wait::poll) return;
            }
            ++next_;
            chord_down_ = false;
            chord_ = extra;
            kbd.press(*word);
            return;
        }
        case ScriptEvent::Kind::hold:
        case ScriptEvent::Kind::release: {
            ++next_;
            const bool hold = e.kind == ScriptEvent::Kind::hold;
            held_ = hold ? u8(held_ | e.mods) : u8(held_ & ~e.mods);
            kbd.set_shift_flags(shift_bits(e.mods), hold);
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

void Headless::step(Machine& m) {
    if (finished() || !m.keyboard().empty()) return;
    try {
        input(m, Wait::poll);
    } catch (const stop_run&) {
        // Only dropped chords were left; the program's next wait ends the run.
    }
}

} // namespace pc::front
