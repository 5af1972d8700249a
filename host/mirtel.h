// What mirtel does with its options: --help, --list, --run PROGRAM, or the
// boot (settings and drive C: in the data directory, the package disk
// on A:, AUTOEXEC.BAT, the command line given, the prompt until EXIT).
#pragma once
#include "host/options.h"

#include <ostream>

namespace host {

// The exit code: that of the program run, or 1 and 2 for mirtel's own
// errors (written to `err`).
int run(const Options& o, const char* argv0, std::ostream& out, std::ostream& err);

} // namespace host
