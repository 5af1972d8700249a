#include "pc/command/cmdline.h"

#include "pc/command/batch_reader.h"

#include <cctype>

namespace pc::command {

namespace {
// What separates a command's name from its tail.
bool name_end(char c) {
    return blank(c) || c == ',' || c == ';' || c == '=' || c == '/' || c == '+' || c == '<' ||
           c == '>' || c == '|' || c == '"';
}
bool param_delim(char c) {
    return blank(c) || c == ',' || c == ';' || c == '=';
}

constexpr std::size_t base_length = 8, ext_length = 3;

std::pair<std::string_view, std::string_view> split_ext(std::string_view s, bool at_last) {
    const auto dot = at_last ? s.rfind('.') : s.find('.');
    if (dot == std::string_view::npos) return {s, {}};
    return {s.substr(0, dot), s.substr(dot + 1)};
}

// One part (name or extension) of a wildcard target.
std::string fill(std::string_view src, std::string_view pat, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < pat.size() && out.size() < limit; ++i) {
        if (pat[i] == '*') {
            for (std::size_t j = out.size(); j < src.size() && out.size() < limit; ++j)
                out += src[j];
            break;
        }
        if (pat[i] == '?') {
            if (i < src.size()) out += src[i];
        } else {
            out += pat[i];
        }
    }
    return out;
}
} // namespace

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool has_wildcards(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

Command split_command(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && param_delim(line[i]))
        ++i;
    const std::size_t start = i;
    while (i < line.size() && !name_end(line[i]))
        ++i;
    return {std::string(line.substr(start, i - start)), std::string(line.substr(i))};
}

std::pair<std::string, std::string_view> first_word(std::string_view tail) {
    std::size_t i = 0;
    while (i < tail.size() && param_delim(tail[i]))
        ++i;
    const std::size_t start = i;
    while (i < tail.size() && !param_delim(tail[i]))
        ++i;
    return {std::string(tail.substr(start, i - start)), tail.substr(i)};
}

std::vector<std::string> batch_params(std::string_view tail) {
    std::vector<std::string> out;
    for (;;) {
        auto [word, rest] = first_word(tail);
        if (word.empty()) return out;
        out.push_back(std::move(word));
        tail = rest;
    }
}

std::vector<std::string> program_args(std::string_view tail) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < tail.size()) {
        while (i < tail.size() && blank(tail[i]))
            ++i;
        if (i == tail.size()) break;
        std::string arg;
        bool quoted = false;
        for (; i < tail.size() && (quoted || !blank(tail[i])); ++i) {
            if (tail[i] == '"')
                quoted = !quoted;
            else
                arg += tail[i];
        }
        out.push_back(std::move(arg));
    }
    return out;
}

std::string expand_batch(std::string_view line, std::span<const std::string> params,
                         const EnvLookup& env) {
    std::string out;
    auto add = [&](std::string_view s) {
        for (char c : s)
            if (out.size() < max_line) out += c;
    };
    for (std::size_t i = 0; i < line.size() && out.size() < max_line; ++i) {
        const char c = line[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 == line.size()) break; // a lone % at the end vanishes
        const char n = line[i + 1];
        if (n == '%') {
            out += '%';
            ++i;
        } else if (n >= '0' && n <= '9') {
            const std::size_t k = std::size_t(n - '0');
            if (k < params.size()) add(params[k]);
            ++i;
        } else {
            const auto close = line.find('%', i + 1);
            if (close == std::string_view::npos) continue; // the % alone is dropped
            const std::string_view name = line.substr(i + 1, close - i - 1);
            if (!name.empty() && env)
                if (auto v = env(upper(name))) add(*v);
            i = close;
        }
    }
    return out;
}

std::string apply_pattern(std::string_view name, std::string_view pattern) {
    const auto [nb, ne] = split_ext(name, true);
    const auto [pb, pe] = split_ext(pattern, false);
    std::string out = fill(nb, pb, base_length);
    const std::string ext = fill(ne, pe, ext_length);
    if (!ext.empty()) out += '.' + ext;
    return out;
}

Words words(std::string_view tail) {
    Words w;
    std::size_t i = 0;
    auto word_end = [&](char c) { return param_delim(c) || c == '/'; };
    while (i < tail.size()) {
        while (i < tail.size() && param_delim(tail[i]))
            ++i;
        if (i == tail.size()) break;
        if (tail[i] == '/') {
            const std::size_t start = ++i;
            while (i < tail.size() && !word_end(tail[i]))
                ++i;
            w.switches.push_back(upper(tail.substr(start, i - start)));
            continue;
        }
        const std::size_t start = i;
        while (i < tail.size() && !word_end(tail[i]))
            ++i;
        w.args.emplace_back(tail.substr(start, i - start));
    }
    return w;
}

std::optional<std::string> bad_switch(const Words& w, std::span<const std::string_view> allowed) {
    for (const auto& s : w.switches) {
        bool ok = false;
        for (auto a : allowed)
            ok = ok || s == a;
        if (ok) continue;
        std::string shown = "/";
        for (char c : s) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') break;
            shown += c;
        }
        return shown;
    }
    return std::nullopt;
}

bool has_switch(const Words& w, std::string_view which) {
    for (const auto& s : w.switches)
        if (s == which) return true;
    return false;
}

std::string_view command_text(std::string_view tail) {
    while (!tail.empty() && (blank(tail.front()) || tail.front() == '=' || tail.front() == ','))
        tail.remove_prefix(1);
    return tail;
}

bool redirects(std::string_view line) {
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '<' || c == '>' || c == '|'))
            return true;
    }
    return false;
}

} // namespace pc::command
