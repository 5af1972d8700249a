#include "pc/dev/keys.h"

#include "pc/facts/bda.h"

#include "pc/facts/bda.h"

#include <array>
#include <cctype>

namespace pc::keys {

namespace {

struct MainKey {
    char plain, shifted;
    u8 scan;
};

// The main block of the US layout, by scan code.
constexpr std::array<MainKey, 48> main_block{{
    {'1', '!', 0x02}, {'2', '@', 0x03}, {'3', '#', 0x04}, {'4', '$', 0x05},
    {'5', '%', 0x06}, {'6', '^', 0x07}, {'7', '&', 0x08}, {'8', '*', 0x09},
    {'9', '(', 0x0A}, {'0', ')', 0x0B}, {'-', '_', 0x0C}, {'=', '+', 0x0D},
    {'q', 'Q', 0x10}, {'w', 'W', 0x11}, {'e', 'E', 0x12}, {'r', 'R', 0x13},
    {'t', 'T', 0x14}, {'y', 'Y', 0x15}, {'u', 'U', 0x16}, {'i', 'I', 0x17},
    {'o', 'O', 0x18}, {'p', 'P', 0x19}, {'[', '{', 0x1A}, {']', '}', 0x1B},
    {'a', 'A', 0x1E}, {'s', 'S', 0x1F}, {'d', 'D', 0x20}, {'f', 'F', 0x21},
    {'g', 'G', 0x22}, {'h', 'H', 0x23}, {'j', 'J', 0x24}, {'k', 'K', 0x25},
    {'l', 'L', 0x26}, {';', ':', 0x27}, {'\'', '"', 0x28}, {'`', '~', 0x29},
    {'\\', '|', 0x2B}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E},
    {'v', 'V', 0x2F}, {'b', 'B', 0x30}, {'n', 'N', 0x31}, {'m', 'M', 0x32},
    {',', '<', 0x33}, {'.', '>', 0x34}, {'/', '?', 0x35}, {' ', ' ', 0x39},
}};

const MainKey* find_main(char ch, bool& shifted) {
    for (const auto& k : main_block) {
        if (k.plain == ch || k.shifted == ch) {
            shifted = k.shifted == ch && k.plain != ch;
            return &k;
        }
    }
    return nullptr;
}

constexpr u16 word(u8 scan, u8 ascii) { return u16(scan << 8 | ascii); }

// Scan codes of the cursor block: plain, with Ctrl, with Alt.
struct CursorKey {
    Named key;
    u8 plain, ctrl, alt;
};
constexpr std::array<CursorKey, 10> cursor_block{{
    {Named::home, 0x47, 0x77, 0x97}, {Named::up, 0x48, 0x8D, 0x98},
    {Named::pgup, 0x49, 0x84, 0x99}, {Named::left, 0x4B, 0x73, 0x9B},
    {Named::right, 0x4D, 0x74, 0x9D}, {Named::end, 0x4F, 0x75, 0x9F},
    {Named::down, 0x50, 0x91, 0xA0}, {Named::pgdn, 0x51, 0x76, 0xA1},
    {Named::ins, 0x52, 0x92, 0xA2}, {Named::del, 0x53, 0x93, 0xA3},
}};

std::optional<u16> function_key(int n, u8 mods) {
    // F1-F10 are 3Bh-44h, with Shift 54h-5Dh, Ctrl 5Eh-67h, Alt 68h-71h;
    // F11 and F12 came later and sit at 85h-8Ch.
    if (n <= 10) {
        const u8 base = (mods & mod::alt) ? 0x68 : (mods & mod::ctrl) ? 0x5E
                        : (mods & mod::shift) ? 0x54 : 0x3B;
        return word(u8(base + n - 1), 0);
    }
    const u8 base = (mods & mod::alt) ? 0x8B : (mods & mod::ctrl) ? 0x89
                    : (mods & mod::shift) ? 0x87 : 0x85;
    return word(u8(base + n - 11), 0);
}

std::optional<u16> named_word(Named k, u8 mods) {
    const bool alt = mods & mod::alt, ctrl = mods & mod::ctrl, shift = mods & mod::shift;
    switch (k) {
    case Named::none: return std::nullopt;
    case Named::esc: return alt ? word(0x01, 0) : word(0x01, 0x1B);
    case Named::enter: return alt ? word(0x1C, 0) : ctrl ? word(0x1C, 0x0A) : word(0x1C, 0x0D);
    case Named::tab:
        return alt ? word(0xA5, 0) : ctrl ? word(0x94, 0) : shift ? word(0x0F, 0) : word(0x0F, 0x09);
    case Named::backspace: return alt ? word(0x0E, 0) : ctrl ? word(0x0E, 0x7F) : word(0x0E, 0x08);
    case Named::brk: return ctrl ? std::optional<u16>(0x0000) : std::nullopt;
    default: break;
    }
    if (k >= Named::f1 && k <= Named::f12) return function_key(int(k) - int(Named::f1) + 1, mods);
    for (const auto& c : cursor_block)
        if (c.key == k) return word(alt ? c.alt : ctrl ? c.ctrl : c.plain, 0);
    return std::nullopt;
}

std::optional<u16> char_word(char ch, u8 mods) {
    bool shifted = false;
    const MainKey* k = find_main(ch, shifted);
    if (!k) return std::nullopt;
    const u8 scan = k->scan;
    if (mods & mod::alt) {
        if (ch == ' ') return word(scan, ' ');
        if (scan >= 0x02 && scan <= 0x0D) return word(u8(0x78 + scan - 0x02), 0); // Alt+1 .. Alt+=
        return word(scan, 0);
    }
    if (mods & mod::ctrl) {
        const char p = k->plain;
        if (p >= 'a' && p <= 'z') return word(scan, u8(p - 'a' + 1));
        switch (p) {
        case '[': return word(scan, 0x1B);
        case '\\': return word(scan, 0x1C);
        case ']': return word(scan, 0x1D);
        case '6': return word(scan, 0x1E);
        case '-': return word(scan, 0x1F);
        case '2': return word(scan, 0x00);
        case ' ': return word(scan, ' ');
        default: return std::nullopt;
        }
    }
    char out = ch;
    if (mods & mod::shift) out = k->shifted;
    (void)shifted;
    return word(scan, u8(out));
}

} // namespace

