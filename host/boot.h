// Booting the PC the way mirtel does: drive C: in the data directory (made
// on the first start with its AUTOEXEC.BAT), the package disk's copy on A:
// (read-only), the drives and states of the settings, and the interpreter.
#pragma once
#include "host/settings.h"
#include "pc/machine/machine.h"

#include <filesystem>
#include <string>

namespace host {

// What the first start writes into AUTOEXEC.BAT.
constexpr std::string_view first_autoexec = "@ECHO OFF\r\nPATH C:\\\r\n";

// The data directory's drive C: in `dir`: created with AUTOEXEC.BAT when it
// does not exist yet; the interpreter's image C:\COMMAND.COM put back
// whenever it is missing (a C: of the user's gets neither: the interpreter
// runs without its file).
std::string prepare_drive_c(const std::filesystem::path& dir);

// The package is installed on the C: in `dir`: C:\MIRTEL\Q.EXE is there.
bool package_installed(const std::filesystem::path& dir);

// Where the printer's output goes when no setting names a file, in the data
// directory; each job is appended.
constexpr std::string_view default_printer_file = "printer.txt";

// What the prompt shows after `mirtel` alone has opened the file manager.
constexpr std::string_view greeting = "Type Q and Enter for the file manager, EXIT to end mirtel.";
// The same on a C: of the user's that does not hold the package.
constexpr std::string_view not_installed_greeting =
    "Type A:\\SETUP and Enter to install the file manager here, EXIT to end mirtel.";

// The machine settings for `s`: C: (and A:, read-only, when `package_copy`
// is not empty) first, then the drives of the settings, which may replace
// them.
pc::MachineSettings machine_settings(const Settings& s, const std::filesystem::path& drive_c,
                                     const std::filesystem::path& package_copy);

// The drive and printer states of the settings, on a machine just made.
void apply_states(pc::Machine& m, const Settings& s);

} // namespace host
