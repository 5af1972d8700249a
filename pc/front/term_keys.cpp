#include "pc/front/term_keys.h"

#include "pc/facts/bda.h"
#include "pc/front/cp437.h"

#include <algorithm>
#include <array>

namespace pc::front {

namespace {

using keys::Key;
using keys::Named;
namespace mod = keys::mod;

// Bytes with a meaning of their own in the input stream.
constexpr u8 nul = 0x00, backspace = 0x08, tab = 0x09, line_feed = 0x0A, car_ret = 0x0D;
constexpr u8 esc = 0x1B, delete_ = 0x7F;
constexpr u8 ctrl_backslash = 0x1C, ctrl_bracket = 0x1D, ctrl_caret = 0x1E, ctrl_underscore = 0x1F;

// Longest escape sequence kept whole; a longer one is dropped up to its end.
constexpr std::size_t max_sequence = 64;

// Bits of the modifier parameter of xterm and kitty sequences (value - 1).
namespace param {
constexpr int shift = 1, alt = 2, ctrl = 4, caps_lock = 64, num_lock = 128;
}

// Event types of the kitty protocol (a sub-parameter of the modifiers).
enum class Action { press = 1, repeat = 2, release = 3 };

// Key numbers of the kitty protocol beyond Unicode text (private use area).
namespace kitty {
constexpr int escape = 27, enter = 13, tab = 9, backspace = 127;
constexpr int private_first = 57344, private_last = 63743;
constexpr int kp_0 = 57399, kp_begin = 57427;
[[maybe_unused]] constexpr int kp_9 = 57408;
constexpr int left_shift = 57441, right_meta = 57452;
constexpr int pause = 57362; // with Ctrl: Ctrl-Break
constexpr int caps_lock = 57358, scroll_lock = 57359, num_lock = 57360;
} // namespace kitty

TermEvent key_event(Key k, u8 mods) {
    TermEvent e;
    e.key = k;
    e.mods = mods;
    return e;
}
TermEvent named(Named n, u8 mods = 0) { return key_event({0, n}, mods); }
Named function_key(int n) { return Named(int(Named::f1) + n - 1); }

// A character of the main block; Shift is part of it when the US layout
// needs Shift to type it (so the shift flag shows while it is pressed).
TermEvent char_event(char c, u8 mods) {
    constexpr std::string_view shifted_symbols = "~!@#$%^&*()_+{}|:\"<>?";
    if ((c >= 'A' && c <= 'Z') || shifted_symbols.find(c) != std::string_view::npos)
        mods |= mod::shift;
    return key_event({c}, mods);
}

// A control byte or printable ASCII as the key that types it.
std::optional<TermEvent> ascii_event(u8 b, u8 mods) {
    switch (b) {
    case nul: return key_event({' '}, u8(mods | mod::ctrl)); // Ctrl+Space
    case backspace:
    case delete_: return named(Named::backspace, mods);
    case tab: return named(Named::tab, mods);
    case car_ret: return named(Named::enter, mods);
    case line_feed: return key_event({'j'}, u8(mods | mod::ctrl));
    case esc: return named(Named::esc, mods);
    case ctrl_backslash: return key_event({'\\'}, u8(mods | mod::ctrl));
    case ctrl_bracket: return key_event({']'}, u8(mods | mod::ctrl));
    case ctrl_caret: return key_event({'6'}, u8(mods | mod::ctrl));
    case ctrl_underscore: return key_event({'-'}, u8(mods | mod::ctrl));
    default: break;
    }
    if (b < 0x20) return key_event({char('a' + b - 1)}, u8(mods | mod::ctrl));
    if (b < 0x7F) return char_event(char(b), mods);
    return std::nullopt;
}

// A character beyond ASCII: the code page 437 byte with that glyph, typed as
// Alt+numpad would type it; characters the PC cannot show are dropped.
std::optional<TermEvent> unicode_event(char32_t u, u8 mods) {
    if (u < 0x80) return ascii_event(u8(u), mods);
    const auto c = cp437_from_unicode(u);
    if (!c || *c < 0x80) return std::nullopt;
    TermEvent e;
    e.byte = *c;
    return e;
}

int utf8_length(u8 lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}
bool continuation(u8 b) { return (b & 0xC0) == 0x80; }

u8 mods_of(int value) {
    const int v = value > 1 ? value - 1 : 0;
    u8 m = 0;
    if (v & param::shift) m |= mod::shift;
    if (v & param::alt) m |= mod::alt;
    if (v & param::ctrl) m |= mod::ctrl;
    return m;
}

// The parameters of a control sequence: fields split by ';', sub-fields by
// ':'; -1 where a value is absent.
struct Params {
    static constexpr int fields = 4, subs = 3;
    std::array<std::array<int, subs>, fields> v{};
    bool ok = true;

