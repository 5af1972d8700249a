// The lesson programs and the directory viewer, as the machine runs them.
#pragma once
#include "pc/crt/programs.h"

namespace lessons {

extern const pc::ProgramInfo q001, q002, q003, q004, q005;
extern const pc::ProgramInfo q011, q012;
extern const pc::ProgramInfo q021, q022, q023;
extern const pc::ProgramInfo q031, q032;
extern const pc::ProgramInfo q041, q042;
extern const pc::ProgramInfo q051, q052;
extern const pc::ProgramInfo q000;

} // namespace lessons
