#include "pc/front/sdl_library.h"

#include <dlfcn.h>

namespace pc::front {

namespace {
SdlLibrary table;
bool loaded = false;
} // namespace

std::string load_sdl() {
    if (loaded) return {};
    void* lib = nullptr;
    std::string why;
    for (const char* name : {"libSDL2-2.0.so.0", "libSDL2.so"}) {
        if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
        if (why.empty()) why = dlerror();
    }
    if (!lib) return "cannot open a window: libSDL2 is not installed (" + why + ")";
    SdlLibrary t;
    std::string missing;
#define MIRTEL_SDL_LOOKUP(name)                                                                    \
    t.name = reinterpret_cast<decltype(t.name)>(dlsym(lib, #name));                                \
    if (!t.name && missing.empty()) missing = #name;
    MIRTEL_SDL_FUNCTIONS(MIRTEL_SDL_LOOKUP)
#undef MIRTEL_SDL_LOOKUP
    if (!missing.empty()) {
        dlclose(lib);
        return "cannot open a window: the libSDL2 found has no " + missing + " (SDL 2.0.5 or later is needed)";
    }
    table = t;
    loaded = true; // kept open for the rest of the run
    return {};
}

const SdlLibrary& sdl() { return table; }

} // namespace pc::front
