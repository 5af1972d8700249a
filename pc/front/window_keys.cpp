#include "pc/front/window_keys.h"

#include "pc/facts/bda.h"
#include "pc/dev/keys.h"

#include <SDL_keyboard.h>

namespace pc::front {

namespace {
std::optional<keys::Named> named_of(int sym) {
    using keys::Named;
    switch (sym) {
    case SDLK_ESCAPE: return Named::esc;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Named::enter;
    case SDLK_TAB: return Named::tab;
    case SDLK_BACKSPACE: return Named::backspace;
    case SDLK_UP: return Named::up;
    case SDLK_DOWN: return Named::down;
    case SDLK_LEFT: return Named::left;
    case SDLK_RIGHT: return Named::right;
    case SDLK_HOME: return Named::home;
    case SDLK_END: return Named::end;
    case SDLK_PAGEUP: return Named::pgup;
    case SDLK_PAGEDOWN: return Named::pgdn;
    case SDLK_INSERT: return Named::ins;
    case SDLK_DELETE: return Named::del;
    case SDLK_PAUSE:
    case SDLK_CANCEL: return Named::brk; // Ctrl+Pause arrives as either
    default: break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return Named(int(Named::f1) + (sym - SDLK_F1));
    return std::nullopt;
}
} // namespace

std::optional<u16> window_key_word(int sym, unsigned mods) {
    u8 m = 0;
    if (mods & KMOD_SHIFT) m |= keys::mod::shift;
    if (mods & KMOD_CTRL) m |= keys::mod::ctrl;
    if (mods & KMOD_ALT) m |= keys::mod::alt;
    if (sym == SDLK_CANCEL) m |= keys::mod::ctrl; // the key Ctrl turns Pause into
    if (auto n = named_of(sym)) return keys::bios_word({0, *n}, m);
    if (sym <= 0 || sym > 0x7E) return std::nullopt;
    char ch = char(sym);
    // Caps Lock turns letters to capitals, and Shift then back.
    if (ch >= 'a' && ch <= 'z' && (mods & KMOD_CAPS)) {
        if (m & keys::mod::shift) m &= u8(~keys::mod::shift);
        else ch = char(ch - 'a' + 'A');
    }
    return keys::bios_word({ch, keys::Named::none}, m);
}

u8 window_shift_bits(unsigned mods) {
    u8 m = 0;
    if (mods & KMOD_LSHIFT) m |= keys::mod::shift;
    if (mods & KMOD_CTRL) m |= keys::mod::ctrl;
    if (mods & KMOD_ALT) m |= keys::mod::alt;
    return keys::shift_flags(m, mods & KMOD_RSHIFT);
}

} // namespace pc::front
