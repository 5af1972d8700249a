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
        mouse,   // an SGR mouse report (CSI < b ; x ; y M, or m for a release)
        area,    // the answer to CSI 14 t: the text area's size in pixels
    };
    Kind kind = Kind::key;
    keys::Key key{};     // key: the key, empty when `byte` is set
    u8 mods = 0;         // key: keys::mod bits held with it
    u8 byte = 0;         // key: a code page 437 character beyond ASCII, typed with
                         // scan code 0 as the BIOS does for Alt+numpad input
    ModKey modifier{};   // press, release: which modifier key
    bool locks_known = false; // key: the kitty protocol reported the lock state
    u8 locks = 0;        // key, when known: the BIOS Caps and Num Lock bits
    int x = 0, y = 0;    // mouse: 1-based column and row (or pixels); area: width, height
    u8 button = 0;       // mouse: the report's button code (low bits 0 left, 1 middle,
                         // 2 right, 3 none; +32 motion, +64 wheel)
    bool up = false;     // mouse: a release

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

// The start-up queries: the kitty graphics protocol (a one-pixel query
// image), the text area's size in pixels (CSI 14 t), whether SGR mouse
// reports can come in pixels (DECRQM 1016), the kitty keyboard flags
// (CSI ? u), and last the primary device attributes (CSI c), which every
// terminal answers.
inline constexpr std::string_view probe_queries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[14t\x1b[?1016$p\x1b[?u\x1b[c";
// The same without the graphics query, for the Linux console, which shows
// the text of a command string (ESC _ ... ESC \) it does not know.
inline constexpr std::string_view probe_queries_console = probe_queries.substr(probe_queries.find("\x1b[14t"));

// Picks the answers to probe_queries out of what the terminal sends. The
// attributes answer comes last: when it has come, done() is true and the
// others tell what came before it. Keys typed in the meantime are kept, in
// order, in typed().
class ProtocolProbe final {
  public:
    void feed(std::string_view bytes);
    bool done() const { return done_; }
    bool kitty() const { return kitty_; }
    bool kitty_graphics() const { return kitty_graphics_; } // the query image was taken
    bool sixel() const { return sixel_; }                   // device attribute 4
    bool pixel_mouse() const { return pixel_mouse_; }       // mode 1016 is known
    int width() const { return width_; }                    // CSI 14 t's answer, 0 if none
    int height() const { return height_; }
    // All bytes that were not answers (an unfinished answer when not done).
    std::string typed() const { return typed_ + buf_; }

  private:
    // The answer at the start of `s`: its length, 0 when it needs more
    // bytes, -1 when `s` does not start with one.
    long answer(std::string_view s);

    std::string buf_, typed_;
    bool done_ = false, kitty_ = false, kitty_graphics_ = false, sixel_ = false, pixel_mouse_ = false;
    int width_ = 0, height_ = 0;
};

} // namespace pc::front
