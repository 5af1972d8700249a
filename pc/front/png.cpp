#include "pc/front/png.h"

namespace pc::front {

std::string write_png(const Video&, const std::string& path) {
    return "cannot write " + path + ": snapshots are not built yet";
}

} // namespace pc::front
