// The directory listing of the chapter 2 lessons: one line per entry of a
// DOS find-first/find-next search, a key awaited after each line.
#pragma once
#include "pc/crt/runtime.h"

namespace lessons {

// How a listing shows a directory: the word in its first column, and
// whether its line carries a size like a file's or only its name.
struct listing_style {
    const char* dir_word;
    bool dir_size;
};

// The first column: "directory" (in the style's spelling) or the attribute
// mask, one letter at most. 1 for a directory, else 0.
int attrib_f(pc::crt::runtime& rt, unsigned char mattrib, const char* dir_word);
// The packed file time as hh:mm and seven blanks.
void fime_f(pc::crt::runtime& rt, unsigned mftime);
// The packed file date as yy-mm-dd.
void date_f(pc::crt::runtime& rt, unsigned mfdate);
// Clears the screen, prints the heading and every entry matching `pattern`
// (files of all kinds and directories), counting them.
void ffind(pc::crt::runtime& rt, const char* pattern, int* file_cnt, int* directory_cnt,
           const listing_style& style);

} // namespace lessons
