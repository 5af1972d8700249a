// The installer INSTALL.EXE: moves the course package from the directory it
// is started in to C:\MIRTEL, extends the PATH line of C:\AUTOEXEC.BAT and
// leaves "auto.bat" and "q.exe" typed in the keyboard buffer.
#pragma once
#include "pc/crt/programs.h"

namespace installer {

extern const pc::ProgramInfo program;

} // namespace installer