    explicit Params(std::string_view s) {
        for (auto& f : v) f.fill(-1);
        int f = 0, sub = 0;
        for (char c : s) {
            if (c == ';') {
                ++f, sub = 0;
            } else if (c == ':') {
                ++sub;
            } else if (c >= '0' && c <= '9') {
                if (f >= fields || sub >= subs) continue;
                int& x = v[std::size_t(f)][std::size_t(sub)];
                x = x < 0 ? c - '0' : (x > 99999 ? x : x * 10 + (c - '0'));
            } else {
                ok = false; // intermediates or private markers: not a key
            }
        }
    }
    int get(int f, int sub, int dflt) const {
        const int x = v[std::size_t(f)][std::size_t(sub)];
        return x < 0 ? dflt : x;
    }
};

// The key of `CSI n ~` (xterm, rxvt, Linux console): Shift+F3 to Shift+F10
// have numbers of their own in rxvt and the console.
struct Tilde {
    Named key;
    u8 mods;
};
std::optional<Tilde> tilde_key(int n) {
    switch (n) {
    case 1: case 7: return Tilde{Named::home, 0};
    case 2: return Tilde{Named::ins, 0};
    case 3: return Tilde{Named::del, 0};
    case 4: case 8: return Tilde{Named::end, 0};
    case 5: return Tilde{Named::pgup, 0};
    case 6: return Tilde{Named::pgdn, 0};
    case 11: case 12: case 13: case 14: case 15: return Tilde{function_key(n - 10), 0};
    case 17: case 18: case 19: case 20: case 21: return Tilde{function_key(n - 11), 0};
    case 23: return Tilde{Named::f11, 0};
    case 24: return Tilde{Named::f12, 0};
    case 25: case 26: return Tilde{function_key(n - 22), mod::shift};
    case 28: case 29: return Tilde{function_key(n - 23), mod::shift};
    case 31: case 32: case 33: case 34: return Tilde{function_key(n - 24), mod::shift};
    default: return std::nullopt;
    }
}

// The key of a final letter shared by CSI 1;m X and SS3 X forms.
std::optional<Named> letter_key(u8 f) {
    switch (f) {
    case 'A': return Named::up;
    case 'B': return Named::down;
    case 'C': return Named::right;
    case 'D': return Named::left;
    case 'H': return Named::home;
    case 'F': return Named::end;
    case 'P': return Named::f1;
    case 'Q': return Named::f2;
    case 'R': return Named::f3;
    case 'S': return Named::f4;
    default: return std::nullopt;
    }
}
// rxvt: CSI a-d are Shift+arrows, SS3 a-d Ctrl+arrows.
std::optional<Named> rxvt_arrow(u8 f) {
    switch (f) {
    case 'a': return Named::up;
    case 'b': return Named::down;
    case 'c': return Named::right;
    case 'd': return Named::left;
    default: return std::nullopt;
    }
}

void push_key(std::optional<TermEvent> e, Action a, std::vector<TermEvent>& out) {
    if (e && a != Action::release) out.push_back(*e);
}

// A key number of the kitty protocol (`CSI code ; mods:action u`).
// `locks`: the modifiers carry the lock state (the kitty protocol's own form).
void kitty_key(int code, int mod_value, Action a, std::vector<TermEvent>& out, bool locks = true) {
    if (code >= kitty::left_shift && code <= kitty::right_meta) {
        // Left Shift, Ctrl, Alt, Super, Hyper, Meta, then the same on the right.
        static constexpr std::optional<ModKey> table[] = {
            ModKey::left_shift,  ModKey::left_ctrl,  ModKey::left_alt,  std::nullopt,
            std::nullopt,        std::nullopt,       ModKey::right_shift, ModKey::right_ctrl,
            ModKey::right_alt,   std::nullopt,       std::nullopt,        std::nullopt,
        };
        if (const auto m = table[code - kitty::left_shift]) {
            TermEvent e;
            e.kind = a == Action::release ? TermEvent::Kind::release : TermEvent::Kind::press;
            e.modifier = *m;
            out.push_back(e);
        }
        return;
    }
    const u8 mods = mods_of(mod_value);
    const bool caps = mod_value > 1 && ((mod_value - 1) & param::caps_lock);
    std::optional<TermEvent> e;
    switch (code) {
    case kitty::caps_lock: e = named(Named::caps_lock, mods); break;
    case kitty::num_lock: e = named(Named::num_lock, mods); break;
    case kitty::scroll_lock: e = named(Named::scroll_lock, mods); break;
    case kitty::escape: e = named(Named::esc, mods); break;
    case kitty::enter: e = named(Named::enter, mods); break;
    case kitty::tab: e = named(Named::tab, mods); break;
    case kitty::backspace:
    case backspace: e = named(Named::backspace, mods); break;
    case kitty::pause: e = named(Named::brk, mods); break;
    default: break;
    }
    if (!e && code >= kitty::kp_0 && code <= kitty::kp_begin) {
        // The keypad: digits, . / * - + Enter = , then the cursor block.
        static constexpr std::string_view chars = "0123456789./*-+\r=,";
        static constexpr Named moves[] = {Named::left, Named::right, Named::up,   Named::down,
                                          Named::pgup, Named::pgdn,  Named::home, Named::end,
                                          Named::ins,  Named::del};
        const auto i = std::size_t(code - kitty::kp_0);
        if (i < chars.size()) e = chars[i] == '\r' ? named(Named::enter, mods) : char_event(chars[i], mods);
        else if (i - chars.size() < std::size(moves)) e = named(moves[i - chars.size()], mods);
    } else if (!e && code >= 'a' && code <= 'z') {
        // Kitty reports the unshifted key; Caps Lock turns the letter over.
        const bool upper = bool(mods & mod::shift) != caps;
        e = key_event({char(code)}, u8(upper ? mods | mod::shift : mods & ~mod::shift));
    } else if (!e && code >= 0x20 && code < 0x7F) {
        e = key_event({char(code)}, mods);
    } else if (!e && code >= 0xA0 && (code < kitty::private_first || code > kitty::private_last)) {
        char32_t u = char32_t(code);
        // Latin-1 letters: the capital is 20h below the small letter.
        if (bool(mods & mod::shift) != caps && u >= 0xE0 && u <= 0xFE && u != 0xF7) u -= 0x20;
        e = unicode_event(u, mods);
    }
    // With a modifier field the lock state is reported, whether on or off.
    if (e && locks && mod_value >= 1) {
        const int v = mod_value - 1;
        e->locks_known = true;
        e->locks = u8(((v & param::caps_lock) ? bda::shift::caps_lock : 0) |
                      ((v & param::num_lock) ? bda::shift::num_lock : 0));
    }
    push_key(e, a, out);
}

// SGR mouse reports (CSI < b ; x ; y M, m for a release) and the answer to
// CSI 14 t (CSI 4 ; height ; width t); true when `params` was one.
bool report(std::string_view params, u8 final, std::vector<TermEvent>& out) {
    if (params.starts_with('<') && (final == 'M' || final == 'm')) {
        const Params p(params.substr(1));
        if (!p.ok || p.get(0, 0, -1) < 0 || p.get(1, 0, -1) < 1 || p.get(2, 0, -1) < 1) return true;
        TermEvent e;
        e.kind = TermEvent::Kind::mouse;
        e.button = u8(std::min(p.get(0, 0, 0), 255));
        e.x = p.get(1, 0, 1);
        e.y = p.get(2, 0, 1);
        e.up = final == 'm';
        out.push_back(e);
        return true;
    }
    if (final == 't') {
        const Params p(params);
        if (p.ok && p.get(0, 0, -1) == 4 && p.get(1, 0, -1) > 0 && p.get(2, 0, -1) > 0) {
            TermEvent e;
            e.kind = TermEvent::Kind::area;
            e.y = p.get(1, 0, 0);
            e.x = p.get(2, 0, 0);
            out.push_back(e);
        }
        return true;
    }
    return false;
}

void decode_csi(std::string_view params, u8 final, std::vector<TermEvent>& out) {
    if (report(params, final, out)) return;
    const Params p(params);
    if (!p.ok) return; // answers to queries (CSI ? ...), mouse reports, ...
    const u8 mods = mods_of(p.get(1, 0, 1));
    const Action a = Action(p.get(1, 1, 1));
    if (final == 'u') return kitty_key(p.get(0, 0, -1), p.get(1, 0, -1), a, out);
    // CSI 1 ; mods X; another first number is a report (CSI row ; col R).
    const bool one = p.get(0, 0, 1) == 1;
    if (const auto k = letter_key(final)) return one ? push_key(named(*k, mods), a, out) : void();
    if (const auto k = rxvt_arrow(final)) return push_key(named(*k, u8(mods | mod::shift)), a, out);
    if (final == 'Z') return push_key(named(Named::tab, u8(mods | mod::shift)), a, out);
    // CSI n ~ with rxvt's $ (Shift), ^ (Ctrl) and @ (Ctrl+Shift) in place of ~.
    u8 extra = 0;
    switch (final) {
    case '~': break;
    case '$': extra = mod::shift; break;
    case '^': extra = mod::ctrl; break;
    case '@': extra = mod::ctrl | mod::shift; break;
    default: return;
    }
    const int n = p.get(0, 0, -1);
    if (n == 27 && final == '~') // xterm's modifyOtherKeys: CSI 27 ; mods ; code ~
        return kitty_key(p.get(2, 0, -1), p.get(1, 0, 1), Action::press, out, false);
    if (const auto t = tilde_key(n)) push_key(named(t->key, u8(mods | extra | t->mods)), a, out);
}

void decode_ss3(int mod_value, u8 final, std::vector<TermEvent>& out) {
    const u8 mods = mods_of(mod_value);
    if (const auto k = letter_key(final)) return out.push_back(named(*k, mods));
    if (const auto k = rxvt_arrow(final)) return out.push_back(named(*k, u8(mods | mod::ctrl)));
    // The application keypad: SS3 M is Enter, SS3 j-y the keys * + , - . / 0-9.
    if (final == 'M') return out.push_back(named(Named::enter, mods));
    if (final == 'X') return out.push_back(char_event('=', mods));
    if (final >= 'j' && final <= 'y') return out.push_back(char_event(char(final - 'j' + '*'), mods));
}

} // namespace

std::optional<u16> bios_word(const TermEvent& e) {
    if (e.kind != TermEvent::Kind::key) return std::nullopt;
    if (e.key.named == Named::none && e.key.ch == 0) {
        if (e.byte) return u16(e.byte);
        return std::nullopt;
    }
    return keys::bios_word(e.key, e.mods);
}

namespace {

// One decoding step over the start of `s`; returns the bytes used, 0 when
// `s` is the beginning of something that needs more bytes.
class Step {
  public:
    Step(std::string_view s, std::vector<TermEvent>& out, bool& skipping)
        : s_(s), out_(out), skipping_(skipping) {}

