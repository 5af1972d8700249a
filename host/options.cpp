#include "host/options.h"

#include "host/settings.h"
#include "pc/dev/keys.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {
// `text`'s lines, each indented by `by` blanks.
std::string indented(std::string_view text, int by) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto nl = std::min(text.find('\n', i), text.size());
        out += std::string(std::size_t(by), ' ') + std::string(text.substr(i, nl - i)) + "\n";
        i = nl + 1;
    }
    return out;
}
} // namespace

std::string usage() {
    return "usage: mirtel [options] [COMMAND LINE]\n"
           "       mirtel [options] --run PROGRAM [ARGS...]\n"
           "       mirtel [options] --call \"CALLS\"\n"
           "\n"
           "Boots the emulated PC: drive C: is a directory in mirtel's data directory,\n"
           "the package disk is on drive A: (read-only), and the command interpreter\n"
           "runs C:\\AUTOEXEC.BAT, then COMMAND LINE, then reads commands until EXIT.\n"
           "With no COMMAND LINE it starts the file manager; the first start installs\n"
           "the package first (as a:\\setup does; a C: of your own, --drive C=DIR,\n"
           "only when you type a:\\setup). Esc leaves the file manager at the C:\\>\n"
           "prompt, where Q opens it again and EXIT ends mirtel.\n"
           "\n"
           "  --display terminal|window|none\n"
           "                           where the screen goes (default: terminal); a window\n"
           "                           shows the graphics modes too\n"
           "  --scale N                window: each screen pixel as NxN (default: fit)\n"
           "  --adapter vga|hercules   the display adapter of the PC (default: vga);\n"
           "                           hercules: a Hercules graphics card (640x400, one\n"
           "                           colour) with a colour text card beside it, as on\n"
           "                           two-monitor PCs: text screens show as on the VGA,\n"
           "                           graphics on the Hercules page, and the BIOS is set\n"
           "                           for the Hercules card (mode 7)\n"
           "  --keys SCRIPT            type this script instead of the keyboard;\n"
           "                           --keys @FILE reads it from FILE.\n"
           "                           Characters are typed as they stand (capitals and\n"
           "                           shifted symbols with Shift held); <NAME> types a\n"
           "                           named key, one of (case-blind):\n"
           + indented(pc::keys::key_names(), 29) +
           "                           CapsLock, NumLock, ScrollLock and Ins flip their\n"
           "                           toggle (Caps Lock turns letters round); <lt> and\n"
           "                           <gt> type < and >. <Alt+X>, <Ctrl+X>, <Shift+X>\n"
           "                           are chords, X a character or a key name; <+Alt>\n"
           "                           and <-Alt> (also Ctrl, Shift) hold and release a\n"
           "                           modifier; <wait N> lets N seconds pass (at most\n"
           "                           86400 a wait);\n"
           "                           <mouse X Y> moves the mouse to pixel X, Y;\n"
           "                           <click left> (also right, middle) clicks a\n"
           "                           button; <press B> and <release B> hold and let go\n"
           "                           of one. A scripted run ends when the script is\n"
           "                           used up and the PC waits for a key; with --call\n"
           "                           one step of it is taken between two calls. A\n"
           "                           script is at most 1 MiB.\n"
           "  --drive D=DIR[,ro][,cdrom|,net]\n"
           "                           mount the host directory DIR as drive D: (read-only\n"
           "                           with ,ro; ,cdrom and ,net flag it a CD-ROM or a\n"
           "                           network drive, as programs see it); repeatable;\n"
           "                           C= replaces the data directory's C: (nothing is\n"
           "                           written into DIR that you do not ask for), A= the\n"
           "                           package disk\n"
           "  --printer FILE           what is printed goes to FILE (default: printer.txt\n"
           "                           in the data directory; each job is appended)\n"
           "  --set KEY=VALUE          a setting for this run only; the same lines in\n"
           "                           DATA/settings hold for every run:\n"
           "                             dos=5.0|3.30|3.20|2.11   adapter=vga|hercules\n"
           "                             graphics=auto|sixel|kitty|symbols|off: how the\n"
           "                               terminal shows graphics modes; auto asks it\n"
           "                               (kitty images, else sixel, else Unicode symbols\n"
           "                               with a line naming --display window); force\n"
           "                               one where a multiplexer hides the answer\n"
           "                             drive.D=DIR[,ro][,cdrom|,net]   (as --drive D=DIR)\n"
           "                             state.D=ready|notready|writeprotect|full:BYTES|tries:N\n"
           "                             printer=FILE   printer.state=ready|notready|paperout\n"
           "                             clock=CENTISECONDS|host\n"
           "                           A date or time set on the PC is kept as clock= in\n"
           "                           DATA/settings; --set clock=host goes back to the\n"
           "                           host's clock for good.\n"
           "  --data DIR               keep settings, drive C: and printer.txt in DIR\n"
           "                           (default: $XDG_DATA_HOME/mirtel, else\n"
           "                           ~/.local/share/mirtel; needed when neither HOME\n"
           "                           nor XDG_DATA_HOME is set)\n"
           "  --package DIR            the package disk to copy to A: (default: the package\n"
           "                           folder beside mirtel, or beside the link it was\n"
           "                           started through, or the build's)\n"
           "  --screen-text FILE       write the screen as text to FILE at the end\n"
           "  --screenshot FILE.png    write the screen as a picture at the end\n"
           "  --run PROGRAM [ARGS]     run one built-in program without booting (see --list)\n"
           "  --call \"CALLS\"           load the Hangul library and call its functions by\n"
           "                           name, printing each result, e.g.\n"
           "                           --call \"H_GRPMODE(); H_GRPINIT(); H_SETRGB(1, 63, 0, 0)\"\n"
           "                           Calls are separated by ';'; parameters are numbers,\n"
           "                           \"strings\", .T./.F., NIL, 0dYYYYMMDD and {arrays};\n"
           "                           @ passes one by reference. Besides the H_ functions\n"
           "                           the drawing operations h_fill_rect(x1,y1,x2,y2,c),\n"
           "                           h_line, h_hline(x1,x2,y,c), h_vline(x,y1,y2,c),\n"
           "                           h_put_pixel(x,y,c), h_get_pixel(x,y), h_scroll_up and\n"
           "                           h_scroll_down(x1,y1,x2,y2,n,c), h_clear_screen() can\n"
           "                           be called. With a window it waits for a key at the end.\n"
           "  --list                   list the built-in programs\n"
           "  --help                   this text\n"
           "\n"
           "In the terminal: where it offers the kitty keyboard protocol (kitty, foot,\n"
           "WezTerm, Ghostty, ...), holding Alt, Ctrl or Shift works as on a PC.\n"
           "Elsewhere F11 holds Alt and F12 holds Ctrl for the next key (press it\n"
           "again to let go), so the Alt and Ctrl bars can be seen; Esc then a digit\n"
           "types F1..F10 (Esc 0 = F10); Alt+key also arrives as Esc then the key.\n";
}

