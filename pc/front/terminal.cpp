#include "pc/front/terminal.h"

#include "pc/front/screen.h"
#include "pc/front/term_keys.h"
#include "pc/front/term_picture.h"
#include "pc/front/term_render.h"
#include "pc/machine/machine.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace pc::front {

namespace {

using Steady = std::chrono::steady_clock; // not the machine's pc::Clock

constexpr int in_fd = STDIN_FILENO, out_fd = STDOUT_FILENO;

// How long an ESC may wait for the rest of a sequence before it counts as
// the Esc key (terminals send a key's sequence in one write).
constexpr auto esc_timeout = std::chrono::milliseconds(50);
constexpr auto look_interval = std::chrono::milliseconds(10);
// A terminal answers the device-attributes query at once; one that has not
// answered after this long is taken to have no kitty keyboard protocol.
constexpr auto probe_limit = std::chrono::seconds(1);

// The kitty keyboard protocol (asked for with the other queries, see
// probe_queries). Push 1|2|8: disambiguate escape codes, report press, repeat
// and release, report every key (modifiers too) as an escape code.
constexpr std::string_view kitty_push = "\x1b[>11u";
constexpr std::string_view kitty_pop = "\x1b[<u\x1b[=0u";
// Alternate screen, cursor hidden, no automatic wrap at the last column,
// default colours, cleared.
constexpr std::string_view screen_enter = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
constexpr std::string_view screen_leave = "\x1b[0m\x1b[?7h\x1b[?1049l\x1b[?25h";
constexpr std::string_view screen_clear = "\x1b[0m\x1b[2J\x1b[H";
constexpr std::string_view bell = "\a";
constexpr std::string_view cursor_off = "\x1b[?25l";
// Mouse reports over the picture: presses and releases (1000), all motion
// (1003), in the SGR form (1006), in pixels where the terminal has it (1016).
constexpr std::string_view mouse_on = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
constexpr std::string_view mouse_pixels_on = "\x1b[?1016h";
constexpr std::string_view mouse_off = "\x1b[?1016l\x1b[?1006l\x1b[?1003l\x1b[?1000l";
// Asks for the text area's size in pixels (answered as CSI 4 ; h ; w t).
constexpr std::string_view area_query = "\x1b[14t";
constexpr std::string_view graphics_off_notice =
    "The program is in a graphics mode (graphics=off): mirtel --display window shows it.";

// BIOS text modes; the others are graphics.
bool text_mode(u8 mode) { return mode <= 3 || mode == 7; }

// Whether the display shows a graphics page: the VGA in a graphics mode, or
// the Hercules card switched to its graphics page by its own ports (the
// BIOS mode stays 7 then), or a BIOS graphics mode.
bool graphics_shown(Machine& m) {
    if (const Vga* v = m.vga(); v && v->graphics()) return true;
    if (const Hercules* h = m.hercules(); h && h->graphics()) return true;
    return !text_mode(m.video().mode());
}

const int stop_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
const int fatal_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
const int other_signals[] = {SIGWINCH, SIGTSTP, SIGCONT};

// What the signal handlers need to put the terminal back. It is the one
// piece of process-wide state of the front end: a handler can reach nothing
// else, and the terminal belongs to the process anyway.
struct TtyGuard {
    volatile sig_atomic_t armed = 0;   // the terminal is taken over
    volatile sig_atomic_t stop = 0;    // the stop signal that came, 0 if none
    volatile sig_atomic_t redraw = 0;  // resized or continued: size up, draw everything
    bool in_use = false;               // a Terminal is open
    termios saved{}, raw{};
    char enter[64] = {}, leave[160] = {};
    std::size_t enter_len = 0, leave_len = 0;
    int wake[2] = {-1, -1};            // self-pipe: a signal wakes the input wait
    struct sigaction old[16] = {};
    int old_sig[16] = {};
    int old_count = 0;
};
TtyGuard guard;

// Async-signal-safe pieces: write(), tcsetattr(), sigaction(), raise().
void write_raw(const char* p, std::size_t n) {
    while (n) {
        const ssize_t k = ::write(out_fd, p, n);
        if (k < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += k;
        n -= std::size_t(k);
    }
}
void put_back() {
    if (!guard.armed) return;
    guard.armed = 0;
    write_raw(guard.leave, guard.leave_len);
    ::tcsetattr(in_fd, TCSAFLUSH, &guard.saved);
}
void take_over() {
    ::tcsetattr(in_fd, TCSAFLUSH, &guard.raw);
    write_raw(guard.enter, guard.enter_len);
    guard.armed = 1;
}
void wake() {
    const char c = 0;
    if (guard.wake[1] >= 0 && ::write(guard.wake[1], &c, 1) < 0) {
        // the pipe is full: a wake-up is waiting already
    }
}
void die_by(int sig) {
    ::signal(sig, SIG_DFL);
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, sig);
    ::sigprocmask(SIG_UNBLOCK, &s, nullptr);
    ::raise(sig);
}

extern "C" void put_back_at_exit() { put_back(); }

extern "C" void on_stop_signal(int sig) {
    const int e = errno;
    if (guard.stop) { // the run has not ended since the first one: end it now
        put_back();
        die_by(sig);
    }
    guard.stop = sig;
    wake();
    errno = e;
}
extern "C" void on_fatal_signal(int sig) {
    put_back();
    die_by(sig);
}
extern "C" void on_other_signal(int sig);

// Installs `handler` for `sig`, keeping the old action to put back; a stop
// signal that whoever started us ignores (nohup) stays ignored.
void install(int sig, void (*handler)(int), bool keep_ignored) {
    struct sigaction old {};
    ::sigaction(sig, nullptr, &old);
    if (keep_ignored && old.sa_handler == SIG_IGN) return;
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0; // no SA_RESTART: a blocked wait returns and looks
    if (guard.old_count < int(std::size(guard.old))) {
        guard.old_sig[guard.old_count] = sig;
        guard.old[guard.old_count++] = old;
        ::sigaction(sig, &sa, nullptr);
    }
}

extern "C" void on_other_signal(int sig) {
    const int e = errno;
    if (sig == SIGTSTP) {
        // Stopped from outside (Ctrl+Z is a key here): the shell gets its
        // terminal back until we continue.
        const bool was = guard.armed;
        put_back();
        die_by(SIGTSTP);
        struct sigaction sa {};
        sa.sa_handler = on_other_signal;
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGTSTP, &sa, nullptr);
        if (was) take_over();
    } else if (sig == SIGCONT && guard.armed) {
        ::tcsetattr(in_fd, TCSAFLUSH, &guard.raw);
    }
    guard.redraw = 1;
    wake();
    errno = e;
}

