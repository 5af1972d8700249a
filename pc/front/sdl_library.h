// libSDL2, opened when the window front end is first asked for: mirtel links
// no SDL at all, so a run in the terminal or without a display loads none of
// it. The functions the window calls are looked up by name; `sdl()` is the
// table, null until `load_sdl` has succeeded.
#pragma once
#include <SDL.h>

#include <string>

namespace pc::front {

#define MIRTEL_SDL_FUNCTIONS(X)                                                                    \
    X(SDL_InitSubSystem)                                                                           \
    X(SDL_QuitSubSystem)                                                                           \
    X(SDL_GetError)                                                                                \
    X(SDL_GetCurrentVideoDriver)                                                                   \
    X(SDL_getenv)                                                                                  \
    X(SDL_SetHint)                                                                                 \
    X(SDL_LogSetOutputFunction)                                                                    \
    X(SDL_CreateWindow)                                                                            \
    X(SDL_DestroyWindow)                                                                           \
    X(SDL_GetWindowSize)                                                                           \
    X(SDL_SetWindowSize)                                                                           \
    X(SDL_SetWindowPosition)                                                                       \
    X(SDL_SetWindowMinimumSize)                                                                    \
    X(SDL_ShowWindow)                                                                              \
    X(SDL_GetWindowDisplayIndex)                                                                   \
    X(SDL_GetDisplayUsableBounds)                                                                  \
    X(SDL_GetGlobalMouseState)                                                                     \
    X(SDL_GetNumVideoDisplays)                                                                     \
    X(SDL_GetDisplayBounds)                                                                        \
    X(SDL_CreateRenderer)                                                                          \
    X(SDL_DestroyRenderer)                                                                         \
    X(SDL_GetRendererOutputSize)                                                                   \
    X(SDL_SetRenderDrawColor)                                                                      \
    X(SDL_RenderClear)                                                                             \
    X(SDL_RenderCopy)                                                                              \
    X(SDL_RenderPresent)                                                                           \
    X(SDL_CreateTexture)                                                                           \
    X(SDL_DestroyTexture)                                                                          \
    X(SDL_UpdateTexture)                                                                           \
    X(SDL_GetRendererInfo)                                                                         \
    X(SDL_GL_GetProcAddress)                                                                       \
    X(SDL_GetWindowSurface)                                                                        \
    X(SDL_UpdateWindowSurface)                                                                     \
    X(SDL_UpdateWindowSurfaceRects)                                                                \
    X(SDL_FillRect)                                                                                \
    X(SDL_MapRGB)                                                                                  \
    X(SDL_PollEvent)                                                                               \
    X(SDL_WaitEventTimeout)                                                                        \
    X(SDL_GetMouseState)                                                                           \
    X(SDL_GetModState)

struct SdlLibrary {
#define MIRTEL_SDL_POINTER(name) decltype(&::name) name = nullptr;
    MIRTEL_SDL_FUNCTIONS(MIRTEL_SDL_POINTER)
#undef MIRTEL_SDL_POINTER
};

// Opens libSDL2 once; an error text, empty when the table is ready.
std::string load_sdl();
const SdlLibrary& sdl();

} // namespace pc::front
