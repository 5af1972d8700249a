// Program launch: the batch file that runs a command and restarts the file
// manager, and the command line editor.
#include "filemgr/quor.h"

namespace filemgr {

// Nothing is written or stuffed yet; the caller ends the program as after a
// launch. The result is that of storing the final Enter (ignored).
int quor::ulfa_exe(int, char*, const char*, const char*, int, int, int, int) {
    return 0;
}

// The editor is not there yet: as if left with Esc.
int quor::exe_edit(const char*, const char*, int, int, int) {
    return 0;
}

} // namespace filemgr