void set_sequence(char* dst, std::size_t& len, std::string_view a, std::string_view b,
                  std::string_view c = {}) {
    len = 0;
    for (std::string_view part : {a, b, c})
        for (char ch : part) dst[len++] = ch;
}

termios raw_mode(const termios& t0) {
    termios t = t0;
    // No signals from keys (Ctrl+C, Ctrl+Z, Ctrl+\ are keys for DOS), no
    // flow control (Ctrl+S, Ctrl+Q), no CR translation, no echo.
    t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

} // namespace

struct Terminal::Impl {
    bool open = false;
    bool kitty = false;
    TermGraphics graphics = TermGraphics::automatic;
    std::optional<PictureFormat> format; // how pictures are shown; none: not at all
    bool pixel_mouse = false;            // mouse reports can come in pixels
    TermSize size;
    int area_w = 0, area_h = 0;          // the text area in pixels, as last answered
    bool area_asked = false;             // CSI 14 t sent, no answer yet
    std::unique_ptr<TermPicture> picture; // while a graphics mode is shown
    std::uint64_t picture_changes = 0;   // the VGA's count of changes when last drawn
    u8 mouse_held = 0;                   // the buttons the reports hold down
    bool mouse_reports = false;          // the terminal was asked for mouse reports
    std::string no_pictures;             // why pictures cannot be shown, when they cannot
    bool gone = false; // the terminal went away
    TermKeys keys;
    std::vector<TermEvent> events; // decoded, not yet handled
    std::size_t next_event = 0;
    Steady::time_point esc_deadline{};
    // A poll of the keyboard asks the host only when a wait saw input
    // come, or a while after it last asked: a polling program then makes
    // no system call of its own.
    bool input_seen = true;
    Steady::time_point next_look{};
    std::optional<Shown> shown;
    std::string notice;    // shown in place of the page, or empty
    std::string too_small; // the notice for a window below 80x25, or empty
    std::optional<KeyDelivery> delivery; // once the protocol is known

