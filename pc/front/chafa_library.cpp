#include "pc/front/chafa_library.h"

#include <dlfcn.h>

namespace pc::front {

namespace {
ChafaLibrary table;
bool loaded = false;
} // namespace

std::string load_chafa() {
    if (loaded) return {};
    void* lib = nullptr;
    std::string why;
    for (const char* name : {"libchafa.so.0", "libchafa.so"}) {
        if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
        if (why.empty()) why = dlerror();
    }
    if (!lib) return "libchafa is not installed (" + why + ")";
    ChafaLibrary t;
    std::string missing;
    // GLib's g_string_free comes from libchafa's own dependency: a lookup
    // through its handle searches the libraries it loaded.
#define MIRTEL_CHAFA_LOOKUP(name)                                                                  \
    t.name = reinterpret_cast<decltype(t.name)>(dlsym(lib, #name));                                \
    if (!t.name && missing.empty()) missing = #name;
    MIRTEL_CHAFA_FUNCTIONS(MIRTEL_CHAFA_LOOKUP)
#undef MIRTEL_CHAFA_LOOKUP
    if (!missing.empty()) {
        dlclose(lib);
        return "the libchafa found has no " + missing + " (libchafa 1.8 or later is needed)";
    }
    table = t;
    loaded = true; // kept open for the rest of the run
    return {};
}

const ChafaLibrary& chafa() {
    return table;
}

} // namespace pc::front
