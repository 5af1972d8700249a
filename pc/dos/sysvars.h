// DOS's own tables in machine memory, where programs read them through far
// pointers: the list of lists (INT 21h AH=52h returns ES:BX to it) with the
// current-directory structure (CDS) array, the device headers, drive
// parameter blocks and the default disk transfer area. Laid out for the
// DOS version the machine runs, at the offsets programs of that time read:
//
//   version   CDS pointer  drive count (LASTDRIVE)  CDS entry
//   4.0+      16h          21h                      88 bytes
//   3.30      16h          21h                      81 bytes
//   3.0-3.2x  17h          1Bh                      81 bytes
//   2.x       (none: DOS 2 keeps no current-directory table)
//
// In every CDS entry: 00h the path "C:\DIR" (67 bytes), 43h the flags word
// (bit 15 network, bit 14 physical: the drive exists), 45h the drive
// parameter block, 49h the current directory's cluster, 4Fh the offset of
// the root's backslash (2).
#pragma once
#include "pc/dos/drives.h"
#include "pc/base/memory.h"

namespace pc::dos::layout {

constexpr u16 segment = 0x0080; // DOS data: 0080:0000 - 0080:1FFF
constexpr u16 sysvars = 0x0026; // ES:BX of AH=52h; the first MCB word sits before it
constexpr u16 con_header = 0x0100, clock_header = 0x0112, disk_header = 0x0124;
constexpr u16 dpbs = 0x0200, dpb_size = 0x21;
constexpr u16 cds = 0x0600;
constexpr u16 default_dta = 0x1000;
constexpr u16 end = 0x2000;

namespace cds_field {
constexpr u16 path = 0x00, path_size = 67, flags = 0x43, dpb = 0x45, cluster = 0x49,
              root_backslash = 0x4F;
} // namespace cds_field
namespace cds_flag {
constexpr u16 network = 0x8000, physical = 0x4000;
} // namespace cds_flag

u16 cds_entry_size(DosVersion v);

// What the tables say about one drive letter.
struct DriveView {
    bool present = false;
    bool network = false;
    std::string path; // "C:\WORK"
};

// Writes the list of lists, device headers and drive parameter blocks
// (everything below the default DTA).
void write_sysvars(Memory& m, DosVersion v, int lastdrive, int block_devices);
// Writes the CDS entry of one drive letter (0 = A).
void write_cds(Memory& m, DosVersion v, int drive, const DriveView& d);

} // namespace pc::dos::layout
