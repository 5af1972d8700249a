// What a terminal sends for keys, decoded: UTF-8 characters, control bytes,
// the xterm, rxvt and Linux console escape sequences for the named keys with
// their modifiers, Alt as an ESC prefix, and the kitty keyboard protocol with
// press, repeat and release events of every key, modifiers included.
// Pure: bytes in, events out; the caller owns the time (see timeout()).
#pragma once
#include "pc/dev/keyboard.h"
#include "pc/dev/keys.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::front {

// A modifier key on its own; only the kitty protocol reports these.
enum class ModKey : u8 { left_shift, right_shift, left_ctrl, right_ctrl, left_alt, right_alt };

struct TermEvent {
    enum class Kind : u8 {
        key,     // a key pressed (or repeating) with modifiers
        press,   // a modifier key went down
        release, // a modifier key came up
    };
    Kind kind = Kind::key;
    keys::Key key{};     // key: the key, empty when `byte` is set
    u8 mods = 0;         // key: keys::mod bits held with it
    u8 byte = 0;         // key: a code page 437 character beyond ASCII, typed with
                         // scan code 0 as the BIOS does for Alt+numpad input
    ModKey modifier{};   // press, release: which modifier key
    bool locks_known = false; // key: the kitty protocol reported the lock state
    u8 locks = 0;        // key, when known: the BIOS Caps and Num Lock bits

    friend bool operator==(const TermEvent& a, const TermEvent& b) {
        return a.kind == b.kind && a.key.ch == b.key.ch && a.key.named == b.key.named &&
               a.mods == b.mods && a.byte == b.byte && a.modifier == b.modifier;
    }
};

// The BIOS word a key event types; nullopt for modifier events and for
// chords the BIOS drops.
std::optional<u16> bios_word(const TermEvent& e);

class TermKeys final {
  public:
    // Decodes `bytes` and appends the events they finish; a sequence or a
    // character cut off at the end waits for the next call.
    void feed(std::string_view bytes, std::vector<TermEvent>& out);
    // Bytes are waiting for more: the caller should call timeout() when no
    // more arrive within the ESC timeout.
    bool pending() const { return !buf_.empty() || skipping_; }
    // No byte came within the timeout: a lone ESC was the Esc key, ESC [ and
    // ESC O were Alt+[ and Alt+O; any other unfinished sequence is dropped.
    void timeout(std::vector<TermEvent>& out);

  private:
    std::string buf_;       // the unfinished tail
    bool skipping_ = false; // inside an over-long sequence, dropped up to its end
};

// How key events reach the BIOS keyboard. With the kitty protocol, modifier
// presses and releases set the shift flags (left Shift 02h, right Shift 01h,
// Ctrl 04h, Alt 08h), and the Caps and Num Lock state it reports with a key
// sets their toggle bits; a lock key reported by itself flips its bit, and
// Ins flips the insert state. Without it, a chord's modifiers show for its key only,
// and F11 / F12 latch Alt / Ctrl for the next key (pressed again, they let
// go). A program that polls sees a chord's flags at one poll before its key
// arrives, as it would when the modifier goes down first.
class KeyDelivery final {
  public:
    explicit KeyDelivery(bool kitty) : kitty_(kitty) {}

    // The machine asks for input and the ring is empty: hands over a key
    // held back by deliver() (true), or ends the last chord (false).
    bool begin(Keyboard& kbd);
    // One event; true when it delivered something: a keystroke or a change
    // of the shift flags. `polling`: the program tests for a key, not waits.
    bool deliver(Keyboard& kbd, const TermEvent& e, bool polling);

  private:
    u8 held_flags() const;
    u8 missing_flags(u8 mods) const;
    void show_flags(Keyboard& kbd) const;

    bool kitty_;
    bool held_[6] = {};         // modifier keys down, by ModKey
    u8 sticky_ = 0;             // keys::mod bits latched by F11 / F12
    u8 chord_ = 0;              // shift flags shown for the last key only
    std::optional<u16> pending_; // a chord's key, stored once its flags showed
};

// Picks the answers to the start-up queries `CSI ? u` (kitty keyboard flags)
// and the primary device attributes `CSI c` out of what the terminal sends.
// The attributes answer comes last: when it has come, done() is true and
// kitty() tells whether the flags answer came before it. Keys typed in the
// meantime are kept, in order, in typed().
class ProtocolProbe final {
  public:
    void feed(std::string_view bytes);
    bool done() const { return done_; }
    bool kitty() const { return kitty_; }
    // All bytes that were not answers (an unfinished answer when not done).
    std::string typed() const { return typed_ + buf_; }

  private:
    std::string buf_, typed_;
    bool done_ = false, kitty_ = false;
};

} // namespace pc::front
