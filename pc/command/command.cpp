// The interpreter's loop: the prompt, reading a line, telling internal
// commands from programs, finding programs and running their images.
#include "pc/command/command.h"

#include "pc/command/batch_reader.h"
#include "pc/command/cmdline.h"
#include "pc/command/interpreters.h"
#include "pc/command/messages.h"
#include "pc/command/paths.h"
#include "pc/crt/program_file.h"

#include <array>
#include <cctype>
#include <cstring>
#include <exception>

namespace pc::command {

namespace {
std::string_view trim_left(std::string_view s) {
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    return s;
}

// An internal command's name is matched on its own or followed straight by
// '.' or '\', as in "cd..", "cd\" and "echo.".
bool names(const std::string& typed, std::string_view word) {
    if (typed.size() < word.size() ||
        !same_text(std::string_view(typed).substr(0, word.size()), word))
        return false;
    return typed.size() == word.size() || typed[word.size()] == '.' || typed[word.size()] == '\\';
}

constexpr std::array<std::string_view, 3> program_exts = {".COM", ".EXE", ".BAT"};
} // namespace

command::command(Machine& m, Interpreters& interpreters)
    : runtime(m), machine_(m), interpreters_(interpreters), env_(interpreters.environment()) {}

int command::main(int argc, char** argv) {
    bool primary = false, once = false, keep = false;
    std::string line;
    for (int i = 1; i < argc; ++i) {
        const std::string a = upper(argv[i]);
        if (a == "/P") {
            primary = true;
        } else if (a == "/C" || a == "/K") {
            (a == "/C" ? once : keep) = true;
            for (int k = i + 1; k < argc; ++k)
                line += std::string(k > i + 1 ? " " : "") + argv[k];
            break;
        }
    }
    if (line.size() > max_line) line.resize(max_line);
    primary_ = primary;
    if (primary) {
        if (!env_.get("COMSPEC")) env_.set("COMSPEC", comspec_path);
        const std::string autoexec = "C:\\AUTOEXEC.BAT";
        if (exists(autoexec, FA_HIDDEN | FA_SYSTEM | FA_RDONLY)) {
            start_batch(autoexec, autoexec, "", false);
            run_batches();
        }
    }
    if (once || keep) {
        if (primary) { // the boot's command shows as if typed
            show_prompt();
            printf("%s\n", line.c_str());
        }
        guarded(line);
        said_ = true;
        run_batches();
        if (once) return errorlevel_;
    }
    interactive();
    return errorlevel_;
}

int command::spawn(std::string_view line) {
    const std::string cs = env_.get("COMSPEC").value_or(std::string(comspec_path));
    const auto k = identify(cs);
    auto p = k && k->type == image::Kind::Type::program ? interpreters_.make(k->program) : nullptr;
    // The boot's own interpreter needs no file: C:\COMMAND.COM may be
    // missing from a C: that is the user's folder.
    if (!p && !k && upper(cs) == comspec_path) p = interpreters_.make(interpreter_name);
    if (!p) {
        say(msg::no_comspec);
        return -1;
    }
    const Interpreters::OneQuestion once(interpreters_); // a command of its own
    return interpreters_.run(*p, {cs, "/C", std::string(line)}, env_);
}

void command::interactive() {
    while (!exit_) {
        // Keys a program stuffed (scan code 0, the installer's "q.exe")
        // run first; what a person typed ahead has its scan code.
        const auto ahead = machine().keyboard().peek();
        if (primary_ && (!ahead || *ahead >> 8))
            if (const std::string g = interpreters_.take_greeting(); !g.empty()) {
                if (said_) putchar('\n');
                said_ = false;
                printf("%s\n", g.c_str());
            }
        try {
            show_prompt(); // $P reads the drive, which may raise a critical error
        } catch (const program_exit&) {
        }
        machine().keyboard().forget_break(); // nothing runs that it could stop
        const std::string line = read_line();
        said_ = !trim_left(line).empty();
        guarded(line);
        run_batches();
    }
}

void command::run_batches() {
    while (!batches_.empty() && !exit_) {
        try {
            // Ctrl-C or Ctrl-Break stops a batch file between two lines,
            // whatever it does (even a loop that never reads a key).
            if (machine().check_break() && stop_batches()) break;
            step_batch();
        } catch (const program_exit&) {
            end_batches(); // Abort while the batch file itself was read
        }
    }
}

std::string command::read_line() {
    char buf[max_line + 1];
    gets_line(buf, sizeof buf);
    return buf;
}

void command::show_prompt() {
    if (!echo_) return;
    if (said_) putchar('\n');
    said_ = false;
    const std::string p = prompt_text();
    for (char c : p)
        putchar(static_cast<unsigned char>(c));
}

void command::guarded(std::string_view line) {
    const Interpreters::OneQuestion once(interpreters_);
    try {
        execute(line);
    } catch (const program_exit&) {
        // The user answered Abort to a critical error in one of our own
        // DOS calls: the command stops, and so do the batch files.
        end_batches();
    }
}

void command::execute(std::string_view line) {
    line = trim_left(line);
    if (!line.empty() && line.front() == '@') line = trim_left(line.substr(1));
    if (line.empty() || line.front() == ':') return;
    // There is no redirection and no pipe here: such a line is refused
    // whole, since running it without them would print what was meant for
    // a file and never write the file.
    if (redirects(line)) return say(msg::no_redirect);
    const Command c = split_command(line);
    if (c.name.empty()) return;
    if (c.name.size() == 2 && c.name[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(c.name[0])) && trim_left(c.tail).empty()) {
        change_drive(char(std::toupper(static_cast<unsigned char>(c.name[0]))));
        return;
    }
    if (internal(c.name, c.tail)) return;
    external(c.name, c.tail, false);
}

bool command::internal(const std::string& name, std::string_view tail) {
    using Fn = void (command::*)(std::string_view);
    struct Entry {
        std::string_view word;
        Fn fn;
    };
    static const Entry table[] = {
        {"CD", &command::cmd_cd},     {"CHDIR", &command::cmd_cd},
        {"MD", &command::cmd_md},     {"MKDIR", &command::cmd_md},
        {"RD", &command::cmd_rd},     {"RMDIR", &command::cmd_rd},
        {"DIR", &command::cmd_dir},   {"COPY", &command::cmd_copy},
        {"DEL", &command::cmd_del},   {"ERASE", &command::cmd_del},
        {"REN", &command::cmd_ren},   {"RENAME", &command::cmd_ren},
        {"TYPE", &command::cmd_type}, {"SET", &command::cmd_set},
        {"PATH", &command::cmd_path}, {"PROMPT", &command::cmd_prompt},
        {"ECHO", &command::cmd_echo}, {"GOTO", &command::cmd_goto},
        {"IF", &command::cmd_if},     {"CALL", &command::cmd_call},
    };
    for (const auto& e : table) {
        if (!names(name, e.word)) continue;
        const std::string full_tail = name.substr(e.word.size()) + std::string(tail);
        (this->*e.fn)(full_tail);
        return true;
    }
    // The commands that take no arguments.
    const std::string n = upper(name);
    if (n == "REM") return true;
    if (n == "VER")
        cmd_ver();
    else if (n == "CLS")
        cmd_cls();
    else if (n == "PAUSE")
        cmd_pause();
    else if (n == "SHIFT")
        cmd_shift();
    else if (n == "EXIT")
        exit_ = true;
    else if (n == "FOR")
        say(msg::no_for);
    else
        return false;
    return true;
}

void command::external(const std::string& name, std::string_view tail, bool call) {
    const auto path = has_wildcards(name) ? std::nullopt : lookup(name);
    if (!path &&
        (upper(name) == "COMMAND" || upper(name) == "COMMAND.COM" || upper(name) == comspec_path)) {
        // The interpreter itself, on a C: that holds no file of it.
        auto p = interpreters_.make(interpreter_name);
        std::vector<std::string> argv{std::string(comspec_path)};
        for (auto& a : program_args(tail))
            argv.push_back(std::move(a));
        errorlevel_ = interpreters_.run(*p, std::move(argv), env_) & 0xFF;
        return;
    }
    if (!path) {
        say(msg::bad_command);
        return;
    }
    if (path->size() >= 4 && same_text(std::string_view(*path).substr(path->size() - 4), ".BAT"))
        start_batch(*path, name, tail, call);
    else
        run_image(*path, tail);
}

// The current directory first, then each directory of PATH; in each, the
// name as given when it has an extension (which must be one of the three),
// else with .COM, .EXE and .BAT in that order. A name with a drive or a
// directory is looked for there only. Hidden files count: the file
// manager's batch file is hidden.
std::optional<std::string> command::lookup(const std::string& name) {
    const auto [dir, base] = split_dir(name);
    if (base.empty()) return std::nullopt;
    std::vector<std::string> candidates;
    if (const auto dot = base.find('.'); dot != std::string::npos) {
        const std::string ext = upper(base.substr(dot));
        bool ok = false;
        for (auto e : program_exts)
            ok = ok || ext == e;
        if (!ok) return std::nullopt;
        candidates.push_back(base);
    } else {
        for (auto e : program_exts)
            candidates.push_back(base + std::string(e));
    }
    std::vector<std::string> dirs{dir};
    if (dir.empty()) {
        const std::string path = env_.get("PATH").value_or("");
        std::size_t i = 0;
        while (i <= path.size()) {
            const auto semi = std::min(path.find(';', i), path.size());
            // Blanks around a directory are not part of it ("SET PATH= C:\BIN").
            const std::string d(trim(std::string_view(path).substr(i, semi - i)));
            if (!d.empty()) dirs.push_back(d);
            i = semi + 1;
        }
    }
    for (const auto& d : dirs)
        for (const auto& c : candidates) {
            const std::string p = join(d, c);
            if (exists(p, FA_HIDDEN | FA_SYSTEM | FA_RDONLY))
                if (auto f = full(p)) return f;
        }
    return std::nullopt;
}

std::optional<image::Kind> command::identify(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::array<u8, image::head_size> head{};
    const std::size_t n = fread(head.data(), 1, head.size(), f);
    fclose(f);
    return image::identify({head.data(), n});
}

void command::run_image(const std::string& path, std::string_view tail) {
    const auto found = identify(path);
    if (!found) return say(msg::read_fault);
    const image::Kind& k = *found;
    if (k.type == image::Kind::Type::dos_executable) return sayf(msg::dos_exe, path.c_str());
    if (k.type == image::Kind::Type::nothing) return sayf(msg::no_image, path.c_str());
    auto p = interpreters_.make(k.program);
    if (!p) {
        printf(msg::not_built, path.c_str(), k.program.c_str());
        putchar('\n');
        return;
    }
    std::vector<std::string> argv{path};
    for (auto& a : program_args(tail))
        argv.push_back(std::move(a));
    try {
        const Interpreters::EveryQuestion every(interpreters_);
        errorlevel_ = interpreters_.run(*p, std::move(argv), env_) & 0xFF;
    } catch (const std::exception& e) {
        // A program that breaks down ends alone; the PC goes on.
        printf(msg::crashed, path.c_str(), e.what());
        putchar('\n');
        errorlevel_ = 0xFF;
    }
}

void command::say(const char* text) {
    puts(text);
}

void command::sayf(const char* fmt, const char* arg) {
    printf(fmt, arg);
    putchar('\n');
}

bool command::switches_ok(const Words& w, std::span<const std::string_view> allowed) {
    const auto bad = bad_switch(w, allowed);
    if (bad) sayf(msg::bad_switch, bad->c_str());
    return !bad;
}

bool command::ask_yes(const std::string& question) {
    for (;;) {
        printf("%s ", question.c_str());
        char buf[8];
        gets_line(buf, sizeof buf);
        const char c = char(std::toupper(static_cast<unsigned char>(buf[0])));
        if (c == 'Y') return true;
        if (c == 'N') return false;
    }
}

} // namespace pc::command
