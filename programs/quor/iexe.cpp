// Program launch: the batch file that runs a command and restarts the file
// manager, and the command line editor.
//
// The file manager never runs a program while it is in memory. It writes
// C:\_ULFA_.BAT (hidden, CR LF lines, no line end after the last):
//
//     @echo off / cls / the command / pause / q.exe FILTER DIR DDDXXXYYY
//
// types the batch file's name and Enter into the BIOS keyboard ring and
// ends; the command interpreter reads the keystrokes as its next command
// line, and the last line brings the file manager back on the same page.
#include "programs/quor/quor.h"

#include "programs/common/kbuffer.h"

#include <cstring>
#include <string>
#include <string_view>

namespace filemgr {

namespace {
constexpr int program_form = 13;

constexpr int bottom_row = 24, last_col = 78;
constexpr int edit_at = 0x0F, edit_cur_at = 0x8F;

// The list name (name in 0-7, a blank, extension in 9-11) as DOS writes it:
// blanks dropped, a '.' before a character at index 9. A shorter text (a
// typed command passed as the name) ends at its terminator.
std::string dotted(const char* listed) {
    std::string s;
    for (int i = 0; i < 12 && listed[i]; ++i) {
        if (listed[i] == ' ') continue;
        if (i == 9) s += '.';
        s += listed[i];
    }
    return s;
}

// A name as a batch line must hold it to give it back unchanged: the
// interpreter takes '%' to start a parameter or a variable, "%%" to be '%'.
std::string batch_text(std::string_view name) {
    std::string s;
    for (char c : name) {
        s += c;
        if (c == '%') s += '%';
    }
    return s;
}

// A three-digit group of the restart position, as 16-bit arithmetic gives it.
void put_digits(std::string& s, int value) {
    const i16 v = i16(value);
    s += char(v / 100 + '0');
    s += char((v - 100 * (v / 100)) / 10 + '0');
    s += char(v % 10 + '0');
}
} // namespace

bool restart_safe(const char* filter) {
    const std::size_t n = std::strlen(filter);
    return n > 0 && n <= 12 && !std::strpbrk(filter, " <>|%\"\t");
}

bool filter_usable(const char* filter) {
    return !std::strpbrk(filter, ":\\/") && restart_safe(filter);
}

// Returns 1 when the batch file is written and its name and Enter are in the
// keyboard ring (the caller then ends the program), 0 when the batch file
// could not be made: a message has been shown and nothing is stuffed, so the
// command of an earlier launch cannot run again.
int quor::ulfa_exe(int mkey, char* exe_path, const char* exe_file, const char* ffile, int start,
                   int px, int py, int) {
    char cwd[100] = {};
    getcwd(cwd, sizeof cwd);
    char bat[14];
    std::strcpy(bat, "c:\\");
    std::strcat(bat, "_ulfa_.bat");

    // The command is built in a buffer of its own: the text passed in may be
    // a 50-byte table entry that the substitutions would overrun.
    // The names put into it (the file's, the directory's) have their '%'
    // doubled, so that the line acts on those very names.
    const std::string name = batch_text(dotted(exe_file));
    std::string cmd = exe_path;
    if (mkey == program_form) {
        cmd = batch_text(cwd);
        if (cmd.empty() || cmd.back() != '\\') cmd += '\\';
        cmd += name;
    } else if (!cmd.empty() && cmd.back() == '*') {
        cmd.pop_back();
        cmd += name;
    } else if (!cmd.empty() && cmd.back() == '?') {
        cmd.pop_back();
        cmd += cwd[0];
        cmd += cwd[1];
    }

    // A filter the restart line could not carry is never set; should one
    // arrive all the same, the restart lists everything.
    std::string restart = "q.exe ";
    restart += restart_safe(ffile) ? ffile : "*.*";
    restart += ' ';
    restart += batch_text(cwd);
    restart += ' ';
    put_digits(restart, start);
    put_digits(restart, px);
    put_digits(restart, py);

    // Create with the hidden attribute (this empties an old batch file),
    // then write it as a text stream, so every "\n" becomes CR LF.
    const int h = _creat(bat, pc::crt::FA_HIDDEN);
    bool ok = h >= 0;
    if (ok) _close(h);
    FILE* f = ok ? fopen(bat, "w") : nullptr;
    if (f) {
        for (const char* s :
             {"@echo off", "\n", "cls", "\n", cmd.c_str(), "\n", "pause", "\n", restart.c_str()})
            if (*s && fputs(s, f) == EOF) ok = false;
        if (fclose(f) == EOF) ok = false;
        // The text stream's create may have put the attributes back to
        // normal; the batch file stays hidden.
        if (ok) _chmod(bat, 1, pc::crt::FA_HIDDEN | pc::crt::FA_ARCH);
    } else {
        ok = false;
    }
    if (!ok) {
        // A half-written batch (disk full) is not left behind.
        if (f && remove(bat) != 0) {
            const int e = _creat(bat, pc::crt::FA_HIDDEN);
            if (e >= 0) _close(e);
        }
        message("Cannot write C:\\_ULFA_.BAT");
        return 0;
    }

    common::clsbuffer(*this);
    for (int i = 0; bat[i]; ++i)
        common::PBuffer(*this, u8(bat[i]), 0);
    return common::PBuffer(*this, ascii::enter, 0);
}

// The command line on the bottom row, after the current path and '>' like a
// DOS prompt. Returns 1 when a command has been launched, 0 after Esc.
int quor::exe_edit(const char* old_path, const char* ffile, int start, int px, int py) {
    const int path_len = int(std::strlen(old_path)) + 1;
    // A path leaving no column to type in (DOS paths are shorter) gives no
    // editor.
    if (path_len >= last_col) return 0;
    int ins_sw = 0, pos = path_len;

    char save[160];
    gettext(1, 25, 80, 25, save);

    char resu[81];
    std::strcpy(resu, old_path);
    resu[path_len - 1] = '>';
    for (int c = path_len; c <= last_col; ++c)
        resu[c] = ' ';
    resu[79] = 0;
    resu[80] = 0;

    auto draw = [&] {
        for (int c = 0; c < 80; ++c) {
            put_ch(bottom_row, c, resu[c]);
            put_at(bottom_row, c, edit_at);
        }
        if (ins_sw == 0) put_at(bottom_row, pos, edit_cur_at);
        gotoxy(pos + 1, bottom_row + 1);
    };
    auto del = [&] {
        for (int c = pos; c < last_col; ++c)
            resu[c] = resu[c + 1];
    };
    auto put = [&](char ch) {
        if (ins_sw)
            for (int c = last_col; c > pos; --c)
                resu[c] = resu[c - 1];
        resu[pos] = ch;
        if (pos < last_col) ++pos;
    };

    draw();
    int key;
    for (;;) {
        bool ext;
        key = dialog_key(ext);
        if (key == ascii::enter || key == ascii::esc) break;
        if (ext) {
            if (key == scan::home) pos = path_len;
            if (key == scan::left && pos > path_len) --pos;
            if (key == scan::right && pos < last_col) ++pos;
            if (key == scan::end) {
                int c = last_col;
                while (c > path_len && resu[c] == ' ')
                    --c;
                pos = c > path_len ? c : path_len;
            }
            if (key == scan::ins) ins_sw = !ins_sw;
            if (key == scan::del) del();
        } else if (key == ascii::backspace) {
            if (pos != path_len) {
                --pos;
                del();
            }
        } else if (key == ' ') {
            put(' ');
        } else if (key >= 33 && key <= 126) {
            put(char(key));
        }
        draw();
    }
    gotoxy(1, 1);
    char command[80];
    std::strcpy(command, resu + path_len);
    int end = int(std::strlen(command));
    while (end > 0 && command[end - 1] == ' ')
        --end;
    command[end] = 0;
    puttext(1, 25, 80, 25, save);
    if (key != ascii::enter) return 0;
    return ulfa_exe(1, command, command, ffile, start, px, py, 2) == 1 ? 1 : 0;
}

} // namespace filemgr
