// Drive selection: making a drive current, and the drive picker.
#include "filemgr/quor.h"

namespace filemgr {

// Makes `sdisk` current and reads its directory, which is where DOS finds
// out whether the drive can be read. The critical-error question (retry or
// ignore, and going back to the drive of before) comes with the drive
// dialogs; until then a drive that cannot be read stays current and the
// result is 1. A number that names no drive leaves the current one.
int quor::disk_state(int sdisk) {
    setdisk(sdisk);
    char probe[100];
    getcwd(probe, sizeof probe);
    return 1;
}

// The picker is not there yet: as if left with Esc.
int quor::disk_chang() {
    return 27;
}

} // namespace filemgr
