// A DOS program written in C (compiled against the headers in include/)
// as a program of the machine: its main() runs on the run time of the
// program that the machine started, and every C library call it makes
// goes to that run time.
#pragma once
#include "pc/crt/runtime.h"

#include <memory>

namespace pc::crt::c {

// The program's main(), under the link name its build gave it.
using entry = int (*)(void);

std::unique_ptr<runtime> make(Machine& m, entry main);
template <entry E> std::unique_ptr<runtime> make_program(Machine& m) { return make(m, E); }

} // namespace pc::crt::c
