// Drives and directories: CD, MD, RD, the drive change, and the path helpers
// every command uses.
#include "pc/command/cmdline.h"
#include "pc/command/command.h"
#include "pc/command/messages.h"
#include "pc/command/paths.h"
#include "pc/dos/dos.h"

namespace pc::command {

namespace {
constexpr int cwd_size = 100;
constexpr int drive_letters = 26;
} // namespace

// INT 21h 47h for any drive, without making it current.
std::optional<std::string> command::drive_dir(char letter) {
    const int d = letter - 'A';
    if (d < 0 || d >= drive_letters) return std::nullopt;
    auto dir = machine().dos().current_dir(d);
    if (!dir) return std::nullopt;
    return std::string(1, letter) + ":\\" + *dir;
}

std::optional<std::string> command::full(std::string_view path) {
    return full_path(path, char('A' + getdisk()), [this](char d) { return drive_dir(d); });
}

bool command::is_dir(std::string_view path) {
    if (has_wildcards(path)) return false;
    const auto f = full(path);
    if (!f) return false;
    if (f->size() == 3) return drive_dir((*f)[0]).has_value(); // a root
    ffblk b;
    return findfirst(f->c_str(), &b, FA_DIREC | FA_HIDDEN | FA_SYSTEM) == 0 &&
           (b.ff_attrib & FA_DIREC);
}

bool command::exists(const std::string& path, int attrib) {
    if (has_wildcards(path)) return false;
    ffblk b;
    return findfirst(path.c_str(), &b, attrib) == 0 && !(b.ff_attrib & FA_DIREC);
}

// A device (NUL, CON, PRN...) is found in every directory that exists and
// in none that does not, as DOS has it: "IF NOT EXIST X\NUL MD X" is how a
// batch file asks whether the folder X is there.
bool command::exist(const std::string& arg) {
    if (!has_wildcards(arg) && machine().dos().is_device(arg)) {
        const std::string dir = split_dir(arg).first;
        return dir.empty() || is_dir(dir);
    }
    return !matches(arg, 0).empty();
}

void command::change_drive(char letter) {
    const int old = getdisk();
    setdisk(letter - 'A');
    char buf[cwd_size];
    // DOS reads the drive when it becomes current; one that cannot be read
    // (after the critical-error question) leaves the old drive current.
    if (getdisk() != letter - 'A' || !getcwd(buf, sizeof buf)) {
        setdisk(old);
        say(msg::no_drive);
    }
}

// The one argument of CD, MD and RD; empty, having said why, when there is
// a switch or more than one.
std::optional<std::string> command::dir_arg(std::string_view tail) {
    const Words w = words(tail);
    if (!switches_ok(w, {})) return std::nullopt;
    if (w.args.size() > 1) {
        say(msg::bad_param);
        return std::nullopt;
    }
    return w.args.empty() ? std::string() : w.args[0];
}

void command::cmd_cd(std::string_view tail) {
    const auto given = dir_arg(tail);
    if (!given) return;
    const std::string& arg = *given;
    if (arg.empty() || (arg.size() == 2 && arg[1] == ':')) {
        const auto d =
            drive_dir(arg.empty() ? char('A' + getdisk())
                                  : char(std::toupper(static_cast<unsigned char>(arg[0]))));
        if (d)
            say(d->c_str());
        else
            say(msg::no_drive);
        return;
    }
    if (chdir(arg.c_str()) != 0) say(msg::no_dir);
}

void command::cmd_md(std::string_view tail) {
    const auto arg = dir_arg(tail);
    if (!arg) return;
    if (arg->empty()) return say(msg::missing_param);
    if (mkdir(arg->c_str()) != 0) say(msg::md_fault);
}

void command::cmd_rd(std::string_view tail) {
    const auto arg = dir_arg(tail);
    if (!arg) return;
    if (arg->empty()) return say(msg::missing_param);
    if (rmdir(arg->c_str()) != 0) say(msg::rd_fault);
}

} // namespace pc::command
