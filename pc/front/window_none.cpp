// The window front end of a build without SDL2 (MIRTEL_WINDOW=OFF): asking
// for it says so.
#include "pc/front/window.h"

namespace pc::front {

struct Window::Impl {};

Window::Window(int) : p_(std::make_unique<Impl>()) {}
Window::~Window() = default;

std::string Window::open() {
    return "cannot open a window: this mirtel was built without it (MIRTEL_WINDOW=OFF); "
           "use --display terminal or none";
}

void Window::input(Machine&, Wait) {}
void Window::present(Machine&) {}
bool Window::still(Machine&) { return false; }
void Window::idle(Machine& m, std::chrono::nanoseconds t) { Frontend::idle(m, t); }
Window::Sent Window::sent() const { return {}; }
bool Window::draws_into_surface() const { return false; }

} // namespace pc::front
