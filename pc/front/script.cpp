#include "pc/front/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "pc/dev/mouse.h"

namespace pc::front {

namespace {

bool same_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

u8 modifier(std::string_view w) {
    if (same_word(w, "alt")) return keys::mod::alt;
    if (same_word(w, "ctrl")) return keys::mod::ctrl;
    if (same_word(w, "shift")) return keys::mod::shift;
    return 0;
}

u8 mouse_button(std::string_view w) {
    if (same_word(w, "left")) return Mouse::left;
    if (same_word(w, "right")) return Mouse::right;
    if (same_word(w, "middle")) return Mouse::middle;
    return 0;
}

bool parse_int(std::string_view w, int& v) {
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    return ec == std::errc{} && p == w.data() + w.size() && v >= 0 && v < 32768;
}

// The mouse tags: <mouse X Y>, <click B>, <press B>, <release B>; appends
// their events. False when the tag is not one of them; `error` set when it
// is one but malformed.
bool parse_mouse_tag(std::string_view tag, std::vector<ScriptEvent>& out, std::string& error) {
    const auto space = tag.find(' ');
    if (space == std::string_view::npos) return false;
    const std::string_view word = tag.substr(0, space), rest = tag.substr(space + 1);
    ScriptEvent e;
    if (same_word(word, "mouse")) {
        const auto sp = rest.find(' ');
        if (sp == std::string_view::npos || !parse_int(rest.substr(0, sp), e.x) ||
            !parse_int(rest.substr(sp + 1), e.y)) {
            error = "bad mouse position <" + std::string(tag) + ">";
            return true;
        }
        e.kind = ScriptEvent::Kind::mouse_move;
        out.push_back(e);
        return true;
    }
    const bool click = same_word(word, "click"), press = same_word(word, "press"),
               release = same_word(word, "release");
    if (!click && !press && !release) return false;
    e.button = mouse_button(rest);
    if (!e.button) {
        error = "no such mouse button <" + std::string(tag) + ">";
        return true;
    }
    if (click || press) {
        e.kind = ScriptEvent::Kind::button_down;
        out.push_back(e);
    }
    if (click || release) {
        e.kind = ScriptEvent::Kind::button_up;
        out.push_back(e);
    }
    return true;
}

// The inside of one <...>; false with `error` set when it means nothing.
bool parse_tag(std::string_view tag, ScriptEvent& e, std::string& error) {
    if (tag.size() > 1 && (tag[0] == '+' || tag[0] == '-')) {
        e.kind = tag[0] == '+' ? ScriptEvent::Kind::hold : ScriptEvent::Kind::release;
        e.mods = modifier(tag.substr(1));
        if (!e.mods) error = "unknown modifier <" + std::string(tag) + ">";
        return e.mods != 0;
    }
    if (tag.size() > 5 && same_word(tag.substr(0, 5), "wait ")) {
        std::string_view num = tag.substr(5);
        double v = 0;
        auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
        if (ec != std::errc{} || p != num.data() + num.size() || !(v >= 0)) { // NaN too
            error = "bad wait <" + std::string(tag) + ">";
            return false;
        }
        e.kind = ScriptEvent::Kind::wait;
        e.seconds = std::min(v, max_wait_seconds);
        return true;
    }
    if (same_word(tag, "lt") || same_word(tag, "gt")) {
        e.key.ch = same_word(tag, "lt") ? '<' : '>';
        e.mods = keys::mod::shift;
        return true;
    }
    // Modifier prefixes, then the key itself.
    std::string_view rest = tag;
    for (;;) {
        const auto plus = rest.find('+');
        if (plus == std::string_view::npos || plus == 0 || plus + 1 == rest.size()) break;
        const u8 m = modifier(rest.substr(0, plus));
        if (!m) break;
        e.mods |= m;
        rest = rest.substr(plus + 1);
    }
    if (same_word(rest, "space")) {
        e.key.ch = ' ';
        return true;
    }
    if (rest.size() == 1) {
        e.key.ch = rest[0];
        if (keys::shifted_char(e.key.ch)) e.mods |= keys::mod::shift;
        if (!keys::scan_of(e.key.ch)) {
            error = "no such key <" + std::string(tag) + ">";
            return false;
        }
        return true;
    }
    if (auto n = keys::named_key(rest)) {
        e.key.named = *n;
        return true;
    }
    error = "no such key <" + std::string(tag) + ">";
    return false;
}

} // namespace

ParsedScript parse_script(std::string_view text) {
    ParsedScript out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') continue;
        ScriptEvent e;
        if (c == '<') {
            const auto close = text.find('>', i + 1);
            if (close == std::string_view::npos) {
                out.error = "unclosed < at offset " + std::to_string(i);
                return out;
            }
            const std::string_view tag = text.substr(i + 1, close - i - 1);
            i = close;
            if (parse_mouse_tag(tag, out.events, out.error)) {
                if (!out.error.empty()) return out;
                continue;
            }
            if (!parse_tag(tag, e, out.error)) return out;
        } else {
            e.key.ch = c;
            // 'A' and '!' are typed with Shift held, as on a keyboard.
            if (keys::shifted_char(c)) e.mods = keys::mod::shift;
            if (!keys::scan_of(c)) {
                out.error = "cannot type character code " + std::to_string(u8(c));
                return out;
            }
        }
        out.events.push_back(e);
    }
    return out;
}

} // namespace pc::front
