// The two ways a run leaves the code it is in: the whole machine stops (a
// key script used up, the window closed), or one program ends (exit(),
// INT 21h AH=4Ch, Abort in a critical error). Both are exceptions that only
// the code that started the run or the program catches.
#pragma once

namespace pc {

// Thrown from an input wait to end the whole run. Programs do not catch it.
struct stop_run {};

// Thrown by the run time's exit() and DOS's terminate to end the running
// program.
struct program_exit {
    int code;
};

} // namespace pc
