// The picture the display shows now, whatever the mode: the text page, the
// VGA's planar graphics or the Hercules card's graphics page.
#pragma once
#include "pc/front/image.h"
#include "pc/front/text_picture.h"

namespace pc {
class Machine;
}

namespace pc::front {

// `phase`: where the text mode's blinks stand (graphics modes have none).
Image render_screen(Machine& m, BlinkPhase phase = {});

} // namespace pc::front
