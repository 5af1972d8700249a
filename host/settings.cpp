#include "host/settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace host {

namespace {

std::string trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

bool to_number(std::string_view s, long long& out) {
    if (s.empty()) return false;
    std::size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i])) || v > 1'000'000'000'000'000LL) return false;
        v = v * 10 + (s[i] - '0');
    }
    out = s[0] == '-' ? -v : v;
    return true;
}

// "drive.D" -> 'D'
bool drive_key(std::string_view key, std::string_view prefix, char& letter) {
    if (key.size() != prefix.size() + 1 || key.substr(0, prefix.size()) != prefix) return false;
    letter = char(std::toupper(static_cast<unsigned char>(key.back())));
    return letter >= 'A' && letter <= 'Z';
}

std::string parse_state(std::string_view v, DriveState& st) {
    long long n = 0;
    if (v == "ready") st = {DriveState::Kind::ready, 0};
    else if (v == "notready") st = {DriveState::Kind::not_ready, 0};
    else if (v == "writeprotect") st = {DriveState::Kind::write_protected, 0};
    else if (v.substr(0, 5) == "full:" && to_number(v.substr(5), n) && n >= 0)
        st = {DriveState::Kind::full, n};
    else if (v.substr(0, 6) == "tries:" && to_number(v.substr(6), n) && n >= 0)
        st = {DriveState::Kind::ready_after, n};
    else return "unknown drive state '" + std::string(v) + "'";
    return {};
}

} // namespace

std::string apply_setting(Settings& s, std::string_view line) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return "setting '" + std::string(line) + "' has no '='";
    const std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
    char letter = 0;
    if (key == "dos") {
        struct V {
            std::string_view text;
            int major, minor;
        } versions[] = {{"5.0", 5, 0}, {"3.30", 3, 30}, {"3.20", 3, 20}, {"2.11", 2, 11}};
        for (const auto& v : versions)
            if (value == v.text) {
                s.dos_major = v.major;
                s.dos_minor = v.minor;
                return {};
            }
        return "unknown DOS version '" + value + "' (5.0, 3.30, 3.20 or 2.11)";
    }
    if (key == "adapter") {
        if (value == "vga") s.adapter = Settings::Adapter::vga;
        else if (value == "hercules") s.adapter = Settings::Adapter::hercules;
        else return "unknown adapter '" + value + "' (vga or hercules)";
        return {};
    }
    if (drive_key(key, "drive.", letter)) {
        DriveMount m{value};
        // Options after the directory, in any order: ,ro ,cdrom ,net.
        for (bool more = true; more;) {
            more = false;
            for (std::string_view opt : {",ro", ",cdrom", ",net"})
                if (m.dir.size() > opt.size() && m.dir.compare(m.dir.size() - opt.size(), opt.size(), opt) == 0) {
                    m.dir.resize(m.dir.size() - opt.size());
                    m.read_only = m.read_only || opt != ",net";
                    m.network = m.network || opt != ",ro";
                    more = true;
                }
        }
        if (m.dir.empty()) return "drive " + std::string(1, letter) + ": needs a directory";
        s.drives[letter] = m;
        return {};
    }
    if (drive_key(key, "state.", letter)) return parse_state(value, s.states[letter]);
    if (key == "clock") {
        long long n = 0;
        if (value == "host") {
            s.clock_offset = 0;
            s.clock_host = true;
            return {};
        }
        if (!to_number(value, n)) return "clock needs a number of centiseconds or host";
        s.clock_offset = n;
        s.clock_host = false;
        return {};
    }
    if (key == "printer") {
        s.printer = value;
        return {};
    }
    if (key == "printer.state") {
        if (value == "ready") s.printer_state = Settings::Printer::ready;
        else if (value == "notready") s.printer_state = Settings::Printer::not_ready;
        else if (value == "paperout") s.printer_state = Settings::Printer::paper_out;
        else return "unknown printer state '" + value + "' (ready, notready or paperout)";
        return {};
    }
    return "unknown setting '" + key + "'";
}

std::string load_settings(Settings& s, const std::filesystem::path& file) {
    std::ifstream f(file);
    if (!f) return {};
    std::string line;
    int n = 0;
    while (std::getline(f, line)) {
        ++n;
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        if (std::string err = apply_setting(s, t); !err.empty())
            return file.string() + ":" + std::to_string(n) + ": " + err;
    }
    return {};
}

std::string save_clock(const std::filesystem::path& file, long long clock_offset) {
    std::vector<std::string> lines;
    {
        std::ifstream f(file);
        std::string line;
        while (std::getline(f, line))
            if (trim(line).substr(0, 6) != "clock=" && trim(line).substr(0, 6) != "clock ")
                lines.push_back(line);
    }
    if (clock_offset != 0) lines.push_back("clock=" + std::to_string(clock_offset));
    const auto tmp = std::filesystem::path(file).concat(".new");
    {
        std::ofstream f(tmp, std::ios::trunc);
        for (const auto& l : lines) f << l << "\n";
        if (!f) return "cannot write " + tmp.string();
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) return "cannot replace " + file.string() + ": " + ec.message();
    return {};
}

std::string write_settings_template(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return {};
    // With drive C: mounted elsewhere nothing has made the data directory yet.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream f(file);
    f << "# mirtel's settings, one KEY=VALUE a line (mirtel --help lists them).\n"
         "# dos=5.0\n"
         "# adapter=vga\n"
         "# drive.D=/home/me/work\n"
         "# printer=/home/me/printer.txt\n";
    if (!f) return "cannot write " + file.string();
    return {};
}

std::filesystem::path default_data_dir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::filesystem::path(x) / "mirtel";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/mirtel";
    return {};
}

} // namespace host