namespace {
bool drive_mount(const std::string& v) {
    return v.size() > 2 && std::isalpha(static_cast<unsigned char>(v[0])) && v[1] == '=';
}

// The key script of `--keys @FILE`, at most max_script_bytes; an error text
// when it cannot be had.
std::string read_script(const std::string& file, std::string& out) {
    if (std::string bad = host_name_problem(file); !bad.empty()) return "key script " + file + ": " + bad;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot read key script " + file + ": " + std::strerror(errno);
    struct stat st {};
    std::string problem;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) problem = "key script " + file + " is a directory";
    out.clear();
    char buf[65536];
    while (problem.empty()) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) problem = "cannot read key script " + file + ": " + std::strerror(errno);
        if (n <= 0) break;
        if (out.size() + std::size_t(n) > max_script_bytes)
            problem = "key script " + file + " is longer than " + std::to_string(max_script_bytes) + " bytes";
        else out.append(buf, std::size_t(n));
    }
    ::close(fd);
    return problem;
}

// An option naming a host file: the name must be one the host can take.
bool host_name(const std::string& option, const std::string& v, std::string& error) {
    if (std::string bad = host_name_problem(v); !bad.empty()) {
        error = option + " " + v.substr(0, 60) + (v.size() > 60 ? "...: " : ": ") + bad;
        return false;
    }
    return true;
}
} // namespace

