// The command line of mirtel.
#pragma once
#include <optional>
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
    struct Drive {
        char letter;
        std::string dir;
        bool read_only;
    };
    std::vector<Drive> drives; // --drive X=DIR[,ro]; none: C: is the user's own directory
    std::string printer;       // --printer FILE
    std::string call;          // calls of the Hangul library's functions
    bool hercules = false;     // the PC has a Hercules card instead of a VGA
    int scale = 0;             // window: pixels per screen pixel (0: fit the desktop)
    bool help = false;
    bool list = false;
};

struct ParsedOptions {
    Options options;
    std::string error;
};

// argv without the program name. `--keys @FILE` reads the script from FILE.
ParsedOptions parse_options(const std::vector<std::string>& args);

std::string usage();

} // namespace host
