// The file commands: DIR, COPY, DEL/ERASE, REN and TYPE.
#include "pc/command/cmdline.h"
#include "pc/command/command.h"
#include "pc/command/messages.h"
#include "pc/command/paths.h"
#include "pc/dos/dos.h"
#include "pc/dos/names.h"
#include "pc/dos/result.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

namespace pc::command {

namespace {
constexpr int open_read = 0;
constexpr char ctrl_z = 0x1A;
constexpr int tab_width = 8;
constexpr int page_lines = 23;
constexpr int wide_columns = 5;

std::string with_commas(unsigned long long n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

bool ends_in_dir(std::string_view s) {
    return !s.empty() && (s.back() == '\\' || s.back() == '/' || s.back() == ':');
}

// A name that ends in a separator, or names a directory (`dir`), stands for
// all the files in it.
std::string as_files(const std::string& mask, bool dir) {
    if (ends_in_dir(mask)) return mask + "*.*";
    if (dir) return join(mask, "*.*");
    return mask;
}

// A name whose every place is a wildcard in both parts ("*.*", "*.???",
// "????????.???") matches every file; "*" alone does not, since without a
// dot it matches only names without an extension.
bool matches_all(std::string_view name) {
    const auto fcb = dos::names::fcb_form(name);
    return std::all_of(fcb.begin(), fcb.end(), [](char c) { return c == '?'; });
}

constexpr std::array<std::string_view, 2> dir_switches = {"W", "P"};
constexpr std::array<std::string_view, 3> copy_switches = {"V", "B", "Y"};
constexpr std::array<std::string_view, 1> del_switches = {"P"};
} // namespace

// The files (never directories) a name or pattern matches, as paths with
// the directory part the user gave. Collected before anything is done with
// them, so that a command never meets the files it makes.
std::vector<std::string> command::matches(const std::string& mask, int attrib) {
    std::vector<std::string> out;
    const std::string dir = split_dir(mask).first;
    ffblk f;
    for (int r = findfirst(mask.c_str(), &f, attrib); r == 0; r = findnext(&f))
        if (!(f.ff_attrib & FA_DIREC)) out.push_back(dir + f.ff_name);
    return out;
}

void command::cmd_dir(std::string_view tail) {
    const Words w = words(tail);
    if (!switches_ok(w, dir_switches)) return;
    if (w.args.size() > 1) return say(msg::bad_param);
    std::string mask = w.args.empty() ? std::string("*.*") : w.args[0];
    if (ends_in_dir(mask) || is_dir(mask))
        mask = as_files(mask, !ends_in_dir(mask));
    else if (split_dir(mask).second.find('.') == std::string::npos)
        mask += ".*";
    const bool wide = has_switch(w, "W");
    const bool paged = has_switch(w, "P");

    const auto where = full(split_dir(mask).first.empty() ? "." : split_dir(mask).first);
    if (!where) return say(msg::no_drive);
    const char drive = (*where)[0];
    ffblk f;
    const std::string label_mask = std::string(1, drive) + ":\\*.*";
    std::string label;
    if (findfirst(label_mask.c_str(), &f, FA_LABEL) == 0 && (f.ff_attrib & FA_LABEL))
        for (const char* p = f.ff_name; *p; ++p)
            if (*p != '.') label += *p;
    putchar('\n');
    if (label.empty())
        printf(" Drive %c: has no volume label\n", drive);
    else
        printf(" Drive %c: volume %s\n", drive, label.c_str());
    printf(" Listing of %s\n\n", where->c_str());

    int lines = 3, count = 0, column = 0;
    unsigned long long bytes = 0;
    auto line_done = [&] {
        if (paged && ++lines == page_lines) {
            cmd_pause();
            lines = 0;
        }
    };
    for (int r = findfirst(mask.c_str(), &f, FA_DIREC); r == 0; r = findnext(&f)) {
        if (broken()) return;
        ++count;
        const bool is_d = f.ff_attrib & FA_DIREC;
        if (!is_d) bytes += (unsigned long)f.ff_fsize;
        const std::string name = f.ff_name;
        const auto dot = name.find('.');
        const std::string base = name.substr(0, dot == std::string::npos ? name.size() : dot);
        const std::string ext =
            dot == std::string::npos || name == "." || name == ".." ? "" : name.substr(dot + 1);
        if (wide) {
            const std::string shown = is_d ? "[" + name + "]" : name;
            printf("%-15s", shown.c_str());
            if (++column == wide_columns) {
                column = 0;
                putchar('\n');
                line_done();
            }
            continue;
        }
        const unsigned d = f.ff_fdate, t = f.ff_ftime;
        const unsigned hour = t >> 11, minute = (t >> 5) & 0x3F;
        const std::string size = is_d ? "<DIR>     " : with_commas((unsigned long)f.ff_fsize);
        printf("%-8s %-3s %13s  %02u-%02u-%02u  %2u:%02u%c\n",
               name == "." || name == ".." ? name.c_str() : base.c_str(), ext.c_str(), size.c_str(),
               (d >> 5) & 0x0F, d & 0x1F, ((d >> 9) + 80) % 100, hour % 12 == 0 ? 12 : hour % 12,
               minute, hour < 12 ? 'a' : 'p');
        line_done();
    }
    if (column) putchar('\n');
    if (count == 0) return say(msg::not_found);
    dfree df{};
    getdfree((unsigned char)(drive - 'A' + 1), &df);
    const unsigned long long free_bytes =
        df.df_sclus == 0xFFFF ? 0 : (unsigned long long)df.df_avail * df.df_bsec * df.df_sclus;
    printf("%10d file(s) %14s bytes\n", count, with_commas(bytes).c_str());
    printf("%25s %s bytes free\n", "", with_commas(free_bytes).c_str());
}

void command::cmd_copy(std::string_view tail) {
    const Words w = words(tail);
    if (!switches_ok(w, copy_switches)) return;
    // DOS joins files given with '+' into one; that is not done here.
    for (const auto& a : w.args)
        if (a.find('+') != std::string::npos) return say(msg::no_concat);
    if (w.args.empty()) return say(msg::missing_param);
    if (w.args.size() > 2) return say(msg::bad_param);
    const std::string src = as_files(w.args[0], !has_wildcards(w.args[0]) && is_dir(w.args[0]));
    const std::string dst = w.args.size() > 1 ? w.args[1] : std::string();
    // The target: a directory (given, or the current one), a pattern, a
    // device, or one file. Many files (a wildcard, or a directory's files)
    // into one file is DOS's concatenation too, refused before anything is
    // read. A device is not one file: each file goes to it in turn (to NUL
    // that reads every file and writes nothing, a check that they read).
    const bool to_dir = dst.empty() || ends_in_dir(dst) || (!has_wildcards(dst) && is_dir(dst));
    const bool device = !to_dir && !has_wildcards(dst) && machine().dos().is_device(dst);
    const bool pattern = !to_dir && !device && has_wildcards(split_dir(dst).second);
    if (!to_dir && !pattern && !device && has_wildcards(src)) return say(msg::no_concat);

    const auto files = matches(src, 0);
    if (files.empty()) {
        say(msg::not_found);
        printf(msg::files_copied, 0);
        putchar('\n');
        return;
    }
    const bool list = has_wildcards(src) || files.size() > 1;

    int copied = 0;
    for (const auto& from : files) {
        const std::string name = split_dir(from).second;
        std::string to;
        if (to_dir)
            to = join(dst.empty() ? "." : dst, name);
        else if (pattern)
            to = split_dir(dst).first + apply_pattern(name, split_dir(dst).second);
        else
            to = dst;
        if (list) say(from.c_str());
        const auto a = full(from), b = full(to);
        if (!a || !b) {
            say(msg::no_path);
            break;
        }
        // The same host file under another name too (a link, a second
        // drive letter, a hard link).
        if (*a == *b || samefile(a->c_str(), b->c_str()) == 1) {
            say(msg::onto_itself);
            continue;
        }
        const CopyResult r = copy_file(*a, *b);
        if (r == CopyResult::done) ++copied;
        if (r == CopyResult::stop) break;
    }
    printf(msg::files_copied, copied);
    putchar('\n');
}

// One file, through the kernel's safe copy: the new contents go under a
// work name in the target directory and take the target's name only when
// complete, so a full disk or a read error leaves an existing target as it
// was. A read-only, hidden or system target is refused, as DOS refuses to
// create over one.
command::CopyResult command::copy_file(const std::string& from, const std::string& to) {
    if (is_dir(to)) {
        say(msg::create_fault);
        return CopyResult::failed;
    }
    const bool replace = exists(to, FA_HIDDEN | FA_SYSTEM | FA_RDONLY);
    if (replace) {
        const int a = _chmod(to.c_str(), 0);
        if (a >= 0 && (a & (FA_RDONLY | FA_HIDDEN | FA_SYSTEM))) {
            say(msg::access);
            return CopyResult::failed;
        }
    }
    if (copyfile(from.c_str(), to.c_str(), {.replace = replace}) == 0) return CopyResult::done;
    switch (dos::DosError(_doserrno)) {
    case dos::DosError::disk_full:
        say(msg::disk_full);
        return CopyResult::stop;
    case dos::DosError::access_denied:
        say(msg::access);
        break;
    case dos::DosError::path_not_found:
        say(msg::no_path);
        break;
    case dos::DosError::file_not_found:
    case dos::DosError::read_fault:
        say(msg::read_fault);
        break;
    default:
        say(msg::create_fault);
        break;
    }
    return CopyResult::failed;
}

void command::cmd_del(std::string_view tail) {
    const Words w = words(tail);
    if (!switches_ok(w, del_switches)) return;
    if (w.args.empty()) return say(msg::missing_param);
    if (w.args.size() > 1) return say(msg::bad_param);
    const std::string& arg = w.args[0];
    const std::string mask = as_files(arg, !has_wildcards(arg) && is_dir(arg));
    // /P asks for each file, so the question for all of them is not needed.
    const bool each = has_switch(w, "P");
    if (!each && matches_all(split_dir(mask).second) && !ask_yes(msg::delete_all)) return;
    const auto files = matches(mask, 0);
    if (files.empty()) return say(msg::not_found);
    for (const auto& f : files) {
        if (each) {
            const auto shown = full(f);
            char q[160];
            std::snprintf(q, sizeof q, msg::delete_one, shown ? shown->c_str() : f.c_str());
            if (!ask_yes(q)) continue;
        }
        if (remove(f.c_str()) != 0) {
            printf("%s: ", f.c_str());
            say(msg::access);
        }
    }
}

void command::cmd_ren(std::string_view tail) {
    const Words w = words(tail);
    if (!switches_ok(w, {})) return;
    if (w.args.size() < 2) return say(msg::missing_param);
    if (w.args.size() > 2) return say(msg::bad_param);
    const std::string& to = w.args[1];
    // The new name is a name only: REN does not move files.
    if (to.find_first_of("\\/:") != std::string::npos) return say(msg::bad_param);
    const auto files = matches(w.args[0], 0);
    if (files.empty()) return say(msg::ren_fault);
    for (const auto& f : files) {
        const auto [dir, name] = split_dir(f);
        const std::string target = dir + apply_pattern(name, to);
        if (rename(f.c_str(), target.c_str()) != 0) say(msg::ren_fault);
    }
}

void command::cmd_type(std::string_view tail) {
    const Words w = words(tail);
    if (!switches_ok(w, {})) return;
    if (w.args.empty()) return say(msg::missing_param);
    if (w.args.size() > 1 || has_wildcards(w.args[0])) return say(msg::bad_param);
    const int h = _open(w.args[0].c_str(), open_read);
    if (h < 0) return say(msg::not_found);
    char buf[512];
    int column = 0;
    for (bool end = false; !end;) {
        const int n = _read(h, buf, sizeof buf);
        if (n <= 0 || broken()) break;
        for (int i = 0; i < n; ++i) {
            const char c = buf[i];
            if (c == ctrl_z) {
                end = true;
                break;
            }
            // The console expands tabs to the next multiple of eight.
            if (c == '\t') {
                do
                    putchar(' ');
                while (++column % tab_width);
                continue;
            }
            if (c == '\r' || c == '\n')
                column = 0;
            else if (c == '\b')
                column = column ? column - 1 : 0;
            else
                column = (column + 1) % 80;
            putchar(static_cast<unsigned char>(c));
        }
    }
    _close(h);
}

} // namespace pc::command
