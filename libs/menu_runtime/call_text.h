// The call language of the host's command line: calls of library functions
// by name, separated by ';', with literal parameters:
//
//   H_SETRGB(1, 63, 0, 0); H_GETRGB(1, {0, 0, 0}); H_F1COLOR(@4)
//
// Literals: numbers (12, -3, 2.5), strings in double or single quotes
// (backslash escapes the quote), .T. and .F., NIL, dates 0dYYYYMMDD and
// arrays {a, b, ...}. A leading @ passes the parameter by reference, so
// the transcript shows what the function stored into it.
#pragma once
#include "libs/menu_runtime/menu_runtime.h"

#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct CallText {
    std::string name;
    std::vector<Item> args;
    std::vector<bool> by_ref;
};

struct ParsedCalls {
    std::vector<CallText> calls;
    std::string error; // empty when the whole text parsed
};

ParsedCalls parse_calls(std::string_view text);

// Runs the calls in order and returns one transcript line a call:
// "NAME(args) -> result", followed by the arrays and by-reference
// parameters as they are after the call.
// `failures`, when given, is raised by one for each call that did not run.
std::string run_calls(MenuRuntime& rt, const std::vector<CallText>& calls, int* failures = nullptr);

} // namespace rt