    ~Impl() { close(); }

    std::string start();
    void close();
    void input(Machine& m, Frontend::Wait w);
    void present(Machine& m);
    bool still(Machine& m) const;
    std::string wanted_notice(Machine& m) const;

    void check_stop() const {
        if (guard.stop || gone) throw stop_run{};
    }
    void send(std::string_view s);
    void read_available();
    void wait_for_input();
    void idle(std::chrono::nanoseconds t);
    std::string size_notice() const;
    void measure();
    void mouse(Machine& m, const TermEvent& e);
    bool graphics_still(Machine& m) const;
};

std::string Terminal::Impl::start() {
    if (guard.in_use) return "the terminal is already in use";
    if (!::isatty(in_fd) || !::isatty(out_fd))
        return "the terminal display needs a terminal on standard input and output "
               "(for scripted runs: --display none or --keys)";
    if (const char* t = std::getenv("TERM"); t && std::strcmp(t, "dumb") == 0)
        return "TERM=dumb cannot show the PC's screen";
    if (::tcgetattr(in_fd, &guard.saved) != 0)
        return std::string("cannot read the terminal's mode: ") + std::strerror(errno);
    if (::pipe2(guard.wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return std::string("cannot make a pipe: ") + std::strerror(errno);
    // exit() from anywhere skips our destructor, not the handlers of atexit.
    static const bool at_exit = std::atexit(put_back_at_exit) == 0;
    (void)at_exit;
    guard.in_use = true;
    guard.stop = 0;
    guard.redraw = 0;
    guard.raw = raw_mode(guard.saved);
    set_sequence(guard.enter, guard.enter_len, screen_enter, {});
    set_sequence(guard.leave, guard.leave_len, screen_leave, {});
    guard.old_count = 0;
    for (int s : stop_signals) install(s, on_stop_signal, true);
    for (int s : fatal_signals) install(s, on_fatal_signal, false);
    for (int s : other_signals) install(s, on_other_signal, true);
    ::tcsetattr(in_fd, TCSADRAIN, &guard.raw); // keys typed ahead stay to be read
    guard.armed = 1;
    open = true;

    // Ask before taking over the screen; keys typed meanwhile are kept.
    ProtocolProbe probe;
    const char* term = std::getenv("TERM");
    const bool console = term && std::strncmp(term, "linux", 5) == 0;
    send(console ? probe_queries_console : probe_queries);
    const auto until = Steady::now() + probe_limit;
    while (!probe.done() && !gone && !guard.stop) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Steady::now());
        if (left.count() <= 0) break;
        pollfd p{in_fd, POLLIN, 0};
        const int r = ::poll(&p, 1, int(left.count()) + 1);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        char buf[256];
        const ssize_t n = ::read(in_fd, buf, sizeof buf);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            gone = true;
            break;
        }
        probe.feed({buf, std::size_t(n)});
    }
    kitty = probe.done() && probe.kitty();
    delivery.emplace(kitty);
    pixel_mouse = probe.pixel_mouse();
    if (winsize ws{}; ::ioctl(out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col && ws.ws_row)
        size = {ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
    area_w = probe.width();
    area_h = probe.height();
    switch (graphics) {
    case TermGraphics::automatic:
        format = probe.kitty_graphics() ? PictureFormat::kitty
                 : probe.sixel()        ? PictureFormat::sixel
                                        : PictureFormat::symbols;
        break;
    case TermGraphics::sixel: format = PictureFormat::sixel; break;
    case TermGraphics::kitty: format = PictureFormat::kitty; break;
    case TermGraphics::symbols: format = PictureFormat::symbols; break;
    case TermGraphics::off: format.reset(); break;
    }
    // Kitty images live apart from the text: they are deleted on the way
    // out too. Sixels and symbols go with the alternate screen.
    const std::string_view images_off = format == PictureFormat::kitty ? kitty_delete_all : "";

    // The keyboard flags belong to the alternate screen: pushed after
    // entering it, popped before leaving it.
    sigset_t all, old;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &old);
    set_sequence(guard.enter, guard.enter_len, screen_enter, kitty ? kitty_push : "");
    set_sequence(guard.leave, guard.leave_len, images_off, mouse_off,
                 std::string(kitty ? kitty_pop : "") + std::string(screen_leave));
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
    send(std::string_view(guard.enter, guard.enter_len));
    keys.feed(probe.typed(), events);
    esc_deadline = Steady::now() + esc_timeout;
    guard.redraw = 1; // measure the window before the first picture
    return {};
}

