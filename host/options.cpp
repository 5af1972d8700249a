#include "host/options.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace host {

std::string usage() {
    return "usage: mirtel [options] [--run PROGRAM [ARGS...] | --call \"CALLS\"]\n"
           "\n"
           "Runs the course package on an emulated PC.\n"
           "\n"
           "  --display terminal|window|none\n"
           "                           where the screen goes (default: terminal); a window\n"
           "                           shows the graphics modes too\n"
           "  --scale N                window: each screen pixel as NxN (default: fit)\n"
           "  --adapter vga|hercules   the display adapter of the PC (default: vga)\n"
           "  --keys SCRIPT            type this script instead of the keyboard;\n"
           "                           --keys @FILE reads it from FILE.\n"
           "                           Characters are typed as they stand; <Enter>, <Esc>,\n"
           "                           <F1>..<F12>, <Up>, <Alt+X>, <Ctrl+X>, <Shift+X> name\n"
           "                           keys; <+Alt> and <-Alt> (also Ctrl, Shift) hold and\n"
           "                           release a modifier; <wait N> lets N seconds pass;\n"
           "                           <lt> and <gt> type < and >\n"
           "  --screen-text FILE       write the screen as text to FILE at the end\n"
           "  --screenshot FILE.png    write the screen as a picture at the end\n"
           "  --drive X=DIR[,ro]       drive X: is the host directory DIR (read-only with\n"
           "                           ,ro); repeatable. Without it C: is\n"
           "                           ~/.local/share/mirtel/c, made on first start\n"
           "  --printer FILE           what is printed goes to FILE\n"
           "  --run PROGRAM [ARGS]     run a built-in program (see --list)\n"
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

ParsedOptions parse_options(const std::vector<std::string>& args) {
    ParsedOptions out;
    Options& o = out.options;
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
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--list") {
            o.list = true;
        } else if (a == "--display") {
            std::string d;
            if (!value(d)) return out;
            if (d == "terminal") o.display = Options::Display::terminal;
            else if (d == "none") o.display = Options::Display::none;
            else if (d == "window") o.display = Options::Display::window;
            else {
                out.error = "unknown display '" + d + "' (terminal, window or none)";
                return out;
            }
        } else if (a == "--keys") {
            if (!value(o.keys)) return out;
            if (!o.keys.empty() && o.keys[0] == '@') {
                std::ifstream f(o.keys.substr(1), std::ios::binary);
                if (!f) {
                    out.error = "cannot read key script " + o.keys.substr(1);
                    return out;
                }
                std::ostringstream s;
                s << f.rdbuf();
                o.keys = s.str();
            }
        } else if (a == "--drive") {
            std::string d;
            if (!value(d)) return out;
            const char l = char(std::toupper(static_cast<unsigned char>(d.empty() ? 0 : d[0])));
            if (d.size() < 3 || l < 'A' || l > 'Z' || d[1] != '=') {
                out.error = "--drive needs LETTER=DIR, not '" + d + "'";
                return out;
            }
            std::string dir = d.substr(2);
            const bool ro = dir.size() > 3 && dir.compare(dir.size() - 3, 3, ",ro") == 0;
            if (ro) dir.resize(dir.size() - 3);
            o.drives.push_back({l, dir, ro});
        } else if (a == "--printer") {
            if (!value(o.printer)) return out;
        } else if (a == "--adapter") {
            std::string d;
            if (!value(d)) return out;
            if (d == "vga" || d == "hercules") o.hercules = d == "hercules";
            else {
                out.error = "unknown adapter '" + d + "' (vga or hercules)";
                return out;
            }
        } else if (a == "--scale") {
            std::string d;
            if (!value(d)) return out;
            o.scale = std::atoi(d.c_str());
            if (o.scale < 1 || o.scale > 8) {
                out.error = "--scale takes 1 to 8";
                return out;
            }
        } else if (a == "--call") {
            if (!value(o.call)) return out;
        } else if (a == "--screen-text") {
            if (!value(o.screen_text)) return out;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return out;
        } else if (a == "--run") {
            if (i + 1 >= args.size()) {
                out.error = "--run needs a program name";
                return out;
            }
            o.run.assign(args.begin() + std::ptrdiff_t(i) + 1, args.end());
            break;
        } else {
            out.error = "unknown option '" + a + "'";
            return out;
        }
    }
    return out;
}

} // namespace host
