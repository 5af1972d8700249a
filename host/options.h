// The command line of mirtel.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace host {

struct Options {
    enum class Display { terminal, none, window };
    Display display = Display::terminal;
    std::string keys;          // key script (already read when given as a file)
    std::string screen_text;   // write the page as text here at the end
    std::string screenshot;    // write the page as PNG here at the end
    std::vector<std::string> run; // built-in program and its arguments
    std::string command;       // typed at the prompt after AUTOEXEC.BAT
    std::vector<std::string> settings; // KEY=VALUE, from --set, --drive, --printer, --adapter
    std::string data_dir;      // settings and drive C:; empty: the XDG place
    std::string package_dir;   // the package disk; empty: beside the program
    std::string call;          // calls of the Hangul library's functions
    int scale = 0;             // window: pixels per screen pixel (0: fit the desktop)
    bool help = false;
    bool list = false;
};

struct ParsedOptions {
    Options options;
    std::string error;
};

// The longest key script taken, from the command line or a file.
constexpr std::size_t max_script_bytes = 1 << 20;

// argv without the program name. `--keys @FILE` reads the script from FILE.
ParsedOptions parse_options(const std::vector<std::string>& args);

std::string usage();

} // namespace host