std::optional<u16> bios_word(Key k, u8 mods) {
    if (k.named != Named::none) return named_word(k.named, mods);
    return char_word(k.ch, mods);
}

std::optional<Named> named_key(std::string_view name) {
    struct Entry {
        std::string_view name;
        Named key;
    };
    static constexpr Entry names[] = {
        {"esc", Named::esc},     {"escape", Named::esc},   {"enter", Named::enter},
        {"return", Named::enter}, {"tab", Named::tab},     {"backspace", Named::backspace},
        {"bs", Named::backspace}, {"f1", Named::f1},       {"f2", Named::f2},
        {"f3", Named::f3},       {"f4", Named::f4},        {"f5", Named::f5},
        {"f6", Named::f6},       {"f7", Named::f7},        {"f8", Named::f8},
        {"f9", Named::f9},       {"f10", Named::f10},      {"f11", Named::f11},
        {"f12", Named::f12},     {"up", Named::up},        {"down", Named::down},
        {"left", Named::left},   {"right", Named::right},  {"home", Named::home},
        {"end", Named::end},     {"pgup", Named::pgup},    {"pageup", Named::pgup},
        {"pgdn", Named::pgdn},   {"pagedown", Named::pgdn}, {"ins", Named::ins},
        {"insert", Named::ins},  {"del", Named::del},      {"delete", Named::del},
        {"break", Named::brk},   {"pause", Named::brk},
        {"capslock", Named::caps_lock}, {"numlock", Named::num_lock},
        {"scrolllock", Named::scroll_lock},
    };
    for (const auto& e : names) {
        if (e.name.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) == e.name[i];
        if (same) return e.key;
    }
    return std::nullopt;
}

bool shifted_char(char ch) {
    bool shifted = false;
    return find_main(ch, shifted) && shifted;
}

u8 toggle_bit(Named k) {
    switch (k) {
    case Named::caps_lock: return bda::shift::caps_lock;
    case Named::num_lock: return bda::shift::num_lock;
    case Named::scroll_lock: return bda::shift::scroll_lock;
    case Named::ins: return bda::shift::insert;
    default: return 0;
    }
}

std::string_view key_names() {
    return "Esc (Escape)  Enter (Return)  Tab  Backspace (BS)\n"
           "Space  F1 .. F12  Up  Down  Left  Right  Home  End\n"
           "PgUp (PageUp)  PgDn (PageDown)  Ins (Insert)\n"
           "Del (Delete)  CapsLock  NumLock  ScrollLock  lt  gt";
}

u8 scan_of(char ch) {
    bool shifted = false;
    const MainKey* k = find_main(ch, shifted);
    return k ? k->scan : 0;
}

u8 shift_flags(u8 mods, bool right_shift) {
    u8 bits = 0;
    if (mods & mod::shift) bits |= bda::shift::left_shift;
    if (right_shift) bits |= bda::shift::right_shift;
    if (mods & mod::ctrl) bits |= bda::shift::ctrl;
    if (mods & mod::alt) bits |= bda::shift::alt;
    return bits;
}

} // namespace pc::keys
