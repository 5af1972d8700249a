#include "pc/front/window.h"

#include "pc/front/screen.h"
#include "pc/front/sdl_library.h"
#include "pc/front/text_picture.h"
#include "pc/dev/font8x16.h"
#include "pc/front/term_render.h"
#include "pc/front/window_fit.h"
#include "pc/front/window_keys.h"
#include "pc/machine/machine.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace pc::front {

namespace {
constexpr int wait_slice_ms = 100;
// A program polling the keyboard asks the window system at most this often
// (each ask is a round of messages with the display server).
constexpr auto look_interval = std::chrono::milliseconds(5);
// The picture fills a 4:3 box as on a VGA monitor, whatever the mode's pixels.
constexpr int box_w = 640, box_h = 480;
constexpr u8 shift_bits_all = bda::shift::right_shift | bda::shift::left_shift |
                              bda::shift::ctrl | bda::shift::alt;
constexpr u8 lock_bits_all = bda::shift::caps_lock | bda::shift::num_lock | bda::shift::scroll_lock;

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

// SDL's own log lines are not ours to show.
void no_log(void*, int, SDL_LogPriority, const char*) {}

// Runs `f` with the standard error stream shut, for the libraries SDL loads
// that print on their own while they look for a display.
template <class F> auto quietly(F f) {
    const int saved = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, 2);
    auto r = f();
    if (saved >= 0) {
        dup2(saved, 2);
        close(saved);
    }
    if (null >= 0) close(null);
    return r;
}

