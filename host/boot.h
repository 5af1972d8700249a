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

// Drive C: in `dir`: created with AUTOEXEC.BAT when it does not exist yet;
// the interpreter's image C:\COMMAND.COM put back whenever it is missing.
std::string prepare_drive_c(const std::filesystem::path& dir);

// The machine settings for `s`: C: (and A:, read-only, when `package_copy`
// is not empty) first, then the drives of the settings, which may replace
// them.
pc::MachineSettings machine_settings(const Settings& s, const std::filesystem::path& drive_c,
                                     const std::filesystem::path& package_copy);

// The drive and printer states of the settings, on a machine just made.
void apply_states(pc::Machine& m, const Settings& s);

} // namespace host