    std::size_t run() { return u8(s_[0]) == esc ? escape() : character(0, 0); }

  private:
    u8 at(std::size_t i) const { return u8(s_[i]); }

    // The character at `off`, with `mods` (Alt, after an ESC prefix).
    std::size_t character(std::size_t off, u8 mods) {
        const u8 b = at(off);
        const int n = utf8_length(b);
        if (n == 1) {
            if (auto e = ascii_event(b, mods)) out_.push_back(*e);
            return off + 1;
        }
        if (n == 0) return off + 1; // a stray byte: dropped
        char32_t u = b & (0x7F >> n);
        for (int i = 1; i < n; ++i) {
            if (off + std::size_t(i) >= s_.size()) return 0;
            const u8 c = at(off + std::size_t(i));
            if (!continuation(c)) return off + std::size_t(i); // broken: dropped
            u = (u << 6) | (c & 0x3F);
        }
        if (auto e = unicode_event(u, mods)) out_.push_back(*e);
        return off + std::size_t(n);
    }

    std::size_t escape() {
        if (s_.size() < 2) return 0;
        const u8 b = at(1);
        if (b == '[') return csi();
        if (b == 'O') return ss3();
        if (b == esc) return double_escape();
        if (b >= '0' && b <= '9') { // Esc then a digit: F1..F10
            out_.push_back(named(function_key(b == '0' ? 10 : b - '0')));
            return 2;
        }
        return character(1, mod::alt);
    }

