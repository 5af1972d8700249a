/*
 * Prints a directory listing one entry per key press, through the run time passed in by the
 * caller. The search loop hands each found record to the attribute, time and date printers, which
 * write consecutive columns of one line. The attribute printer also starts the line and tells the
 * loop whether the entry is a directory, so it has to run first.
 */
#include "programs/lessons/listing.h"

#include <cstring>

namespace lessons {
namespace {

// Search attributes of find-first (INT 21h AH=4Eh): normal, read-only,
// hidden, system and directory entries.
constexpr int every_entry =
    pc::crt::FA_RDONLY | pc::crt::FA_HIDDEN | pc::crt::FA_SYSTEM | pc::crt::FA_DIREC;

// Two digits of `v`, tens first, into `at`.
void two_digits(char* at, unsigned v) {
    // No terminator is written: the callers copy a full template first and overwrite only its
    // blanks.
    at[0] = char('0' + v / 10 % 10);
    at[1] = char('0' + v % 10);
}

} // namespace

int attrib_f(pc::crt::runtime& rt, unsigned char mattrib, const char* dir_word) {
    if (mattrib & pc::crt::FA_DIREC) {
        rt.printf("\n   %s   ", dir_word);
        return 1;
    }
    char matt_disp[5];
    std::strcpy(matt_disp, "....");
    // Only the first match shows, so an entry with both archive and read-only set prints "A...".
    if (mattrib & pc::crt::FA_ARCH)
        matt_disp[0] = 'A';
    else if (mattrib & pc::crt::FA_SYSTEM)
        matt_disp[1] = 'S';
    else if (mattrib & pc::crt::FA_HIDDEN)
        matt_disp[2] = 'H';
    else if (mattrib & pc::crt::FA_RDONLY)
        matt_disp[3] = 'R';
    rt.printf("\n    %s       ", matt_disp);
    return 0;
}

void fime_f(pc::crt::runtime& rt, unsigned mftime) {
    char mtime_disp[6];
    std::strcpy(mtime_disp, "  :  ");
    // Shifts bind tighter than the mask: 6C40h gives 13 here and 34 below, printed as 13:34.
    two_digits(mtime_disp, mftime >> 11 & 0x1F);
    two_digits(mtime_disp + 3, mftime >> 5 & 0x3F);
    rt.printf("%s       ", mtime_disp);
}

void date_f(pc::crt::runtime& rt, unsigned mfdate) {
    char mdate_disp[9];
    std::strcpy(mdate_disp, "  -  -  ");
    // A year field of 44 means 2024 and prints as 24.
    two_digits(mdate_disp, ((mfdate >> 9 & 0x7F) + 1980) % 100);
    two_digits(mdate_disp + 3, mfdate >> 5 & 0x0F);
    two_digits(mdate_disp + 6, mfdate & 0x1F);
    rt.printf("%s", mdate_disp);
}

// The counters are added to, not reset, so the caller must initialise them.
void ffind(pc::crt::runtime& rt, const char* pattern, int* file_cnt, int* directory_cnt,
           const listing_style& style) {
    rt.clrscr();
    rt.printf("    attr        time        date          size       file name");
    pc::crt::ffblk f{};
    for (int done = rt.findfirst(pattern, &f, every_entry); !done; done = rt.findnext(&f)) {
        const int is_dir = attrib_f(rt, (unsigned char)f.ff_attrib, style.dir_word);
        if (is_dir)
            ++*directory_cnt;
        else
            ++*file_cnt;
        fime_f(rt, f.ff_ftime);
        date_f(rt, f.ff_fdate);
        // The blanks stand in for the 10 + 6 + 3 columns of the size, keeping names aligned.
        if (is_dir && !style.dir_size)
            rt.printf("                   %s ", f.ff_name);
        else
            rt.printf("%10ld Bytes   %s ", f.ff_fsize, f.ff_name);
        rt.getch();
    }
}

} // namespace lessons
