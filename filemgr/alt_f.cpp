// The Alt commands.
#include "filemgr/quor.h"

namespace filemgr {

// No Alt command yet: every key is "not a command".
int quor::alt_f(int, const char*, int, i32, int) {
    return not_command;
}

} // namespace filemgr