ParsedOptions parse_options(const std::vector<std::string>& args) {
    ParsedOptions out;
    Options& o = out.options;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& dest) {
            if (i + 1 >= args.size()) {
                out.error = a + " needs a value";
                return false;
            }
            dest = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--list") {
            o.list = true;
        } else if (a == "--display") {
            if (!value(v)) return out;
            if (v == "terminal") o.display = Options::Display::terminal;
            else if (v == "none") o.display = Options::Display::none;
            else if (v == "window") o.display = Options::Display::window;
            else {
                out.error = "unknown display '" + v + "' (terminal, window or none)";
                return out;
            }
        } else if (a == "--keys") {
            if (!value(o.keys)) return out;
            if (!o.keys.empty() && o.keys[0] == '@') {
                const std::string file = o.keys.substr(1);
                if (out.error = read_script(file, o.keys); !out.error.empty()) return out;
            } else if (o.keys.size() > max_script_bytes) {
                out.error = "--keys: a script is at most " + std::to_string(max_script_bytes) + " bytes";
                return out;
            }
        } else if (a == "--drive") {
            if (!value(v)) return out;
            if (!drive_mount(v)) {
                out.error = "--drive needs LETTER=DIRECTORY, not '" + v + "'";
                return out;
            }
            if (!host_name("--drive", v.substr(2), out.error)) return out;
            o.settings.push_back("drive." + v);
        } else if (a == "--printer") {
            if (!value(v) || !host_name(a, v, out.error)) return out;
            o.settings.push_back("printer=" + v);
        } else if (a == "--adapter") {
            if (!value(v)) return out;
            if (v != "vga" && v != "hercules") {
                out.error = "unknown adapter '" + v + "' (vga or hercules)";
                return out;
            }
            o.settings.push_back("adapter=" + v);
        } else if (a == "--scale") {
            if (!value(v)) return out;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), o.scale);
            if (ec != std::errc{} || end != v.data() + v.size() || o.scale < 1 || o.scale > 8) {
                out.error = "--scale takes 1 to 8";
                return out;
            }
        } else if (a == "--call") {
            if (!value(o.call)) return out;
        } else if (a == "--set") {
            if (!value(v)) return out;
            o.settings.push_back(v);
        } else if (a == "--data") {
            if (!value(o.data_dir) || !host_name(a, o.data_dir, out.error)) return out;
        } else if (a == "--package") {
            if (!value(o.package_dir) || !host_name(a, o.package_dir, out.error)) return out;
        } else if (a == "--screen-text") {
            if (!value(o.screen_text) || !host_name(a, o.screen_text, out.error)) return out;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || !host_name(a, o.screenshot, out.error)) return out;
        } else if (a == "--run") {
            if (i + 1 >= args.size()) {
                out.error = "--run needs a program name";
                return out;
            }
            o.run.assign(args.begin() + std::ptrdiff_t(i) + 1, args.end());
            break;
        } else if (a == "--") {
            words.insert(words.end(), args.begin() + std::ptrdiff_t(i) + 1, args.end());
            break;
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            out.error = "unknown option '" + a + "'";
            return out;
        } else {
            words.insert(words.end(), args.begin() + std::ptrdiff_t(i), args.end());
            break;
        }
    }
    for (const auto& w : words) o.command += (o.command.empty() ? "" : " ") + w;
    return out;
}

} // namespace host
