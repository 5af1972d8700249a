// libchafa, opened when a terminal first shows a sixel or Unicode-symbol
// picture: mirtel links none of it (nor GLib under it), so a start that
// shows no such picture maps none of it. The functions the picture calls
// are looked up by name; `chafa()` is the table, valid once `load_chafa`
// has succeeded.
#pragma once
#include <chafa.h>

#include <string>

namespace pc::front {

#define MIRTEL_CHAFA_FUNCTIONS(X)                                                                  \
    X(chafa_term_db_get_default)                                                                   \
    X(chafa_term_db_get_fallback_info)                                                             \
    X(chafa_term_info_unref)                                                                       \
    X(chafa_canvas_config_new)                                                                     \
    X(chafa_canvas_config_unref)                                                                   \
    X(chafa_canvas_config_set_pixel_mode)                                                          \
    X(chafa_canvas_config_set_canvas_mode)                                                         \
    X(chafa_canvas_config_set_cell_geometry)                                                       \
    X(chafa_canvas_config_set_geometry)                                                            \
    X(chafa_canvas_config_set_optimizations)                                                       \
    X(chafa_canvas_new)                                                                            \
    X(chafa_canvas_unref)                                                                          \
    X(chafa_canvas_draw_all_pixels)                                                                \
    X(chafa_canvas_print)                                                                          \
    X(g_string_free)

struct ChafaLibrary {
#define MIRTEL_CHAFA_POINTER(name) decltype(&::name) name = nullptr;
    MIRTEL_CHAFA_FUNCTIONS(MIRTEL_CHAFA_POINTER)
#undef MIRTEL_CHAFA_POINTER
};

// Opens libchafa once; an error text, empty when the table is ready.
std::string load_chafa();
const ChafaLibrary& chafa();

} // namespace pc::front