    // ESC ESC is the Esc key (the second press confirms the first, as in
    // Midnight Commander); rxvt sends Alt with a named key as ESC before
    // the key's sequence.
    std::size_t double_escape() {
        if (s_.size() < 3) return 0;
        if (at(2) != '[' && at(2) != 'O') {
            out_.push_back(named(Named::esc));
            return 2;
        }
        const std::size_t first = out_.size();
        const std::size_t used = Step(s_.substr(1), out_, skipping_).escape();
        if (used == 0) return 0;
        for (std::size_t i = first; i < out_.size(); ++i)
            if (out_[i].kind == TermEvent::Kind::key) out_[i].mods |= mod::alt;
        return used + 1;
    }

    std::size_t csi() {
        if (s_.size() < 3) return 0;
        if (at(2) == '[') { // the Linux console's F1-F5: ESC [ [ A..E
            if (s_.size() < 4) return 0;
            const u8 f = at(3);
            if (f < 0x20) return 3;
            if (f >= 'A' && f <= 'E') out_.push_back(named(function_key(f - 'A' + 1)));
            return 4;
        }
        for (std::size_t i = 2; i < s_.size(); ++i) {
            const u8 c = at(i);
            if (c >= 0x40 && c <= 0x7E) {
                decode_csi(s_.substr(2, i - 2), c, out_);
                return i + 1;
            }
            if (c < 0x20 || c > 0x7E) return i; // cut short: the byte is read anew
            if (i >= max_sequence) {
                skipping_ = true;
                return i + 1;
            }
        }
        return 0;
    }

