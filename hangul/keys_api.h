// The key reader's entries that the message windows and button dialogs
// wait through, and the key codes they answer.
#pragma once
#include "hangul/hlib.h"

namespace hangul {

namespace key {
constexpr i16 none = -1, tab = 9, enter = 13, esc = 27, space = 32, extended = 256, left = 331,
              right = 333, mouse_left = 400, mouse_right = 401, mouse_middle = 402, box1 = 403,
              box2 = 404;
}

// One key as a key code; with poll set, -1 when none is waiting and the
// mouse buttons as 400-402.
i16 hin_get_key(hlib& h, u16 poll);
// A polling read that also answers a left click on a title box of the
// window at (x1, y1)-(x2, y2): 403 or 404 once the button is up again.
i16 hin_key_or_box(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2);

// A keyboard test that takes no key: the machine's mouse and keyboard
// report at such polls, so a loop that waits on a mouse button calls it.
inline void h_poll_idle(hlib& h) {
    (void)h.dos.bioskey(1);
}

} // namespace hangul
