#include "host/call_program.h"

#include "libs/hangul/calls.h"
#include "libs/hangul/video.h"

namespace host {

namespace {
// The drawing operations offered by name, their numeric parameters in order.
void define_drawing(hangul::hlib& h) {
    auto n = [&h](int i) { return h.rt.rt_param_num(i); };
    using namespace hangul;
    h.rt.define("h_fill_rect", [&h, n] { h_fill_rect(h, n(1), n(2), n(3), n(4), u16(n(5))); });
    h.rt.define("h_hline", [&h, n] { h_hline(h, n(1), n(2), n(3), u16(n(4))); });
    h.rt.define("h_vline", [&h, n] { h_vline(h, n(1), n(2), n(3), u16(n(4))); });
    h.rt.define("h_line", [&h, n] { h_line(h, n(1), n(2), n(3), n(4), u16(n(5))); });
    h.rt.define("h_put_pixel", [&h, n] { h_put_pixel(h, n(1), n(2), u16(n(3))); });
    h.rt.define("h_get_pixel", [&h, n] { h.rt.rt_ret_num(h_get_pixel(h, n(1), n(2))); });
    h.rt.define("h_scroll_up", [&h, n] { h_scroll_up(h, n(1), n(2), n(3), n(4), n(5), u16(n(6))); });
    h.rt.define("h_scroll_down", [&h, n] { h_scroll_down(h, n(1), n(2), n(3), n(4), n(5), u16(n(6))); });
    h.rt.define("h_clear_screen", [&h] { h_clear_screen(h); });
}
} // namespace

int call_program::main(int, char**) {
    rt::MenuRuntime rt(*this);
    hangul::hlib lib(*this, rt);
    hangul::h_define_calls(lib);
    define_drawing(lib);
    try {
        for (std::size_t i = 0; i < calls_.size(); ++i) {
            // What the key script does between two calls reaches the
            // machine, so a script can move the mouse for M_GETX.
            if (i) machine_.step_script();
            transcript_ += rt::run_calls(rt, {calls_[i]}, &failed_);
        }
    } catch (const pc::program_exit&) {
        // A call ended the run (__QUIT): what ran until then is kept.
        transcript_ += "(the run ended)\n";
        throw;
    }
    if (hold_) getch();
    return 0;
}

} // namespace host
