#include "pc/front/screen.h"

#include "pc/front/text_picture.h"
#include "pc/machine/machine.h"

namespace pc::front {

namespace {
Image take(Picture&& p) {
    Image img;
    img.width = p.width;
    img.height = p.height;
    img.rgb = std::move(p.rgb);
    return img;
}
} // namespace

Image render_screen(Machine& m, BlinkPhase phase) {
    Picture p;
    if (const Vga* v = m.vga(); v && v->graphics()) {
        v->render(p);
        return take(std::move(p));
    }
    if (const Hercules* h = m.hercules(); h && h->graphics()) {
        h->render(p);
        return take(std::move(p));
    }
    return render_text(m.video(), phase);
}

} // namespace pc::front
