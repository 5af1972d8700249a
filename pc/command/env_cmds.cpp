// SET, PATH, PROMPT, VER and CLS, and the prompt itself.
#include "pc/command/cmdline.h"
#include "pc/command/command.h"
#include "pc/command/messages.h"

#include <cctype>

namespace pc::command {

namespace {
constexpr std::string_view default_prompt = "$P$G";
constexpr u8 dos_get_version = 0x30;
} // namespace

void command::cmd_set(std::string_view tail) {
    const std::string_view s = trim(command_text(tail));
    if (s.empty()) {
        for (const auto& v : env_.strings())
            say(v.c_str());
        return;
    }
    const auto eq = s.find('=');
    // A name alone ("SET X") and an empty name ("SET =1") are both refused, so no string without a
    // name enters the block.
    if (eq == std::string_view::npos || eq == 0) return say(msg::syntax);
    // Only the name is trimmed here: "SET A = B" stores "A= B", with the blank kept in the value.
    // "SET A=" passes an empty value, which removes A and succeeds even if A was not set.
    if (!env_.set(trim(s.substr(0, eq)), s.substr(eq + 1))) say(msg::env_full);
}

// "PATH=C:\BIN" is "PATH C:\BIN". "PATH ;" clears the search path; a ';'
// before the first directory only separates it from the name, so that the
// line the installer makes of a bare "PATH" ("PATH;c:\MIRTEL") works.
void command::cmd_path(std::string_view tail) {
    std::string_view s = trim(command_text(tail));
    if (s.empty()) {
        const auto p = env_.get("PATH");
        if (p)
            printf("PATH=%s\n", p->c_str());
        else
            say(msg::path_empty);
        return;
    }
    // Stops at one character, so that ";" and ";;" both end as the lone ';' that means clear,
    // while ";c:\BIN" becomes "c:\BIN".
    while (s.size() > 1 && s.front() == ';')
        s.remove_prefix(1);
    // The empty string makes set() remove PATH altogether, after which a bare PATH reports that
    // there is none.
    const std::string value = s == ";" ? std::string() : upper(trim(s));
    if (!env_.set("PATH", value)) say(msg::env_full);
}

void command::cmd_prompt(std::string_view tail) {
    // A bare PROMPT removes the variable, and prompt_text() then falls back to default_prompt.
    if (!env_.set("PROMPT", trim(command_text(tail)))) say(msg::env_full);
}

void command::cmd_ver() {
    REGS r{};
    r.h.ah = dos_get_version;
    // INT 21h AH=30h returns the major version in AL and the minor in AH, hence the order of the
    // printf arguments.
    int86(0x21, &r, &r);
    putchar('\n');
    printf(msg::version, r.h.al, r.h.ah);
    putchar('\n');
}

void command::cmd_cls() {
    // Set before clrscr(), which fills the screen with the current attribute; 07h is light grey on
    // black.
    textattr(0x07);
    clrscr();
}

// $P path, $N drive, $G >, $L <, $B |, $Q =, $$ $, $_ new line, $T time,
// $D date, $V version, $H backspace, $E escape.
std::string command::prompt_text() {
    const std::string mask = env_.get("PROMPT").value_or(std::string(default_prompt));
    std::string out;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        // A '$' that ends the mask has no letter after it and is shown as it stands; this also
        // keeps the mask[++i] below within the string.
        if (mask[i] != '$' || i + 1 == mask.size()) {
            out += mask[i];
            continue;
        }
        const char c = char(std::toupper(static_cast<unsigned char>(mask[++i])));
        char buf[40];
        switch (c) {
        case 'P': {
            const auto d = drive_dir(char('A' + getdisk()));
            // When the drive's directory cannot be had, the prompt still names the drive, as "A:".
            out += d ? *d : std::string(1, char('A' + getdisk())) + ":";
            break;
        }
        case 'N':
            out += char('A' + getdisk());
            break;
        case 'G':
            out += '>';
            break;
        case 'L':
            out += '<';
            break;
        case 'B':
            out += '|';
            break;
        case 'Q':
            out += '=';
            break;
        case '$':
            out += '$';
            break;
        case '_':
            out += "\r\n";
            break;
        case 'H':
            out += '\b';
            break;
        case 'E':
            out += '\x1B';
            break;
        case 'T': {
            time t;
            gettime(&t);
            std::snprintf(buf, sizeof buf, "%2d:%02d:%02d.%02d", t.ti_hour, t.ti_min, t.ti_sec,
                          t.ti_hund);
            out += buf;
            break;
        }
        case 'D': {
            dosdate_t d;
            _dos_getdate(&d);
            // Day 0 is Sunday; the remainder keeps the index inside the table.
            static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
            std::snprintf(buf, sizeof buf, "%s %02d-%02d-%04u", days[d.dayofweek % 7], d.month,
                          d.day, d.year);
            out += buf;
            break;
        }
        case 'V': {
            REGS r{};
            r.h.ah = dos_get_version;
            int86(0x21, &r, &r);
            std::snprintf(buf, sizeof buf, msg::version, r.h.al, r.h.ah);
            out += buf;
            break;
        }
        // An unknown letter vanishes together with its '$': "A$XB" shows as "AB".
        default:
            break;
        }
    }
    return out;
}

} // namespace pc::command