    std::size_t ss3() {
        std::size_t i = 2;
        int value = -1;
        for (; i < s_.size() && at(i) >= '0' && at(i) <= '9' && i < 8; ++i)
            value = (value < 0 ? 0 : value * 10) + (at(i) - '0');
        if (i >= s_.size()) return 0;
        const u8 f = at(i);
        if (f < 0x40 || f > 0x7E) return i;
        decode_ss3(value < 0 ? 1 : value, f, out_);
        return i + 1;
    }

    std::string_view s_;
    std::vector<TermEvent>& out_;
    bool& skipping_;
};

} // namespace

void TermKeys::feed(std::string_view bytes, std::vector<TermEvent>& out) {
    buf_.append(bytes);
    std::size_t pos = 0;
    while (pos < buf_.size()) {
        if (skipping_) {
            const u8 b = u8(buf_[pos]);
            if (b < 0x20 || b > 0x7E) {
                skipping_ = false; // cut short: the byte is read anew
            } else {
                ++pos;
                if (b >= 0x40) skipping_ = false; // the final byte
            }
            continue;
        }
        const std::size_t used = Step(std::string_view(buf_).substr(pos), out, skipping_).run();
        if (used == 0) break;
        pos += used;
    }
    buf_.erase(0, pos);
}

void TermKeys::timeout(std::vector<TermEvent>& out) {
    if (buf_ == "\x1b" || buf_.starts_with("\x1b\x1b")) out.push_back(named(Named::esc));
    else if (buf_ == "\x1b[") out.push_back(char_event('[', mod::alt));
    else if (buf_ == "\x1bO") out.push_back(char_event('O', mod::alt));
    buf_.clear();
    skipping_ = false;
}

namespace {
namespace shift = bda::shift;
constexpr u8 modifier_flags = shift::left_shift | shift::right_shift | shift::ctrl | shift::alt;
} // namespace

u8 KeyDelivery::held_flags() const {
    u8 f = 0;
    if (held_[int(ModKey::left_shift)]) f |= shift::left_shift;
    if (held_[int(ModKey::right_shift)]) f |= shift::right_shift;
    if (held_[int(ModKey::left_ctrl)] || held_[int(ModKey::right_ctrl)]) f |= shift::ctrl;
    if (held_[int(ModKey::left_alt)] || held_[int(ModKey::right_alt)]) f |= shift::alt;
    return f;
}

// The shift flags a key's modifiers need beyond those already shown.
u8 KeyDelivery::missing_flags(u8 mods) const {
    const u8 have = held_flags() | keys::shift_flags(sticky_);
    u8 f = 0;
    if ((mods & mod::shift) && !(have & (shift::left_shift | shift::right_shift)))
        f |= shift::left_shift;
    if ((mods & mod::ctrl) && !(have & shift::ctrl)) f |= shift::ctrl;
    if ((mods & mod::alt) && !(have & shift::alt)) f |= shift::alt;
    return f;
}

void KeyDelivery::show_flags(Keyboard& kbd) const {
    const u8 want = held_flags() | keys::shift_flags(sticky_) | chord_;
    kbd.set_shift_flags(u8(modifier_flags & ~want), false);
    kbd.set_shift_flags(want, true);
}

bool KeyDelivery::begin(Keyboard& kbd) {
    if (pending_) {
        kbd.press(*pending_);
        pending_.reset();
        return true;
    }
    if (chord_) { // a chord's modifiers were down only while its key was
        chord_ = 0;
        show_flags(kbd);
    }
    return false;
}

bool KeyDelivery::deliver(Keyboard& kbd, const TermEvent& e, bool polling) {
    if (e.kind == TermEvent::Kind::mouse || e.kind == TermEvent::Kind::area) return false; // not keys
    if (e.kind != TermEvent::Kind::key) {
        held_[int(e.modifier)] = e.kind == TermEvent::Kind::press;
        show_flags(kbd);
        return true;
    }
    if (e.locks_known) {
        kbd.set_shift_flags(shift::caps_lock | shift::num_lock, false);
        kbd.set_shift_flags(e.locks, true);
    }
    if (const u8 lock = keys::toggle_bit(e.key.named); lock && e.key.named != Named::ins) {
        if (!e.locks_known || lock == shift::scroll_lock) kbd.toggle(lock);
        return true;
    }
    if (!kitty_ && (e.key.named == Named::f11 || e.key.named == Named::f12)) {
        sticky_ ^= e.key.named == Named::f11 ? mod::alt : mod::ctrl;
        show_flags(kbd);
        return true;
    }
    // The key is typed with every modifier that shows as down.
    TermEvent k = e;
    const u8 held = held_flags();
    k.mods |= sticky_;
    if (held & (shift::left_shift | shift::right_shift)) k.mods |= mod::shift;
    if (held & shift::ctrl) k.mods |= mod::ctrl;
    if (held & shift::alt) k.mods |= mod::alt;
    const auto word = bios_word(k);
    if (!word) return false; // a chord the BIOS drops: nothing arrives
    const u8 missing = missing_flags(k.mods);
    // Latched modifiers, like a chord's, are down for this one key.
    chord_ = u8(missing | keys::shift_flags(sticky_));
    sticky_ = 0;
    show_flags(kbd);
    if (missing && polling) {
        pending_ = *word;
        return true;
    }
    kbd.press(*word);
    return true;
}

namespace {
// The numbers of a parameter string "1;2;3" (absent ones as 0).
std::vector<int> numbers(std::string_view s) {
    std::vector<int> v{0};
    for (char c : s) {
        if (c == ';') v.push_back(0);
        else if (c >= '0' && c <= '9' && v.back() < 100000) v.back() = v.back() * 10 + (c - '0');
    }
    return v;
}
} // namespace

long ProtocolProbe::answer(std::string_view s) {
    constexpr std::string_view csi = "\x1b[", apc = "\x1b_G", st = "\x1b\\";
    if (s.size() < apc.size() && (apc.starts_with(s) || csi.starts_with(s))) return 0;
    if (s.starts_with(apc)) { // the graphics answer: ESC _ G i=31;OK ESC \ (or an error text)
        const std::size_t end = s.find(st);
        if (end == std::string_view::npos) return s.size() > max_sequence ? -1 : 0;
        const std::string_view body = s.substr(apc.size(), end - apc.size());
        if (body.starts_with("i=31;")) kitty_graphics_ = body.substr(5) == "OK";
        return long(end + st.size());
    }
    if (!s.starts_with(csi)) return -1;
    std::size_t j = csi.size();
    const bool priv = j < s.size() && s[j] == '?';
    if (priv) ++j;
    const std::size_t params = j;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) ++j;
    const std::size_t inter = j;
    while (j < s.size() && u8(s[j]) >= 0x20 && u8(s[j]) <= 0x2F) ++j;
    if (j == s.size()) return j > max_sequence ? -1 : 0;
    const u8 f = u8(s[j]);
    const std::vector<int> n = numbers(s.substr(params, inter - params));
    const std::string_view mid = s.substr(inter, j - inter);
    if (priv && mid.empty() && f == 'u') {
        kitty_ = true;
    } else if (priv && mid.empty() && f == 'c') {
        done_ = true;
        for (std::size_t i = 1; i < n.size(); ++i) sixel_ = sixel_ || n[i] == 4;
    } else if (priv && mid == "$" && f == 'y' && n.size() == 2 && n[0] == 1016) {
        pixel_mouse_ = n[1] >= 1 && n[1] <= 4; // 0: not recognised
    } else if (!priv && mid.empty() && f == 't' && n.size() == 3 && n[0] == 4) {
        height_ = n[1];
        width_ = n[2];
    } else {
        return -1; // a key's sequence, typed meanwhile
    }
    return long(j + 1);
}

void ProtocolProbe::feed(std::string_view bytes) {
    buf_.append(bytes);
    std::size_t i = 0;
    while (i < buf_.size() && !done_) {
        const long n = answer(std::string_view(buf_).substr(i));
        if (n == 0) break; // wait for more
        if (n < 0) typed_ += buf_[i++];
        else i += std::size_t(n);
    }
    if (done_) {
        typed_.append(buf_, i);
        buf_.clear();
    } else {
        buf_.erase(0, i);
    }
}

} // namespace pc::front
