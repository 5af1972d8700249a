#include "host/programs.h"

#include "filemgr/quor.h"
#include "lessons/lessons.h"
#include "tree/tree.h"

#include <vector>

namespace host {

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
    };
    return table;
}

} // namespace host
