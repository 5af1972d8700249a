/* bios.h: the BIOS keyboard service. */
#ifndef _BIOS_H
#define _BIOS_H
#include "_crt.h"

/* cmd 0: the next key (scan code high, character low), waiting for one;
   1: the waiting key without taking it, 0 when none; 2: the shift flags. */
int bioskey(int cmd) _CRT_NAME(bioskey);

#endif
