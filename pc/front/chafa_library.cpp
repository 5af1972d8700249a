#include "pc/front/chafa_library.h"

#include "pc/front/dynamic_library.h"

namespace pc::front {

namespace {
ChafaLibrary table;
bool loaded = false;
} // namespace

std::string load_chafa() {
    if (loaded) return {};
    DynamicLibrary lib({"libchafa.so.0", "libchafa.so"});
    if (!lib.opened()) return "libchafa is not installed (" + lib.error() + ")";
    ChafaLibrary t;
#define MIRTEL_CHAFA_LOOKUP(name) lib.look_up(t.name, #name);
    MIRTEL_CHAFA_FUNCTIONS(MIRTEL_CHAFA_LOOKUP)
#undef MIRTEL_CHAFA_LOOKUP
    if (!lib.missing().empty()) {
        lib.close();
        return "the libchafa found has no " + lib.missing() + " (libchafa 1.8 or later is needed)";
    }
    table = t;
    loaded = true; // kept open for the rest of the run
    return {};
}

const ChafaLibrary& chafa() {
    return table;
}

} // namespace pc::front
