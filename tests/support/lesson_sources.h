// The lesson sources the build compiled, from the build's own list
// (MIRTEL_LESSON_SOURCES, paths from the top of the tree, '|' between).
#pragma once
#include <string>
#include <vector>

namespace testing_support {

inline std::vector<std::string> lesson_sources() {
    std::vector<std::string> out;
    const std::string all = MIRTEL_LESSON_SOURCES;
    for (std::size_t at = 0; at <= all.size();) {
        std::size_t end = all.find('|', at);
        if (end == std::string::npos) end = all.size();
        out.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// The file name a source has on the package disk: its name in the tree.
inline std::string disk_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

} // namespace testing_support
