#include "host/programs.h"

#include "libs/hangul/calls.h"
#include "libs/hangul/hlib.h"
#include "programs/install/install.h"
#include "programs/lessons/lessons.h"
#include "programs/opral/opral.h"
#include "programs/quor/quor.h"
#include "programs/tree/tree.h"

#include <vector>

namespace host {

namespace {
// The menu shell linked with the Hangul library: its functions go into the
// shell's symbol table, where the shell calls them by name.
std::shared_ptr<void> link_hangul(pc::crt::runtime& crt, rt::MenuRuntime& rt) {
    auto lib = std::make_shared<hangul::hlib>(crt, rt);
    hangul::h_define_calls(*lib);
    return lib;
}
std::unique_ptr<pc::crt::runtime> make_opral(pc::Machine& m) {
    return std::make_unique<opral::opral>(m, link_hangul);
}
const pc::ProgramInfo opral{"opral", "the menu shell: the course's lessons in Hangul", make_opral};
} // namespace

std::span<const pc::ProgramInfo> builtin_programs() {
    static const std::vector<pc::ProgramInfo> table = {
        lessons::q001, lessons::q002, lessons::q003, lessons::q004, lessons::q005,
        lessons::q011, lessons::q012,
        lessons::q021, lessons::q022, lessons::q023,
        lessons::q031, lessons::q032,
        lessons::q041, lessons::q042,
        lessons::q051, lessons::q052,
        lessons::q000,
        filemgr::program,
        tree::r,
        installer::program,
        opral,
    };
    return table;
}

} // namespace host
