#include "host/boot.h"

#include "pc/command/interpreters.h"
#include "pc/crt/program_file.h"
#include "pc/dos/dos.h"

#include <fstream>

namespace host {

namespace fs = std::filesystem;

namespace {
bool write_new(const fs::path& p, std::string_view bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(f);
}
} // namespace

std::string prepare_drive_c(const fs::path& dir) {
    std::error_code ec;
    const bool first = !fs::exists(dir, ec);
    fs::create_directories(dir, ec);
    if (ec) return "cannot make drive C: in " + dir.string() + ": " + ec.message();
    if (first && !write_new(dir / "autoexec.bat", first_autoexec))
        return "cannot write AUTOEXEC.BAT in " + dir.string();
    // The image is looked for by its DOS name, whatever case the host has.
    bool have = false;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string n = e.path().filename().string();
        for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
        have = have || n == "command.com";
    }
    if (!have && !write_new(dir / "command.com", pc::image::make(pc::command::interpreter_name,
                                                                 "the command interpreter")))
        return "cannot write COMMAND.COM in " + dir.string();
    return {};
}

namespace {
// The entry of `dir` named `name` in any case, as DOS finds it.
fs::path entry(const fs::path& dir, std::string_view name) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string n = e.path().filename().string();
        for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (n == name) return e.path();
    }
    return {};
}
} // namespace

bool package_installed(const fs::path& dir) {
    const fs::path m = entry(dir, "mirtel");
    std::error_code ec;
    return !m.empty() && fs::is_directory(m, ec) && !entry(m, "q.exe").empty();
}

pc::MachineSettings machine_settings(const Settings& s, const fs::path& drive_c,
                                     const fs::path& package_copy) {
    pc::MachineSettings ms;
    ms.clock_offset = s.clock_offset;
    ms.dos.version = {s.dos_major, s.dos_minor};
    ms.dos.current = 'C';
    ms.printer.output = s.printer;
    ms.adapter = s.adapter == Settings::Adapter::hercules ? pc::Adapter::hercules : pc::Adapter::vga;
    std::map<char, DriveMount> drives;
    drives['C'] = {drive_c.string()};
    // The package disk is shared by the runs on one data directory: no run
    // may change it under another.
    if (!package_copy.empty()) drives['A'] = {package_copy.string(), true};
    for (const auto& [letter, d] : s.drives) drives[letter] = d;
    for (const auto& [letter, d] : drives) {
        pc::dos::Mount m;
        m.letter = letter;
        m.host_dir = d.dir;
        m.read_only = d.read_only;
        m.network = d.network;
        ms.dos.mounts.push_back(m);
    }
    return ms;
}

void apply_states(pc::Machine& m, const Settings& s) {
    for (const auto& [letter, st] : s.states) {
        const int d = letter - 'A';
        using K = DriveState::Kind;
        switch (st.kind) {
        case K::ready: m.dos().set_drive_state(d, pc::dos::DriveState::ready); break;
        case K::not_ready: m.dos().set_drive_state(d, pc::dos::DriveState::not_ready); break;
        case K::write_protected: m.dos().set_drive_state(d, pc::dos::DriveState::write_protected); break;
        case K::ready_after: m.dos().set_drive_state(d, pc::dos::DriveState::not_ready, int(st.count)); break;
        case K::full: m.dos().set_quota(d, std::uint64_t(st.count)); break;
        }
    }
    using P = Settings::Printer;
    m.printer().set_state(s.printer_state == P::not_ready   ? pc::Printer::State::not_ready
                          : s.printer_state == P::paper_out ? pc::Printer::State::paper_out
                                                            : pc::Printer::State::ready);
}

} // namespace host
