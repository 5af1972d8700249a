#include "pc/front/sdl_library.h"

#include "pc/front/dynamic_library.h"

namespace pc::front {

namespace {
SdlLibrary table;
bool loaded = false;
} // namespace

std::string load_sdl() {
    if (loaded) return {};
    DynamicLibrary lib({"libSDL2-2.0.so.0", "libSDL2.so"});
    if (!lib.opened()) return "cannot open a window: libSDL2 is not installed (" + lib.error() + ")";
    SdlLibrary t;
#define MIRTEL_SDL_LOOKUP(name) lib.look_up(t.name, #name);
    MIRTEL_SDL_FUNCTIONS(MIRTEL_SDL_LOOKUP)
#undef MIRTEL_SDL_LOOKUP
    if (!lib.missing().empty()) {
        lib.close();
        return "cannot open a window: the libSDL2 found has no " + lib.missing() +
               " (SDL 2.0.5 or later is needed)";
    }
    table = t;
    loaded = true; // kept open for the rest of the run
    return {};
}

const SdlLibrary& sdl() { return table; }

} // namespace pc::front
