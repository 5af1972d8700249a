// DOS paths made whole, without asking the disk: the drive, the drive's
// current directory for a relative path, "." and ".." resolved (".." at the
// root stays there), upper case, no trailing backslash but at the root.
//
//   "..\X"     with C: at C:\A\B   -> "C:\A\X"
//   "D:TOOLS"  with D: at D:\      -> "D:\TOOLS"
//   "\"        with C: current     -> "C:\"
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pc::command {

// The current directory of a drive ('A'..'Z') as "C:\DIR", or nullopt when
// the drive does not exist.
using DriveDir = std::function<std::optional<std::string>(char drive)>;

std::optional<std::string> full_path(std::string_view path, char current_drive,
                                     const DriveDir& cwd_of);

// Splits "C:\A\*.TXT" into "C:\A\" and "*.TXT"; "X:NAME" into "X:", "NAME".
std::pair<std::string, std::string> split_dir(std::string_view path);

// "C:\A" + "B" -> "C:\A\B"; "C:\" + "B" -> "C:\B"; "C:" + "B" -> "C:B".
std::string join(std::string_view dir, std::string_view name);

} // namespace pc::command
