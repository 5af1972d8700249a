// The package disk: the installer's source directory, as the build writes it
// and as mirtel mounts it (a fresh copy) on drive A:.
#pragma once
#include "pc/crt/programs.h"

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace host {

struct PackedProgram {
    std::string_view file;    // packed name on the disk, as the installer renames it
    std::string_view program; // the built-in program its image names
};

// The 20 packed programs in the installer's order.
extern const std::array<PackedProgram, 20> packed_programs;

// Writes the disk into `dir` (created if needed): INSTALL.EXE and the packed
// images, then every file of `files` (the source tree's package/ folder),
// then placeholders for the configuration, the help text and the lesson
// files that `files` does not hold yet. An image whose program is not in
// `table` says so when run. Returns an error text, empty on success.
std::string write_package_disk(const std::filesystem::path& dir, const std::filesystem::path& files,
                               std::span<const pc::ProgramInfo> table);

// Replaces `to` by a copy of the directory `from` (mirtel's fresh A:).
std::string fresh_copy(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace host
