#include "pc/dos/names.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace pc::dos::names {

namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = upper(c);
    return r;
}

// Characters of a host name as they may stand in an alias: letters in upper
// case, other allowed characters as they are, blanks and dots dropped, and
// anything else (wildcards, separators, bytes of other encodings) as '_'.
std::string clean(std::string_view s, std::size_t max) {
    std::string r;
    for (char c : s) {
        if (r.size() == max) break;
        const auto u = static_cast<unsigned char>(c);
        if (c == ' ' || c == '.') continue;
        r += valid_char(u) ? upper(c) : '_';
    }
    return r;
}

std::uint32_t hash(std::string_view s, unsigned salt) {
    std::uint32_t h = 2166136261u; // FNV-1a
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    h ^= salt * 0x9E3779B9u;
    h ^= h >> 16; // spread the low bits that the base-36 digits take
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return h;
}

} // namespace

bool valid_char(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= 'a' && c <= 'z') return true;
    if (c >= '0' && c <= '9') return true;
    static constexpr std::string_view extra = "!#$%&'()-@^_`{}~";
    return extra.find(char(c)) != std::string_view::npos;
}

bool has_wildcards(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

std::optional<std::string> canonical(std::string_view c, bool wild) {
    if (c == "." || c == "..") return std::string(c);
    const std::size_t dot = c.find('.');
    std::string_view base = c.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : c.substr(dot + 1);
    if (base.empty() || ext.find('.') != std::string_view::npos) return std::nullopt;
    auto ok = [&](std::string_view part) {
        for (char ch : part) {
            const auto u = static_cast<unsigned char>(ch);
            if (!valid_char(u) && !(wild && (ch == '*' || ch == '?'))) return false;
        }
        return true;
    };
    if (!ok(base) || !ok(ext)) return std::nullopt;
    std::string r = upper(base.substr(0, 8));
    if (!ext.empty()) r += '.' + upper(ext.substr(0, 3));
    return r;
}

Fcb fcb_form(std::string_view name) {
    Fcb f;
    f.fill(' ');
    if (name == "." || name == "..") {
        std::copy(name.begin(), name.end(), f.begin());
        return f;
    }
    const std::size_t dot = name.find('.');
    auto put = [&](std::string_view part, std::size_t at, std::size_t width) {
        for (std::size_t i = 0; i < part.size() && i < width; ++i) {
            if (part[i] == '*') {
                std::fill(f.begin() + long(at + i), f.begin() + long(at + width), '?');
                return;
            }
            f[at + i] = upper(part[i]);
        }
    };
    put(name.substr(0, dot), 0, 8);
    if (dot != std::string_view::npos) put(name.substr(dot + 1), 8, 3);
    return f;
}

bool fcb_match(const Fcb& pattern, const Fcb& name) {
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    return true;
}

bool device_name(std::string_view name) {
    const std::string base = upper(name.substr(0, name.find('.')));
    static constexpr std::string_view devices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1",
                                                   "COM2", "COM3", "COM4", "LPT1", "LPT2",
                                                   "LPT3", "CLOCK$"};
    for (std::string_view d : devices)
        if (base == d) return true;
    return false;
}

bool fits(std::string_view host) {
    if (host.empty() || host == "." || host == ".." || device_name(host)) return false;
    const std::size_t dot = host.find('.');
    const std::string_view base = host.substr(0, dot);
    const std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : host.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string_view::npos && ext.empty()) return false; // "NAME." would not show
    for (std::string_view part : {base, ext})
        for (char c : part) {
            if (!valid_char(static_cast<unsigned char>(c))) return false;
        }
    return true;
}

std::string alias(std::string_view host, unsigned salt) {
    // The extension is what follows the last dot, unless that dot leads the
    // name (".profile" has none).
    std::size_t dot = host.rfind('.');
    if (dot == 0 || dot == std::string_view::npos) dot = host.size();
    std::string base = clean(host.substr(0, dot), 4);
    if (base.empty()) base.push_back('_');
    const std::string ext = dot < host.size() ? clean(host.substr(dot + 1), 3) : std::string();
    static constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::uint32_t h = hash(host, salt) % (36u * 36u * 36u);
    std::string tail(3, '0');
    for (int i = 2; i >= 0; --i, h /= 36)
        tail[std::size_t(i)] = digits[h % 36];
    std::string r = base + '~' + tail;
    if (!ext.empty()) r += '.' + ext;
    return r;
}

std::vector<Entry> map_directory(std::vector<std::string> host_names) {
    std::sort(host_names.begin(), host_names.end());
    std::vector<Entry> out;
    std::set<std::string> used;
    std::vector<const std::string*> others;
    // In byte order, the first of the names that upper-case alike keeps it.
    for (const std::string& h : host_names) {
        if (fits(h)) {
            std::string d = upper(h);
            if (used.insert(d).second) {
                out.push_back({h, std::move(d)});
                continue;
            }
        }
        others.push_back(&h);
    }
    for (const std::string* h : others) {
        for (unsigned salt = 0;; ++salt) {
            std::string a = alias(*h, salt);
            if (used.insert(a).second) {
                out.push_back({*h, std::move(a)});
                break;
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.dos < b.dos; });
    return out;
}

std::optional<std::string> host_name(const std::vector<std::string>& host_names,
                                     std::string_view dos) {
    if (dos.find('~') == std::string_view::npos) {
        const std::string* best = nullptr;
        for (const std::string& h : host_names)
            if (fits(h) && upper(h) == dos && (!best || h < *best)) best = &h;
        if (best) return *best;
        return std::nullopt;
    }
    for (const Entry& e : map_directory(host_names))
        if (e.dos == dos) return e.host;
    return std::nullopt;
}

std::string new_host_name(std::string_view dos) {
    std::string r(dos);
    for (char& c : r)
        c = lower(c);
    return r;
}

} // namespace pc::dos::names
