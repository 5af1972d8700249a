// Key input: BIOS key words and shift flags to the library's key codes
// (characters, extended keys, Space chords, mouse buttons, title-box
// clicks and, in Hangul mode, jamo keys of the 2-set or 3-set keyboard),
// and the composed input that feeds jamo keys to the automaton and shows
// the syllable being composed at the text position.
//
// The key codes are in libs/menu_runtime/key_codes.h, shared with the shell.
#pragma once
#include "libs/hangul/hlib.h"
#include "libs/menu_runtime/key_codes.h"

namespace hangul {

namespace keycode = rt::keycode;

// The 3-set tables cover scan codes 0-53.
constexpr int kbd3_scans = 54;
extern const u16 kbd3_plain[kbd3_scans];
extern const u16 kbd3_shift[kbd3_scans];
// The 2-set jamo key of each letter A-Z, without and with Shift.
extern const u8 kbd2_letters[26][2];

// INT 16h with AH = service. The key test (odd services) gives 0 for no key
// and -1 for a waiting word 0000h; service 2 the shift flags; the others
// the key word.
int hin_bioskey(hlib& h, u8 service);
i16 hin_read_key(hlib& h);
i16 hin_get_key(hlib& h, bool poll);
i16 hin_mouse_key(hlib& h);
i16 hin_key_or_box(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2);
// A keyboard test that takes no key: the machine's mouse and keyboard
// report at such polls, so a loop that waits on a mouse button calls it.
void h_poll_idle(hlib& h);
bool hin_is_keypad(u8 scan);
i16 hin_space_chord(hlib& h, i16 key);

void hin_idle(hlib& h);
inline void hin_set_idle(hlib& h, routine_fn f) {
    h.key.idle = f ? f : hin_no_idle;
}
inline void hin_reset_idle(hlib& h) {
    h.key.idle = hin_no_idle;
}
inline void hin_mouse_keys_on(hlib& h) {
    h.key.mouse_keys = 1;
}
inline void hin_mouse_keys_off(hlib& h) {
    h.key.mouse_keys = 0;
}

// The composed input's pieces, at the text position (x, y).
void hin_show_composing(hlib& h, i16 x, i16 y, far_ptr<char> text);
void hin_key_jamo(hlib& h, u16 n, i16 x, i16 y);
void hin_key_other(hlib& h, i16 x, i16 y);
// 1: an ordinary Backspace; 2: the composition went; 0: a jamo went.
u16 hin_key_backspace(hlib& h, i16 x, i16 y);
void hin_clear_cur(hlib& h);
void hin_clear_buf(hlib& h);

// Functions called by name.
void _H_GETKEY(hlib& h);
void H_INITCODE(hlib& h);
void H_PUTKEY(hlib& h);
void H_SHIFT(hlib& h);
void H_KEYSTEP(hlib& h);
void H_INCOLOR(hlib& h);
void H_GETINCOL(hlib& h);
void H_INATTR(hlib& h);

} // namespace hangul
