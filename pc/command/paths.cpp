/*
 * Works on DOS path text alone; the one outside question is the current directory, asked through
 * cwd_of. full_path() collects the parts in a list, first from that directory if the path is
 * relative, then from the path itself, and joins them after the drive. split_dir() and join() only
 * cut and glue, without resolving anything.
 */
#include "pc/command/paths.h"

#include "pc/command/cmdline.h"

#include <cctype>
#include <vector>

namespace pc::command {

namespace {
bool sep(char c) {
    return c == '\\' || c == '/';
}
} // namespace

std::optional<std::string> full_path(std::string_view path, char current_drive,
                                     const DriveDir& cwd_of) {
    char drive = char(std::toupper(static_cast<unsigned char>(current_drive)));
    if (path.size() >= 2 && path[1] == ':') {
        if (!std::isalpha(static_cast<unsigned char>(path[0]))) return std::nullopt;
        drive = char(std::toupper(static_cast<unsigned char>(path[0])));
        path.remove_prefix(2);
    }
    std::vector<std::string> parts;
    // An empty path counts as relative and yields the current directory. A path from the root
    // skips cwd_of, so it succeeds even for a drive that does not exist.
    if (path.empty() || !sep(path[0])) {
        const auto cwd = cwd_of(drive);
        if (!cwd) return std::nullopt;
        std::string_view c = *cwd;
        if (c.size() >= 2 && c[1] == ':') c.remove_prefix(2);
        std::size_t i = 0;
        while (i < c.size()) {
            while (i < c.size() && sep(c[i]))
                ++i;
            const std::size_t s = i;
            while (i < c.size() && !sep(c[i]))
                ++i;
            if (i > s) parts.push_back(upper(c.substr(s, i - s)));
        }
    }
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && sep(path[i]))
            ++i;
        const std::size_t s = i;
        while (i < path.size() && !sep(path[i]))
            ++i;
        const std::string_view part = path.substr(s, i - s);
        // Empty parts come from a trailing separator: "A\" gives "A", then nothing.
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(upper(part));
    }
    std::string out{drive, ':', '\\'};
    // No backslash goes before the first part because the root already has one: A and B give
    // "C:\A\B", an empty list "C:\".
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k) out += '\\';
        out += parts[k];
    }
    return out;
}

std::pair<std::string, std::string> split_dir(std::string_view path) {
    std::size_t cut = 0;
    // The last match wins; without one, cut stays 0 and the whole path is the name.
    for (std::size_t i = 0; i < path.size(); ++i)
        if (sep(path[i]) || (i == 1 && path[i] == ':')) cut = i + 1;
    return {std::string(path.substr(0, cut)), std::string(path.substr(cut))};
}

std::string join(std::string_view dir, std::string_view name) {
    std::string out(dir);
    // After a bare "C:" a backslash would turn a drive-relative name into one at the root.
    if (!out.empty() && !sep(out.back()) && out.back() != ':') out += '\\';
    out += name;
    return out;
}

} // namespace pc::command
