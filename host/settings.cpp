#include "host/settings.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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
        if (!std::isdigit(static_cast<unsigned char>(s[i])) || v > 100'000'000'000'000'000LL) return false;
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

constexpr long long max_tries = 1'000'000;

std::string parse_state(std::string_view v, DriveState& st) {
    long long n = 0;
    if (v == "ready") st = {DriveState::Kind::ready, 0};
    else if (v == "notready") st = {DriveState::Kind::not_ready, 0};
    else if (v == "writeprotect") st = {DriveState::Kind::write_protected, 0};
    else if (v.substr(0, 5) == "full:" && to_number(v.substr(5), n) && n >= 0)
        st = {DriveState::Kind::full, n};
    else if (v.substr(0, 6) == "tries:" && to_number(v.substr(6), n) && n >= 0 && n <= max_tries)
        st = {DriveState::Kind::ready_after, n};
    else return "unknown drive state '" + std::string(v) + "'";
    return {};
}

} // namespace

std::string host_name_problem(std::string_view name) {
    constexpr std::size_t name_max = 255, path_max = 4095;
    if (name.size() > path_max) return "the name is longer than " + std::to_string(path_max) + " bytes";
    std::size_t part = 0;
    for (char c : name) {
        if (c == '\0') return "the name holds a NUL byte";
        part = c == '/' ? 0 : part + 1;
        if (part > name_max) return "a part of the name is longer than " + std::to_string(name_max) + " bytes";
    }
    return {};
}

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
    if (key == "graphics") {
        using G = Settings::Graphics;
        static constexpr std::pair<std::string_view, G> names[] = {
            {"auto", G::automatic}, {"sixel", G::sixel}, {"kitty", G::kitty}, {"symbols", G::symbols}, {"off", G::off}};
        for (const auto& [name, g] : names)
            if (value == name) {
                s.graphics = g;
                return {};
            }
        return "unknown graphics '" + value + "' (auto, sixel, kitty, symbols or off)";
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
        if (std::string bad = host_name_problem(m.dir); !bad.empty())
            return "drive " + std::string(1, letter) + ": " + bad;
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
        if (n > max_clock_offset || n < -max_clock_offset)
            return "clock offset " + value + " is more than 300 years";
        s.clock_offset = n;
        s.clock_host = false;
        return {};
    }
    if (key == "printer") {
        if (std::string bad = host_name_problem(value); !bad.empty()) return "printer: " + bad;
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

namespace {
// Writes `text` as a new file beside `file` (a name of its own, so two runs
// never share it) and puts it in place whole: renamed over `file`, or with
// `keep_old` linked only when `file` does not exist yet. Another run reads
// the old file or the new one, never a part.
std::string put_whole(const std::filesystem::path& file, const std::string& text, bool keep_old) {
    std::string tmp = file.string() + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return "cannot write " + file.string() + ": " + std::strerror(errno);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += std::size_t(n);
    }
    const bool ok = done == text.size() && ::fsync(fd) == 0;
    const int write_errno = errno;
    if (::close(fd) != 0 || !ok) {
        ::unlink(tmp.c_str());
        return "cannot write " + file.string() + ": " + std::strerror(ok ? errno : write_errno);
    }
    (void)::chmod(tmp.c_str(), 0644);
    int rc = 0;
    bool moved = false; // the temporary file is `file` now
    if (keep_old) {
        rc = ::link(tmp.c_str(), file.c_str());
        if (rc != 0 && errno == EEXIST) rc = 0; // another run was first: its file stands
        else if (rc != 0) { // a filesystem without hard links
            struct stat st {};
            if (::stat(file.c_str(), &st) == 0) {
                rc = 0;
            } else {
                rc = ::rename(tmp.c_str(), file.c_str());
                moved = rc == 0;
            }
        }
    } else {
        rc = ::rename(tmp.c_str(), file.c_str());
        moved = rc == 0;
    }
    const int why = errno;
    if (!moved) ::unlink(tmp.c_str());
    if (rc != 0) return "cannot replace " + file.string() + ": " + std::strerror(why);
    return {};
}
} // namespace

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
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return put_whole(file, text, false);
}

std::string write_settings_template(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return {};
    // With drive C: mounted elsewhere nothing has made the data directory yet.
    std::filesystem::create_directories(file.parent_path(), ec);
    return put_whole(file,
                     "# mirtel's settings, one KEY=VALUE a line (mirtel --help lists them).\n"
                     "# dos=5.0\n"
                     "# adapter=vga\n"
                     "# graphics=auto\n"
                     "# drive.D=/home/me/work\n"
                     "# printer=/home/me/printer.txt\n",
                     true);
}

std::filesystem::path default_data_dir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::filesystem::path(x) / "mirtel";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/mirtel";
    return {};
}

} // namespace host
