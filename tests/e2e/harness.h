// Runs a built-in program on a fresh machine with a key script, the way
// `mirtel --display none --keys` does, and keeps the machine for checks.
#pragma once
#include "pc/front/headless.h"
#include "pc/machine/machine.h"
#include "pc/crt/programs.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

struct Run {
    std::unique_ptr<pc::Machine> machine;
    std::unique_ptr<pc::front::Headless> front;
    int exit_code = -1;
    bool ended = false; // the program ended by itself (not by the script running out)

    pc::Video& video() { return machine->video(); }
    // Characters of row `r` from column `c`, `n` cells.
    std::string text(int r, int c, int n);
    // Attribute bytes of row `r` from column `c`, `n` cells.
    std::vector<unsigned> attrs(int r, int c, int n);
    // The screen's rows, trailing blanks cut, blank rows left out.
    std::vector<std::string> lines();
};

Run run_program(std::string_view name, std::string_view keys, std::vector<std::string> args = {},
                const std::function<void(pc::Machine&)>& setup = {});

// The same over drives: each mount a host directory (a test's tree as C:,
// for example) with its current directory, and the current drive.
Run run_program(std::string_view name, std::string_view keys, const pc::dos::DosSettings& drives,
                std::vector<std::string> args = {},
                const std::function<void(pc::Machine&)>& setup = {});

// Boots the PC over `drives` as mirtel does (the interpreter's image put on
// C: when missing), types `first` at the first prompt and then the script.
// `extra` programs run beside the built-in ones. The run ends at EXIT
// (`ended`) or when the interpreter waits for a key after the script.
struct Boot {
    pc::dos::DosSettings drives;
    std::string first;
    std::string keys;
    std::vector<pc::ProgramInfo> extra{};
    std::function<void(pc::Machine&)> setup{};
    pc::Adapter adapter = pc::Adapter::vga;
};
Run boot(const Boot& b);

} // namespace e2e
