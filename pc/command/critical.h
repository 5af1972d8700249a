// The interpreter's critical-error handler, which DOS calls for every
// program that installs none: a line naming the drive and the trouble, and
// the question "Abort, Retry, Fail?" (with Ignore when DOS allows it),
// answered by one key from the BIOS ring.
#pragma once
#include "pc/dos/critical.h"

namespace pc {
class Machine;
}

namespace pc::command {

dos::CriticalAnswer ask_critical(Machine& m, const dos::CriticalError& e);

} // namespace pc::command
