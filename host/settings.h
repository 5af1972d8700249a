// mirtel's settings: a text file of KEY=VALUE lines in its data directory,
// and `--set KEY=VALUE` for one run (tests use it for the DOS version, the
// adapter and drive states).
//
//   dos=5.0             DOS version: 5.0, 3.30, 3.20 or 2.11
//   adapter=vga         vga or hercules
//   drive.D=DIR[,ro][,cdrom|,net]  mount the host directory DIR as drive D:
//                       (read-only; a CD-ROM, read-only; a network drive)
//   state.D=notready    ready, notready, writeprotect, full:BYTES, tries:N
//   clock=CENTISECONDS  the DOS clock's offset from the host clock (kept
//                       when a program sets the date or time), within
//                       +-max_clock_offset; clock=host goes back to the
//                       host's clock
//   printer=FILE        where printer output goes
//   printer.state=ready ready, notready or paperout
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace host {

// The clock offset a setting may hold: 300 years either way.
constexpr long long max_clock_offset = 300LL * 366 * 24 * 3600 * 100;

struct DriveState {
    enum class Kind { ready, not_ready, write_protected, full, ready_after };
    Kind kind = Kind::ready;
    long long count = 0; // bytes for full, tries for ready_after
};

struct DriveMount {
    std::string dir;
    bool read_only = false;
    bool network = false; // ,net or ,cdrom: a redirected drive (a CD-ROM is read-only too)
};

struct Settings {
    int dos_major = 5, dos_minor = 0;
    enum class Adapter { vga, hercules } adapter = Adapter::vga;
    std::map<char, DriveMount> drives; // letter (upper case) -> host directory
    std::map<char, DriveState> states;
    long long clock_offset = 0;
    bool clock_host = false; // clock=host: the host's time, the kept offset dropped
    std::string printer;
    enum class Printer { ready, not_ready, paper_out } printer_state = Printer::ready;
    // How the terminal shows graphics modes: as it answers, or forced.
    enum class Graphics { automatic, sixel, kitty, symbols, off } graphics = Graphics::automatic;
};

// What is wrong with a host file name given in an option or a setting (a
// part over 255 bytes, the whole over 4095), empty when it can be used.
std::string host_name_problem(std::string_view name);

// One KEY=VALUE; an error text, empty when it was applied.
std::string apply_setting(Settings& s, std::string_view line);
// Reads the settings file; a missing file is no error. Blank lines and lines
// starting with '#' are skipped.
std::string load_settings(Settings& s, const std::filesystem::path& file);
// Writes the lines that a run can change (the clock) back into the file,
// keeping every other line as it stands.
std::string save_clock(const std::filesystem::path& file, long long clock_offset);

// Writes a commented settings file when there is none yet.
std::string write_settings_template(const std::filesystem::path& file);

// $XDG_DATA_HOME/mirtel, or ~/.local/share/mirtel; empty when neither
// variable is set.
std::filesystem::path default_data_dir();

} // namespace host
