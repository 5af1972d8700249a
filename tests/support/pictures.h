// Where tests leave the pictures they draw for a person to look at: a folder
// of the build tree (never the source tree, nor the directory a test binary
// happens to be started from).
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

inline std::string picture_path(std::string_view name) {
    const std::filesystem::path dir = MIRTEL_TEST_PICTURES;
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

} // namespace testing_support