// Whether the renderer draws with the processor: SDL's own software
// renderer, or OpenGL done by Mesa's software rasterisers (what a display
// without a GPU, Xvfb for one, gets). Each present of such a renderer
// scales and copies the whole window, on several threads; the window's own
// surface sends only the rectangles that changed.
bool renders_in_software(const SdlLibrary& s, SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (s.SDL_GetRendererInfo(r, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (!info.name || std::string_view(info.name).substr(0, 6) != "opengl") return false;
    // The renderer's context is current: ask it who draws.
    using get_string = const unsigned char* (*)(unsigned);
    const auto get = reinterpret_cast<get_string>(s.SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned gl_renderer = 0x1F01;
    const unsigned char* who = get ? get(gl_renderer) : nullptr;
    if (!who) return false;
    const std::string_view name(reinterpret_cast<const char*>(who));
    for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (name.find(soft) != std::string_view::npos) return true;
    return false;
}

// One picture colour (0xRRGGBB) as a pixel of the surface's format.
u32 surface_pixel(const SdlLibrary& s, const SDL_PixelFormat* f, u32 c) {
    const u8 r = u8(c >> 16), g = u8(c >> 8), b = u8(c);
    if (f->BytesPerPixel == 1) return s.SDL_MapRGB(f, r, g, b);
    return u32(r >> f->Rloss) << f->Rshift | u32(g >> f->Gloss) << f->Gshift |
           u32(b >> f->Bloss) << f->Bshift | f->Amask;
}
} // namespace

struct Window::Impl {
    int fixed_scale = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // The picture goes into the window's surface, not through the renderer
    // (which then is null): see renders_in_software.
    bool use_surface = false;
    Sent sent;
    int tex_w = 0, tex_h = 0; // the picture's size
    std::chrono::steady_clock::time_point opened = std::chrono::steady_clock::now();
    // What the window shows: the picture, and what it was drawn from (in a
    // text mode the page and the blinks, on the VGA's graphics its count of
    // changes). `redraw`: the window needs it drawn again (shown,
    // uncovered, resized), whatever changed.
    struct Key {
        Frame frame;
        bool cursor_on = false, text_on = false;
        bool graphics = false;
        std::uint64_t vga_changes = 0;
        // The Hercules card's memory is plain memory with no count of
        // changes: its registers and a copy of its 64 KiB.
        std::vector<u8> herc;
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> shown_key;
    Image shown;
    bool redraw = true;
    std::chrono::steady_clock::time_point next_look{};
    bool take_first_locks = true; // the host's lock state at the first picture

    ~Impl() {
        if (!window) return;
        const SdlLibrary& s = sdl();
        if (texture) s.SDL_DestroyTexture(texture);
        if (renderer) s.SDL_DestroyRenderer(renderer);
        s.SDL_DestroyWindow(window);
        s.SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    std::int64_t elapsed_ns() const {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - opened)
            .count();
    }

    // What the picture would be drawn from now: the text page with the
    // blinks where they show (the cursor, blinking characters), or the
    // VGA's count of changes, the Hercules card's memory and registers.
    std::optional<Key> picture_key(Machine& m) const {
        if (const Vga* v = m.vga(); v && v->graphics()) {
            Key k;
            k.graphics = true;
            k.vga_changes = v->changes();
            return k;
        }
        if (const Hercules* h = m.hercules(); h && h->graphics()) {
            Key k;
            k.graphics = true;
            k.herc.assign(h->memory(), h->memory() + herc::memory_size);
            for (u8 i = 0; i < herc::crtc::count; ++i) k.herc.push_back(h->crtc_reg(i));
            k.herc.push_back(h->mode_reg());
            k.herc.push_back(h->config_reg());
            return k;
        }
        Key k;
        k.frame = capture(m.video());
        const BlinkPhase phase = blink_phase(elapsed_ns());
        k.cursor_on = k.frame.cursor_visible && phase.cursor;
        bool blinking = false;
        for (std::size_t i = 1; k.frame.blink && !blinking && i < k.frame.page.size(); i += 2)
            blinking = k.frame.page[i] & 0x80;
        k.text_on = !blinking || phase.text;
        return k;
    }

    // The text cells that look different under `now` than under `before`:
    // those whose bytes changed, the blinking ones when their phase turned,
    // and the cursor's old and new cells when it moved or blinked.
    static std::vector<bool> changed_cells(const Key& before, const Key& now) {
        constexpr int cells = Video::rows * Video::columns;
        std::vector<bool> out(cells);
        const auto& a = before.frame.page;
        const auto& b = now.frame.page;
        const bool all = before.frame.blink != now.frame.blink;
        const bool blinks_turned = now.frame.blink && before.text_on != now.text_on;
        for (int i = 0; i < cells; ++i)
            out[std::size_t(i)] = all || a[2 * std::size_t(i)] != b[2 * std::size_t(i)] ||
                                  a[2 * std::size_t(i) + 1] != b[2 * std::size_t(i) + 1] ||
                                  (blinks_turned && (b[2 * std::size_t(i) + 1] & 0x80));
        auto cursor_cell = [&](const Key& k) {
            const Frame& f = k.frame;
            if (k.cursor_on && f.cursor_row < Video::rows && f.cursor_col < Video::columns)
                out[std::size_t(f.cursor_row * Video::columns + f.cursor_col)] = true;
        };
        if (before.cursor_on != now.cursor_on || before.frame.cursor_row != now.frame.cursor_row ||
            before.frame.cursor_col != now.frame.cursor_col) {
            cursor_cell(before);
            cursor_cell(now);
        }
        return out;
    }

    // The window on the display it opens on: the largest whole multiple of
    // 640x480 that fits its usable area (title bar and panels left out),
    // centred there.
    void place() {
        const SdlLibrary& s = sdl();
        const int display = std::max(0, s.SDL_GetWindowDisplayIndex(window));
        SDL_Rect usable{0, 0, 1280, 960};
        s.SDL_GetDisplayUsableBounds(display, &usable);
        const int scale = fixed_scale ? fixed_scale : fit_scale(usable.w, usable.h - 40);
        s.SDL_SetWindowSize(window, box_w * scale, box_h * scale);
        s.SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }

    // The host's lock keys, as they stand now, into the BIOS toggle bits.
    static void take_locks(Keyboard& kbd, unsigned mods) {
        u8 bits = 0;
        if (mods & KMOD_CAPS) bits |= bda::shift::caps_lock;
        if (mods & KMOD_NUM) bits |= bda::shift::num_lock;
        if (mods & KMOD_SCROLL) bits |= bda::shift::scroll_lock;
        kbd.set_shift_flags(lock_bits_all, false);
        kbd.set_shift_flags(bits, true);
    }

    // The changed boxes into the texture, and the whole window drawn again
    // from it (a renderer presents whole frames).
    void draw_texture(const Image& img, const std::vector<Box>& changed) {
        const SdlLibrary& s = sdl();
        const int pitch = img.width * int(sizeof(u32));
        for (const Box& b : changed) {
            const SDL_Rect r{b.x, b.y, b.w, b.h};
            s.SDL_UpdateTexture(texture, &r, &img.rgb[std::size_t(b.y) * std::size_t(img.width) + std::size_t(b.x)],
                                pitch);
        }
        int w = 0, h = 0;
        s.SDL_GetRendererOutputSize(renderer, &w, &h);
        const Box b = letterbox(w, h);
        const SDL_Rect box{b.x, b.y, b.w, b.h};
        s.SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        s.SDL_RenderClear(renderer);
        s.SDL_RenderCopy(renderer, texture, nullptr, &box);
        s.SDL_RenderPresent(renderer);
        count(changed);
    }

    void count(const std::vector<Box>& changed) {
        ++sent.pictures;
        for (const Box& b : changed) sent.pixels += static_cast<long long>(b.w) * b.h;
    }

    // The changed boxes scaled into the window's surface, and only their
    // rectangles sent to the display; `full`: the whole window, bars too.
    void draw_surface(const Image& img, const std::vector<Box>& changed, bool full) {
        const SdlLibrary& s = sdl();
        // Asked each time: a resized window has a new surface.
        SDL_Surface* surf = s.SDL_GetWindowSurface(window);
        if (!surf || img.width <= 0 || img.height <= 0) return;
        const SDL_PixelFormat* f = surf->format;
        const int bpp = f->BytesPerPixel;
        const Box box = letterbox(surf->w, surf->h);
        if (box.w <= 0 || box.h <= 0) return;
        if (full) s.SDL_FillRect(surf, nullptr, surface_pixel(s, f, 0));
        std::vector<SDL_Rect> rects;
        for (const Box& b : changed) {
            const Box d = shown_in(b, img.width, img.height, box);
            for (int y = d.y; y < d.y + d.h; ++y) {
                const u32* from =
                    &img.rgb[std::size_t(std::int64_t(y - box.y) * img.height / box.h) * std::size_t(img.width)];
                u8* to = static_cast<u8*>(surf->pixels) + std::size_t(y) * std::size_t(surf->pitch);
                for (int x = d.x; x < d.x + d.w; ++x) {
                    const u32 v = surface_pixel(s, f, from[std::int64_t(x - box.x) * img.width / box.w]);
                    std::memcpy(to + std::size_t(x) * std::size_t(bpp), &v, std::size_t(bpp));
                }
            }
            rects.push_back({d.x, d.y, d.w, d.h});
        }
        if (full) s.SDL_UpdateWindowSurface(window);
        else s.SDL_UpdateWindowSurfaceRects(window, rects.data(), int(rects.size()));
        count(changed);
    }

    void handle(Machine& m, const SDL_Event& e) {
        Keyboard& kbd = m.keyboard();
        const SdlLibrary& s = sdl();
        switch (e.type) {
        case SDL_QUIT: throw stop_run{};
        case SDL_WINDOWEVENT: redraw = true; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const unsigned mods = e.key.keysym.mod;
            kbd.set_shift_flags(shift_bits_all, false);
            kbd.set_shift_flags(window_shift_bits(mods), true);
            take_locks(kbd, unsigned(s.SDL_GetModState()));
            if (e.type == SDL_KEYUP || is_modifier(e.key.keysym.sym)) break;
            if (auto w = window_key_word(e.key.keysym.sym, mods)) kbd.press(*w);
            break;
        }
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int x = 0, y = 0, w = 0, h = 0;
            const u32 held = s.SDL_GetMouseState(&x, &y);
            s.SDL_GetWindowSize(window, &w, &h);
            u8 buttons = 0;
            if (held & SDL_BUTTON(SDL_BUTTON_LEFT)) buttons |= Mouse::left;
            if (held & SDL_BUTTON(SDL_BUTTON_RIGHT)) buttons |= Mouse::right;
            if (held & SDL_BUTTON(SDL_BUTTON_MIDDLE)) buttons |= Mouse::middle;
            const Box box = letterbox(w, h);
            if (box.w <= 0 || box.h <= 0 || tex_w <= 0) break;
            const int px = std::clamp(int(std::int64_t(x - box.x) * tex_w / box.w), 0, tex_w - 1);
            const int py = std::clamp(int(std::int64_t(y - box.y) * tex_h / box.h), 0, tex_h - 1);
            m.mouse().report(px, py, buttons);
            break;
        }
        default: break;
        }
    }
};

Window::Window(int scale) : p_(std::make_unique<Impl>()) { p_->fixed_scale = scale; }
Window::~Window() = default;

std::string Window::open() {
    if (std::string e = load_sdl(); !e.empty()) return e;
    const SdlLibrary& s = sdl();
    s.SDL_LogSetOutputFunction(no_log, nullptr);
    s.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    s.SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (quietly([&] { return s.SDL_InitSubSystem(SDL_INIT_VIDEO); }) != 0)
        return std::string("cannot open a window: ") + s.SDL_GetError();
    // Without a display SDL falls back to drivers that show nothing; a
    // window nobody can see would wait for keys forever. They stay usable
    // when asked for by name (SDL_VIDEODRIVER).
    const char* d = s.SDL_GetCurrentVideoDriver();
    const std::string driver = d ? d : "";
    if ((driver == "offscreen" || driver == "dummy") && !s.SDL_getenv("SDL_VIDEODRIVER")) {
        s.SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return "cannot open a window: no display (DISPLAY or WAYLAND_DISPLAY is not set)";
    }
    p_->window = quietly([&] {
        return s.SDL_CreateWindow("mirtel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, box_w, box_h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    });
    if (p_->window) p_->renderer = s.SDL_CreateRenderer(p_->window, -1, 0);
    if (p_->renderer && renders_in_software(s, p_->renderer)) {
        s.SDL_DestroyRenderer(p_->renderer);
        p_->renderer = nullptr;
        // The surface goes to the display as it is (X11's shared-memory
        // images), not through a renderer's texture once more.
        s.SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        p_->use_surface = s.SDL_GetWindowSurface(p_->window) != nullptr;
        if (!p_->use_surface) p_->renderer = s.SDL_CreateRenderer(p_->window, -1, 0);
    }
    if (!p_->renderer && !p_->use_surface) {
        std::string err = std::string("cannot open a window: ") + s.SDL_GetError();
        const int scale = p_->fixed_scale;
        if (p_->window) s.SDL_DestroyWindow(p_->window);
        p_->window = nullptr;
        s.SDL_QuitSubSystem(SDL_INIT_VIDEO);
        p_ = std::make_unique<Impl>();
        p_->fixed_scale = scale;
        return err;
    }
    s.SDL_SetWindowMinimumSize(p_->window, box_w / 2, box_h / 2);
    p_->place();
    s.SDL_ShowWindow(p_->window);
    SDL_Event none;
    s.SDL_PollEvent(&none); // lets the window show before the first picture
    return {};
}

bool Window::still(Machine& m) {
    if (p_->redraw || !p_->shown_key) return false;
    const auto k = p_->picture_key(m);
    return k && *k == *p_->shown_key;
}

// A picture like the one shown is not drawn again; of one that changed,
// only the boxes that changed are sent (a cursor blink is a few cells).
void Window::present(Machine& m) {
    const SdlLibrary& s = sdl();
    auto key = p_->picture_key(m);
    if (!p_->redraw && key && key == p_->shown_key) return;
    const bool text = key && !key->graphics;
    if (!p_->redraw && text && p_->shown_key && !p_->shown_key->graphics &&
        p_->shown.width == Video::columns * glyph_width && p_->shown.height == Video::rows * glyph_height) {
        // Text on text: only the cells that changed are drawn again, in the
        // blink phase the key was taken in.
        const std::vector<bool> cells = Impl::changed_cells(*p_->shown_key, *key);
        const BlinkPhase phase{key->cursor_on, key->text_on};
        p_->shown_key = std::move(key);
        const std::vector<Box> changed = cell_boxes(cells, Video::columns);
        if (changed.empty()) return;
        redraw_cells(p_->shown, m.video(), phase, cells);
        if (p_->use_surface) p_->draw_surface(p_->shown, changed, false);
        else p_->draw_texture(p_->shown, changed);
        return;
    }
    // Drawn in the key's blink phase, so that the picture is what the key says.
    Image img = render_screen(m, text ? BlinkPhase{key->cursor_on, key->text_on} : BlinkPhase{});
    p_->shown_key = std::move(key);
    const bool same_size = img.width == p_->shown.width && img.height == p_->shown.height;
    std::vector<Box> changed;
    if (!p_->redraw && same_size) {
        changed = changed_boxes(p_->shown, img);
        if (changed.empty()) return;
    }
    const bool full = p_->redraw || !same_size;
    p_->redraw = false;
    if (!same_size) {
        if (!p_->use_surface) {
            if (p_->texture) s.SDL_DestroyTexture(p_->texture);
            p_->texture = s.SDL_CreateTexture(p_->renderer, SDL_PIXELFORMAT_RGB888,
                                              SDL_TEXTUREACCESS_STREAMING, img.width, img.height);
        }
        p_->tex_w = img.width;
        p_->tex_h = img.height;
        p_->take_first_locks = true;
    }
    if (p_->take_first_locks) {
        Impl::take_locks(m.keyboard(), unsigned(s.SDL_GetModState()));
        p_->take_first_locks = false;
    }
    if (full) changed = {{0, 0, img.width, img.height}};
    if (p_->use_surface) p_->draw_surface(img, changed, full);
    else p_->draw_texture(img, changed);
    p_->shown = std::move(img);
}

void Window::input(Machine& m, Wait w) {
    const SdlLibrary& s = sdl();
    SDL_Event e;
    if (w != Wait::block) {
        const auto now = std::chrono::steady_clock::now();
        if (w == Wait::poll && now < p_->next_look) return;
        p_->next_look = now + look_interval;
        while (s.SDL_PollEvent(&e)) p_->handle(m, e);
        return;
    }
    // Waits no longer than the next turn of the blinks, so that the machine
    // shows it (it presents before each wait).
    const auto to_blink = int(next_blink_change(p_->elapsed_ns()) / 1'000'000) + 1;
    if (!s.SDL_WaitEventTimeout(&e, std::min(wait_slice_ms, to_blink))) return;
    p_->handle(m, e);
    while (s.SDL_PollEvent(&e)) p_->handle(m, e);
}

Window::Sent Window::sent() const { return p_->sent; }
bool Window::draws_into_surface() const { return p_->use_surface; }

// The owed time is waited for the next event, which is handled at once.
void Window::idle(Machine& m, std::chrono::nanoseconds t) {
    using namespace std::chrono;
    const SdlLibrary& s = sdl();
    SDL_Event e;
    if (s.SDL_WaitEventTimeout(
            &e, int(std::max<std::int64_t>(1, duration_cast<milliseconds>(t).count()))))
        p_->handle(m, e);
}

} // namespace pc::front
