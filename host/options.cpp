#include "host/options.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace host {

std::string usage() {
    return "usage: mirtel [options] [COMMAND LINE]\n"
           "       mirtel [options] --run PROGRAM [ARGS...]\n"
           "\n"
           "Boots the emulated PC: drive C: is a directory in mirtel's data directory,\n"
           "the package disk is a fresh copy on drive A:, and the command interpreter\n"
           "runs C:\\AUTOEXEC.BAT, then COMMAND LINE (if given), then reads commands\n"
           "until EXIT. First start: mirtel a:\\setup   (installs the package).\n"
           "\n"
           "  --display terminal|none  where the screen goes (default: terminal)\n"
           "  --keys SCRIPT            type this script instead of the keyboard;\n"
           "                           --keys @FILE reads it from FILE.\n"
           "                           Characters are typed as they stand; <Enter>, <Esc>,\n"
           "                           <F1>..<F12>, <Up>, <Alt+X>, <Ctrl+X>, <Shift+X> name\n"
           "                           keys; <+Alt> and <-Alt> (also Ctrl, Shift) hold and\n"
           "                           release a modifier; <wait N> lets N seconds pass;\n"
           "                           <lt> and <gt> type < and >\n"
           "                           A scripted run ends when the script is used up and\n"
           "                           the PC waits for a key.\n"
           "  --drive D=DIR            mount the host directory DIR as drive D:\n"
           "  --set KEY=VALUE          a setting for this run only; the same lines in\n"
           "                           DATA/settings hold for every run:\n"
           "                             dos=5.0|3.30|3.20|2.11   adapter=vga|hercules\n"
           "                             drive.D=DIR              (as --drive D=DIR)\n"
           "                             state.D=ready|notready|writeprotect|full:BYTES|tries:N\n"
           "                             printer=FILE   printer.state=ready|notready|paperout\n"
           "  --data DIR               keep settings and drive C: in DIR\n"
           "                           (default: $XDG_DATA_HOME/mirtel)\n"
           "  --package DIR            the package disk to copy to A:\n"
           "                           (default: the package folder beside mirtel)\n"
           "  --screen-text FILE       write the screen as text to FILE at the end\n"
           "  --screenshot FILE.png    write the screen as a picture at the end\n"
           "  --run PROGRAM [ARGS]     run one built-in program without booting (see --list)\n"
           "  --list                   list the built-in programs\n"
           "  --help                   this text\n";
}

namespace {
bool drive_mount(const std::string& v) {
    return v.size() > 2 && std::isalpha(static_cast<unsigned char>(v[0])) && v[1] == '=';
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
            else {
                out.error = "unknown display '" + v + "' (terminal or none)";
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
            if (!value(v)) return out;
            if (!drive_mount(v)) {
                out.error = "--drive needs LETTER=DIRECTORY, not '" + v + "'";
                return out;
            }
            o.settings.push_back("drive." + v);
        } else if (a == "--set") {
            if (!value(v)) return out;
            o.settings.push_back(v);
        } else if (a == "--data") {
            if (!value(o.data_dir)) return out;
        } else if (a == "--package") {
            if (!value(o.package_dir)) return out;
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
