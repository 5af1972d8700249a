// The Ctrl commands.
#include "filemgr/quor.h"

namespace filemgr {

// No Ctrl command yet: every key is "not a command".
int quor::ctr_f(int, const char*, unsigned, i32, int) {
    return not_command;
}

} // namespace filemgr
