// The drive table walk: which drive letters DOS provides for and the flags of
// each, read from the DOS list of lists and its current-directory table.
#pragma once
#include "pc/crt/runtime.h"

namespace common {

// One drive letter as the current-directory table describes it.
struct drv {
    pc::i16 drive;            // 0 = A
    pc::u16 attrib;           // flags word of the table entry
    pc::far_ptr<char> curDir; // the table entry itself
};
using DRIVE = drv;

// Flags of `attrib`: a drive is present when either top bit is set; the top
// bit alone marks a drive reached through the network redirector (CD-ROM
// extensions use it too).
constexpr pc::u16 drive_network = 0x8000;
constexpr pc::u16 drive_physical = 0x4000;
constexpr pc::u16 drive_present = drive_network | drive_physical;

constexpr int max_drives = 26;

// Fills `driveTable` (room for 26) and returns the number of drive letters
// (LASTDRIVE); 0 when the table cannot be read or DOS is older than 3.0.
int maxiDrive(pc::crt::runtime& rt, DRIVE* driveTable);

} // namespace common
