// The lesson programs and the directory viewer: C programs (qNNN.c with
// lesson.c), each linked by the build into one object whose main() is
// c_main_qNNN, and run on the C binding of the run time.
#include "programs/lessons/lessons.h"

#include "pc/crt/c/program.h"

extern "C" {
// C linkage keeps these names unmangled, so they match the symbols in the separately built C
// objects. Each one is used below as a template argument, so it has to be declared before its
// entry.
int c_main_q001(void);
int c_main_q002(void);
int c_main_q003(void);
int c_main_q004(void);
int c_main_q005(void);
int c_main_q011(void);
int c_main_q012(void);
int c_main_q021(void);
int c_main_q022(void);
int c_main_q023(void);
int c_main_q031(void);
int c_main_q032(void);
int c_main_q041(void);
int c_main_q042(void);
int c_main_q051(void);
int c_main_q052(void);
int c_main_q000(void);
}

namespace lessons {

using pc::crt::c::make_program;

// A const at namespace scope is local to its file by default; the extern declarations in
// lessons.h, included above, give these objects external linkage. A new program therefore needs a
// C declaration here, an extern line in the header and an entry.
const pc::ProgramInfo q001{"q001", "lesson 0.0.1: a character in video memory",
                           make_program<c_main_q001>};
const pc::ProgramInfo q002{"q002", "lesson 0.0.2: a cell by row and column",
                           make_program<c_main_q002>};
const pc::ProgramInfo q003{"q003", "lesson 0.0.3: a title with attributes",
                           make_program<c_main_q003>};
// The C program ends with blinking switched back on, so attribute bit 7 does not stay a background
// bit after it.
const pc::ProgramInfo q004{"q004", "lesson 0.0.4: blinking and bright backgrounds",
                           make_program<c_main_q004>};
// Blinking is off while this one runs, because its F0h and 9Fh attributes need bit 7 as a bright
// background; it is restored after Esc.
const pc::ProgramInfo q005{"q005", "lesson 0.0.5: a title row and a key row",
                           make_program<c_main_q005>};
const pc::ProgramInfo q011{"q011", "lesson 1.1: the current path and a change of directory",
                           make_program<c_main_q011>};
const pc::ProgramInfo q012{"q012", "lesson 1.2: up to the parent directory and back",
                           make_program<c_main_q012>};
const pc::ProgramInfo q021{"q021", "lesson 2.1: the raw fields of a directory search",
                           make_program<c_main_q021>};
const pc::ProgramInfo q022{"q022", "lesson 2.2: a formatted directory listing",
                           make_program<c_main_q022>};
const pc::ProgramInfo q023{"q023", "lesson 2.3: the listing of the first subdirectory",
                           make_program<c_main_q023>};
const pc::ProgramInfo q031{"q031", "lesson 3.1: the running clock of the status row",
                           make_program<c_main_q031>};
const pc::ProgramInfo q032{"q032", "lesson 3.2: setting the DOS time and date",
                           make_program<c_main_q032>};
const pc::ProgramInfo q041{"q041", "lesson 4.1: the shift flags and the command bars",
                           make_program<c_main_q041>};
const pc::ProgramInfo q042{"q042", "lesson 4.2: the viewer's screen and its cursor bar",
                           make_program<c_main_q042>};
const pc::ProgramInfo q051{"q051", "lesson 5.1: the free space of drive C:",
                           make_program<c_main_q051>};
const pc::ProgramInfo q052{"q052", "lesson 5.2: the drives that exist", make_program<c_main_q052>};
// The viewer's table has 600 slots, 26 of them held back for drive letters, so at most 574
// directories and files are stored. Further ones are only counted, and the screen draws the first
// 76 entries.
const pc::ProgramInfo q000{"q000", "the directory viewer", make_program<c_main_q000>};

} // namespace lessons
