// The picture the display shows now, whatever the mode: the text page, the
// VGA's planar graphics or the Hercules card's graphics page.
#pragma once
#include "pc/front/image.h"

namespace pc {
class Machine;
}

namespace pc::front {

Image render_screen(Machine& m);

} // namespace pc::front