void Terminal::Impl::close() {
    if (!open) return;
    open = false;
    put_back();
    for (int i = guard.old_count - 1; i >= 0; --i)
        ::sigaction(guard.old_sig[i], &guard.old[i], nullptr);
    guard.old_count = 0;
    for (int& fd : guard.wake) {
        ::close(fd);
        fd = -1;
    }
    guard.in_use = false;
    // A run ended by a signal ends the process by it too, now that the
    // terminal is back, so that whoever started us sees why.
    if (const int sig = guard.stop) {
        guard.stop = 0;
        die_by(sig);
    }
}

void Terminal::Impl::send(std::string_view s) {
    std::size_t done = 0;
    while (done < s.size() && !gone) {
        const ssize_t k = ::write(out_fd, s.data() + done, s.size() - done);
        if (k >= 0) {
            done += std::size_t(k);
        } else if (errno == EAGAIN) {
            pollfd p{out_fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else if (errno != EINTR) {
            gone = true;
        }
    }
}

void Terminal::Impl::read_available() {
    char buf[512];
    for (;;) {
        pollfd p{in_fd, POLLIN, 0};
        const int r = ::poll(&p, 1, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return;
        if (!(p.revents & POLLIN)) {
            gone = true; // hung up with nothing left to read
            return;
        }
        const ssize_t n = ::read(in_fd, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
        if (n <= 0) { // end of input, or the terminal is gone
            gone = true;
            return;
        }
        keys.feed({buf, std::size_t(n)}, events);
        esc_deadline = Steady::now() + esc_timeout;
        if (std::size_t(n) < sizeof buf) return;
    }
}

void Terminal::Impl::wait_for_input() {
    int timeout = -1;
    if (keys.pending()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(esc_deadline - Steady::now());
        timeout = left.count() < 0 ? 0 : int(left.count()) + 1;
    }
    pollfd p[2] = {{in_fd, POLLIN, 0}, {guard.wake[0], POLLIN, 0}};
    if (::poll(p, 2, timeout) > 0 && (p[1].revents & POLLIN)) {
        char drain[64];
        while (::read(guard.wake[0], drain, sizeof drain) > 0) {
        }
    }
}

void Terminal::Impl::idle(std::chrono::nanoseconds t) {
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(t);
    const timespec ts{time_t(secs.count()), long((t - secs).count())};
    pollfd p[2] = {{in_fd, POLLIN, 0}, {guard.wake[0], POLLIN, 0}};
    if (::ppoll(p, 2, &ts, nullptr) > 0) {
        input_seen = true;
        if (p[1].revents & POLLIN) {
            char drain[64];
            while (::read(guard.wake[0], drain, sizeof drain) > 0) {
            }
        }
    }
}

void Terminal::Impl::input(Machine& m, Frontend::Wait w) {
    check_stop();
    Keyboard& kbd = m.keyboard();
    if (delivery->begin(kbd)) return;
    if (w == Frontend::Wait::poll && !input_seen && !guard.redraw && next_event >= events.size() &&
        !keys.pending()) {
        const auto now = Steady::now();
        if (now < next_look) return;
        next_look = now + look_interval;
    }
    input_seen = false;
    for (;;) {
        if (guard.redraw) present(m);
        read_available();
        check_stop();
        if (keys.pending() && Steady::now() >= esc_deadline) keys.timeout(events);
        while (next_event < events.size()) {
            const TermEvent& e = events[next_event++];
            bool delivered = false;
            if (e.kind == TermEvent::Kind::area) {
                // The answer to CSI 14 t: the picture is fitted again.
                area_w = e.x;
                area_h = e.y;
                area_asked = false;
                guard.redraw = 1;
                continue;
            } else if (e.kind == TermEvent::Kind::mouse) {
                const u32 before = m.mouse().events();
                mouse(m, e);
                delivered = m.mouse().events() != before;
            } else {
                delivered = delivery->deliver(kbd, e, w != Frontend::Wait::block);
            }
            if (delivered) {
                events.erase(events.begin(), events.begin() + std::ptrdiff_t(next_event));
                next_event = 0;
                return;
            }
        }
        events.clear();
        next_event = 0;
        if (w != Frontend::Wait::block) return;
        wait_for_input();
        check_stop();
    }
}

std::string Terminal::Impl::size_notice() const {
    if (size.cols >= Video::columns && size.rows >= Video::rows) return {};
    return "The PC's screen needs 80x25.\r\nThis terminal is " + std::to_string(size.cols) + "x" +
           std::to_string(size.rows) + ".\r\nPlease make it larger.";
}

// The terminal's size in cells and pixels. Where the kernel does not know
// the pixels (many terminals leave them 0), the terminal is asked (CSI 14 t)
// and its answer, when it comes, fits the picture again; until then the
// last answer stands, if the cells did not change.
void Terminal::Impl::measure() {
    winsize ws{};
    const TermSize old = size;
    if (::ioctl(out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col && ws.ws_row) {
        size = {ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
    } else {
        size = {Video::columns, Video::rows, 0, 0};
    }
    if (size.width && size.height) return;
    if (old.cols == size.cols && old.rows == size.rows && area_w && area_h) {
        size.width = area_w;
        size.height = area_h;
    } else if (format && *format != PictureFormat::symbols && !area_asked) {
        area_asked = true;
        send(area_query);
    }
}

// An SGR mouse report over the picture: the button it names goes down or
// up (motion reports carry the button held, 3 for none; the wheel is not
// a PC mouse's), and the position moves to the picture's pixel under it.
void Terminal::Impl::mouse(Machine& m, const TermEvent& e) {
    if (!picture) return;
    constexpr u8 motion = 32, wheel = 64, none = 3;
    if (e.button & wheel) return;
    const int b = e.button & 3;
    const u8 bit = b == 0 ? Mouse::left : b == 1 ? Mouse::middle : b == 2 ? Mouse::right : 0;
    if (e.up) mouse_held = u8(mouse_held & ~bit);
    else if (!(e.button & motion)) mouse_held = u8(mouse_held | bit);
    else if (b == none) mouse_held = 0;
    if (const auto p = picture->pixel_at(e.x, e.y, pixel_mouse)) m.mouse().report(p->first, p->second, mouse_held);
}

// What is shown in place of the page, if anything: in a graphics mode a
// picture, unless pictures are off; in a text mode the page, unless the
// terminal is too small for it.
std::string Terminal::Impl::wanted_notice(Machine& m) const {
    if (graphics_shown(m)) {
        if (!no_pictures.empty())
            return "The program is in a graphics mode, and " + no_pictures +
                   ":\r\nmirtel --display window shows it.";
        return format ? std::string() : std::string(graphics_off_notice);
    }
    if (!too_small.empty()) return too_small;
    return {};
}

// The picture shown is the one the screen holds: the VGA counts its
// changes; the Hercules page is looked at.
bool Terminal::Impl::graphics_still(Machine& m) const {
    if (!picture) return false;
    if (const Vga* v = m.vga(); v && v->graphics()) return v->changes() == picture_changes;
    return picture->shows(render_screen(m));
}

bool Terminal::Impl::still(Machine& m) const {
    if (guard.redraw || wanted_notice(m) != notice) return false;
    if (!notice.empty()) return true;
    if (graphics_shown(m)) return graphics_still(m);
    return !picture && shown && capture(m.video()) == shown->frame;
}

void Terminal::Impl::present(Machine& m) {
    check_stop();
    std::string out;
    if (guard.redraw) {
        guard.redraw = 0;
        shown.reset();
        notice.clear();
        measure();
        too_small = size_notice();
        if (picture) picture->remove(out);
        picture.reset();
        out += screen_clear;
    }
    const bool graphics = graphics_shown(m);
    // libchafa is opened at the first sixel or symbols picture.
    if (graphics && format && *format != PictureFormat::kitty && no_pictures.empty())
        if (const std::string e = open_picture_library(); !e.empty()) no_pictures = e;
    if (!graphics && picture) { // back to text: no picture stays behind
        picture->remove(out);
        picture.reset();
        out += screen_clear;
        shown.reset();
    }
    if (!graphics && mouse_reports) { // the terminal's own mouse again (selection)
        out += mouse_off;
        mouse_reports = false;
        mouse_held = 0;
    }
    const std::string note = wanted_notice(m);
    if (!note.empty()) {
        if (note != notice) {
            out += screen_clear;
            out += note;
            notice = note;
            shown.reset();
        }
    } else {
        if (!notice.empty()) {
            out += screen_clear;
            notice.clear();
        }
        if (graphics && no_pictures.empty()) {
            if (!picture) {
                picture = std::make_unique<TermPicture>(*format, size);
                out += screen_clear;
                out += cursor_off; // the text page's cursor has no place on a picture
                shown.reset();
            }
            if (!mouse_reports) {
                out += mouse_on;
                if (pixel_mouse) out += mouse_pixels_on;
                mouse_reports = true;
            }
            const Vga* v = m.vga();
            const bool vga = v && v->graphics();
            if (!vga || v->changes() != picture_changes || !picture->fit().width) {
                picture->draw(render_screen(m), out);
                if (vga) picture_changes = v->changes();
            }
        } else {
            render(shown, capture(m.video()), out);
        }
    }
    send(out);
    check_stop();
}

Terminal::Terminal(TermGraphics g) : p_(std::make_unique<Impl>()) { p_->graphics = g; }
Terminal::~Terminal() = default;

std::string Terminal::open() {
    if (p_->open) return {};
    return p_->start();
}

void Terminal::input(Machine& m, Wait w) {
    if (!p_->open) throw stop_run{};
    p_->input(m, w);
}

void Terminal::present(Machine& m) {
    if (p_->open) p_->present(m);
}

bool Terminal::still(Machine& m) {
    return p_->open && p_->still(m);
}

void Terminal::idle(Machine& m, std::chrono::nanoseconds t) {
    if (!p_->open) return Frontend::idle(m, t);
    p_->idle(t);
}

void Terminal::beep(Machine&) {
    if (p_->open) p_->send(bell);
}

} // namespace pc::front
