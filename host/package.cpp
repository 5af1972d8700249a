#include "host/package.h"
#include "host/lesson_files.h"

#include "pc/image.h"

#include <cctype>
#include <fstream>
#include <system_error>

namespace host {

namespace fs = std::filesystem;

const std::array<PackedProgram, 20> packed_programs = {{
    {"q001.ex_", "q001"}, {"q002.ex_", "q002"}, {"q003.ex_", "q003"}, {"q004.ex_", "q004"},
    {"q005.ex_", "q005"}, {"q011.ex_", "q011"}, {"q012.ex_", "q012"}, {"q021.ex_", "q021"},
    {"q022.ex_", "q022"}, {"q023.ex_", "q023"}, {"q031.ex_", "q031"}, {"q032.ex_", "q032"},
    {"q041.ex_", "q041"}, {"q042.ex_", "q042"}, {"q051.ex_", "q051"}, {"q052.ex_", "q052"},
    {"q000.ex_", "q000"}, {"q.ex_", "quor"},     {"r.ex_", "r"},       {"opral.ex_", "opral"},
}};

namespace {

constexpr std::string_view installer = "install";

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool write_file(const fs::path& p, std::string_view bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(f);
}

std::string image_for(std::string_view program, std::span<const pc::ProgramInfo> table) {
    const pc::ProgramInfo* p = pc::find_program(table, program);
    return pc::image::make(program, p ? p->summary : "not built yet");
}

} // namespace

std::string write_package_disk(const fs::path& dir, const fs::path& files,
                               std::span<const pc::ProgramInfo> table) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot make " + dir.string() + ": " + ec.message();

    bool ok = write_file(dir / "install.exe", image_for(installer, table));
    for (const auto& p : packed_programs) ok = ok && write_file(dir / p.file, image_for(p.program, table));
    if (!ok) return "cannot write the program images into " + dir.string();

    if (fs::is_directory(files)) {
        for (const auto& e : fs::directory_iterator(files, ec)) {
            if (!e.is_regular_file() || e.path().filename() == "README.md") continue;
            fs::copy_file(e.path(), dir / lower(e.path().filename().string()),
                          fs::copy_options::overwrite_existing, ec);
            if (ec) return "cannot copy " + e.path().string() + ": " + ec.message();
        }
    }

    // Placeholders for what the package/ folder does not hold yet. Empty
    // configuration and help files make the file manager use its defaults.
    for (std::string_view name : {"quor.cfg", "pemo.exp"})
        if (!fs::exists(dir / name) && !write_file(dir / name, ""))
            return "cannot write " + std::string(name);
    // The lesson table and the lesson files, made from the lesson sources.
    if (std::string e = write_lesson_files(dir, files); !e.empty()) return e;
    return {};
}

std::string fresh_copy(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::is_directory(from)) return "no package disk at " + from.string();
    fs::remove_all(to, ec);
    if (ec) return "cannot clear " + to.string() + ": " + ec.message();
    fs::create_directories(to, ec);
    if (!ec) fs::copy(from, to, fs::copy_options::recursive, ec);
    if (ec) return "cannot copy the package disk to " + to.string() + ": " + ec.message();
    return {};
}

} // namespace host
