#include "pc/front/window.h"

#include "pc/front/screen.h"
#include "pc/front/window_keys.h"
#include "pc/machine.h"

#include <SDL.h>

namespace pc::front {

namespace {
constexpr u32 wait_slice_ms = 100;
constexpr u8 shift_bits_all = bda::shift::right_shift | bda::shift::left_shift |
                              bda::shift::ctrl | bda::shift::alt;

bool is_modifier(SDL_Keycode k) {
    switch (k) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK: return true;
    default: return false;
    }
}
} // namespace

struct Window::Impl {
    int fixed_scale;
    int scale = 1;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int tex_w = 0, tex_h = 0;

    ~Impl() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    int fit(int w, int h) const {
        if (fixed_scale) return fixed_scale;
        SDL_Rect usable{0, 0, 1280, 800};
        SDL_GetDisplayUsableBounds(0, &usable);
        int s = 1;
        while (w * (s + 1) <= usable.w && h * (s + 1) <= usable.h - 40 && s < 8) ++s;
        return s;
    }

    // A new screen size: a new texture and a window of the new size.
    void resize(int w, int h) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        tex_w = w;
        tex_h = h;
        scale = fit(w, h);
        SDL_SetWindowSize(window, w * scale, h * scale);
        SDL_RenderSetLogicalSize(renderer, w, h);
        SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    }

    void handle(Machine& m, const SDL_Event& e) {
        Keyboard& kbd = m.keyboard();
        switch (e.type) {
        case SDL_QUIT: throw stop_run{};
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const unsigned mods = e.key.keysym.mod;
            kbd.set_shift_flags(shift_bits_all, false);
            kbd.set_shift_flags(window_shift_bits(mods), true);
            if (e.type == SDL_KEYUP || is_modifier(e.key.keysym.sym)) break;
            if (auto w = window_key_word(e.key.keysym.sym, mods)) kbd.store(*w);
            break;
        }
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int x = 0, y = 0;
            const u32 held = SDL_GetMouseState(&x, &y);
            u8 buttons = 0;
            if (held & SDL_BUTTON(SDL_BUTTON_LEFT)) buttons |= Mouse::left;
            if (held & SDL_BUTTON(SDL_BUTTON_RIGHT)) buttons |= Mouse::right;
            if (held & SDL_BUTTON(SDL_BUTTON_MIDDLE)) buttons |= Mouse::middle;
            m.mouse().report(x / scale, y / scale, buttons);
            break;
        }
        default: break;
        }
    }
};

Window::Window(int scale) : p_(std::make_unique<Impl>()) { p_->fixed_scale = scale; }
Window::~Window() = default;

std::string Window::open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("cannot open a window: ") + SDL_GetError();
    // Without a display SDL falls back to drivers that show nothing; a
    // window nobody can see would wait for keys forever. They stay usable
    // when asked for by name (SDL_VIDEODRIVER).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return "cannot open a window: no display (DISPLAY or WAYLAND_DISPLAY is not set)";
    }
    p_->window = SDL_CreateWindow("mirtel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 400, 0);
    if (p_->window) p_->renderer = SDL_CreateRenderer(p_->window, -1, 0);
    if (!p_->renderer) {
        std::string err = std::string("cannot open a window: ") + SDL_GetError();
        p_.reset(new Impl{p_->fixed_scale});
        return err;
    }
    return {};
}

void Window::present(Machine& m) {
    const Image img = render_screen(m);
    if (img.width != p_->tex_w || img.height != p_->tex_h) p_->resize(img.width, img.height);
    SDL_UpdateTexture(p_->texture, nullptr, img.rgb.data(), img.width * int(sizeof(u32)));
    SDL_RenderClear(p_->renderer);
    SDL_RenderCopy(p_->renderer, p_->texture, nullptr, nullptr);
    SDL_RenderPresent(p_->renderer);
}

void Window::input(Machine& m, Wait w) {
    SDL_Event e;
    if (w == Wait::poll) {
        while (SDL_PollEvent(&e)) p_->handle(m, e);
        return;
    }
    if (!SDL_WaitEventTimeout(&e, int(wait_slice_ms))) return;
    p_->handle(m, e);
    while (SDL_PollEvent(&e)) p_->handle(m, e);
}

// The owed time is waited for the next event, which is handled at once.
std::chrono::nanoseconds Window::idle(Machine& m, std::chrono::nanoseconds t) {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    SDL_Event e;
    if (SDL_WaitEventTimeout(
            &e, int(std::max<std::int64_t>(1, duration_cast<milliseconds>(t).count())))) {
        p_->handle(m, e);
        const auto waited = steady_clock::now() - start;
        return waited >= t ? nanoseconds(0) : duration_cast<nanoseconds>(t - waited);
    }
    return nanoseconds(0);
}

} // namespace pc::front
