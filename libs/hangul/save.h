// Saved screen areas: into virtual-memory blocks, one a plane (the save and
// restore slots of the driver table), or into the character strings of an
// array the shell passes (_H_SAVESCR, H_RESTSCR). The area's rectangle is
// not kept: the restore is given the same one as the save.
#pragma once
#include "libs/hangul/hlib.h"

namespace hangul {

// `h_save_rec` in fixed memory: 12 far pointers (each plane's block while
// it is locked), then 12 virtual-memory handles. VGA uses slots 0-3 (slot
// k plane k), Hercules slot 0.
constexpr u16 save_slots = 12;
constexpr u16 save_handles_at = save_slots * 4;
constexpr u16 save_rec_size = save_handles_at + save_slots * 2;

// A far pointer as it sits in memory: offset, then segment.
far_ptr<u8> h_load_far(hlib& h, far_ptr<u8> at);
void h_store_far(far_ptr<u8> at, far_ptr<u8> p);

// `record` of the saves is the address of the caller's record pointer,
// that of the restores the record itself.
void h_vga_save_vm(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> record);
void h_vga_restore_vm(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> record);
void h_herc_save_vm(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> record);
void h_herc_restore_vm(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> record);
// Frees the blocks and the record, and clears the caller's pointer.
void h_free_saved(hlib& h, far_ptr<u8> record);

void _H_SAVESCR(hlib& h);
void H_RESTSCR(hlib& h);

} // namespace hangul
