// The package disk: the installer's source directory, as the build writes it
// and as mirtel mounts it (a shared read-only copy) on drive A:.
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

// Writes `bytes` as the whole file `p`; false when any of it could not be
// written.
bool write_file(const std::filesystem::path& p, std::string_view bytes);

// Writes the disk into `dir` (created if needed): INSTALL.EXE and the packed
// images, then every file of `files` (the source tree's package/ folder),
// then placeholders for the configuration, the help text and the lesson
// files that `files` does not hold yet. An image whose program is not in
// `table` says so when run. Returns an error text, empty on success.
std::string write_package_disk(const std::filesystem::path& dir, const std::filesystem::path& files,
                               std::span<const pc::ProgramInfo> table);

// The folder in the data directory that holds the copies of the package
// disk for drive A:. It is mirtel's own: made with `own_mark` in it, and only
// a folder with that mark is ever written to or cleaned.
constexpr std::string_view copies_folder = "package-disk.mirtel";
constexpr std::string_view own_mark = "MADE-BY-MIRTEL";

// The copy of the package disk one run mounts on A: (read-only). Copies are
// named by their content and never change once made, so runs on one data
// directory share one, a changed package gets a new one beside the old, and
// an unchanged one is not copied again. The run holds the copy (a shared
// lock on it) until this is destroyed; copies no run holds are removed when
// a newer one is made.
class PackageCopy final {
  public:
    PackageCopy() = default;
    ~PackageCopy();
    PackageCopy(PackageCopy&& o) noexcept;
    PackageCopy& operator=(PackageCopy&& o) noexcept;

    const std::filesystem::path& dir() const { return dir_; }
    bool made() const { return made_; } // this run copied the files

  private:
    friend std::string take_package_copy(const std::filesystem::path&, const std::filesystem::path&,
                                         PackageCopy&);
    std::filesystem::path dir_;
    int lock_fd_ = -1;
    bool made_ = false;
};

// The copy of `from` in `data`/copies_folder, made when there is none of
// this content yet. An error text (and `out` empty) when it cannot be had:
// `from` missing, or a folder of that name that mirtel did not make.
// The content of `from` is read only when what the host says of its files
// (names, sizes, inodes, modification and change times) differs from an
// earlier start's, kept in a "seen-" file of the copies folder.
std::string take_package_copy(const std::filesystem::path& from, const std::filesystem::path& data,
                              PackageCopy& out);

} // namespace host
