// A DOS program hosting the library on a fresh machine, for the library's
// tests: the shell's run time, the library state and its symbol table.
#pragma once
#include "libs/hangul/calls.h"
#include "libs/hangul/hlib.h"
#include "libs/menu_runtime/menu_runtime.h"
#include "pc/machine/machine.h"

#include <functional>
#include <string>
#include <utility>

namespace testlib {

// A parameter by value, as the shell passes an expression.
inline rt::Param V(rt::Item i) {
    return {std::move(i)};
}

struct Host final : pc::crt::runtime {
    using runtime::runtime;
    int main(int, char**) override { return 0; }
};

struct Library {
    explicit Library(pc::Adapter a = pc::Adapter::vga) : m(settings(a)) { hangul::h_define_calls(h); }
    explicit Library(const pc::MachineSettings& s) : m(s) { hangul::h_define_calls(h); }
    static pc::MachineSettings settings(pc::Adapter a) {
        pc::MachineSettings s;
        s.adapter = a;
        s.pace = pc::Clock::Pace::instant;
        return s;
    }
    // Calls a library function by name; the result, or nullopt when the
    // call ended the program.
    std::optional<rt::Item> call(const char* name, std::vector<rt::Param> params = {}) {
        try {
            return r.call(name, std::move(params)).value;
        } catch (const pc::program_exit&) {
            return std::nullopt;
        }
    }
    // The graphics start in the order the shell uses.
    void start() {
        call("H_GRPMODE");
        call("H_GRPINIT");
        call("H_OUTINIT");
    }
    std::string screen_line(int row) {
        std::string s;
        for (int c = 0; c < 80; ++c) s += char(m.video().cell(row, c).ch ? m.video().cell(row, c).ch : ' ');
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }

    pc::Machine m;
    Host host{m};
    rt::MenuRuntime r{host};
    hangul::hlib h{host, r};
};

} // namespace testlib
