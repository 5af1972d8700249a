// The start-up batch file's PATH line, as the installer extends it: pure
// text work over the bytes of C:\AUTOEXEC.BAT, apart from the files.
#pragma once
#include <string>
#include <string_view>

namespace installer {

// What the installer adds to the end of the first PATH line.
constexpr std::string_view path_tail = ";c:\\MIRTEL";
// The start-up batch file the installer makes where there is none.
constexpr std::string_view new_start_up = "PATH c:\\MIRTEL\r\n";

struct PathEdit {
    std::string batch;     // every line of the file, the first PATH line extended
    std::string path_line; // that line alone with CR LF; empty when the file has none
};

// A line the PATH command starts: "PATH" or "path" (no other case) as its
// first four characters, followed by a blank, '=', ';', ',' or the line's
// end. A line starting with blanks, with SET or with a longer word such as
// PATHS.BAT is not one.
bool is_path_line(std::string_view line);

// The file with its first PATH line extended by `path_tail` before a CR LF
// (in place of the CR LF, the LF alone, or nothing, that ended it), trailing
// blanks of that line dropped. A line is everything up to and including its
// LF, however long, so a long line is never split; the last line counts
// without a line end; a Ctrl-Z ends the text and it and what follows it are
// kept as they stand.
PathEdit extend_path(std::string_view file);

} // namespace installer
