// The installer. It asks nothing; the COPY and DEL lines it runs through the
// command interpreter (COMSPEC /C) speak for it, and it says itself only why
// it stops and, at its end, which files of the user's it kept.
//
// What keeps the user's files whole:
// - C:\AUTOEXEC.BAT is renamed to C:\AUTOEXEC.QQQ only once the edited work
//   file C:\AUTOEXEC.DIR is written completely, and it is renamed back if the
//   work file cannot take its name, so the old text always stands under one
//   of the two names. DOS's rename never replaces a file: with an
//   AUTOEXEC.QQQ from an earlier install both renames fail and AUTOEXEC.BAT
//   stays as it was.
// - The interpreter does not hand back what a COPY achieved, so before each
//   DEL the installer compares every file the pattern names with its copy in
//   the target, byte for byte; a file met with itself (the same host file
//   under another name: a link to C:\MIRTEL, a second drive letter) does
//   not count.
// - C:\MIRTEL and C:\MIRTEL\SOURCE are made (or found) first; when one is
//   not a directory and cannot become one (a file of that name, a drive
//   that refuses it), the installer says why and stops before anything
//   else has changed.
// - A C:\QUOR.CFG or C:\PEMO.EXP that differs from the package's is the
//   user's: it stays, the package's copy goes beside it (QUOR.NEW,
//   PEMO.NEW), and the end of the install says so. So does an AUTO.BAT of
//   the user's in the directory the installer runs in: it is not cut,
//   copied or deleted, and the path batch is written into C:\MIRTEL
//   directly. (An empty C:\PEMO.EXP is the one the file manager makes when
//   the help file is missing, and is replaced.)
#include "programs/install/install.h"

#include "pc/facts/scan.h"
#include "programs/common/kbuffer.h"
#include "programs/install/autoexec.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace installer {
namespace {

using pc::crt::FA_DIREC, pc::crt::FA_HIDDEN, pc::crt::FA_RDONLY, pc::crt::FA_SYSTEM;

constexpr std::size_t chunk = 512;

struct transfer {
    const char* copy;
    const char* del;
    const char* files;          // what the copy takes from the current directory
    const char* to;             // where it puts them
    const char* kept = nullptr; // a file of the user's it would replace
};

constexpr transfer moves[] = {
    {"copy *.ttt c:\\mirtel", "del  *.ttt", "*.ttt", "c:\\mirtel"},
    {"copy *.ccc c:\\mirtel", "del  *.ccc", "*.ccc", "c:\\mirtel"},
    {"copy *.c   c:\\mirtel\\source", "del  *.c", "*.c", "c:\\mirtel\\source"},
    // The course's headers the lesson sources include (LESSON.H, LISTING.H).
    {"copy *.h   c:\\mirtel\\source", "del  *.h", "*.h", "c:\\mirtel\\source"},
    {"copy *.ex_ c:\\mirtel", "del  *.ex_", "*.ex_", "c:\\mirtel"},
    {"copy submenu.dbf c:\\mirtel", "del  submenu.dbf", "submenu.dbf", "c:\\mirtel"},
    {"copy install.exe c:\\mirtel", "del  install.exe", "install.exe", "c:\\mirtel"},
    {"copy quor.cfg c:\\", "del  quor.cfg", "quor.cfg", "c:\\", "c:\\quor.cfg"},
    {"copy pemo.exp c:\\", "del  pemo.exp", "pemo.exp", "c:\\", "c:\\pemo.exp"},
    {"copy auto.bat c:\\mirtel", "del auto.bat", "auto.bat", "c:\\mirtel"},
    // The menu shell's Hanja and symbol glyph files, which it opens from
    // its own directory.
    {"copy *.fnt c:\\mirtel", "del  *.fnt", "*.fnt", "c:\\mirtel"},
};

// The packed programs in C:\MIRTEL, renamed in this order from NAME.ex_
// to NAME.exe: the lessons, the directory viewer, the file manager, the
// directory tree and the menu shell.
constexpr const char* packed[20] = {"q001", "q002", "q003", "q004", "q005", "q011", "q012",
                                    "q021", "q022", "q023", "q031", "q032", "q041", "q042",
                                    "q051", "q052", "q000", "q",    "r",    "opral"};

// "C:\MIRTEL" and "c:\mirtel\" name one directory.
std::string dir_key(std::string s) {
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (s.size() > 3 && s.back() == '\\') s.pop_back();
    return s;
}

std::string in_dir(const std::string& dir, const std::string& name) {
    return dir.back() == '\\' ? dir + name : dir + "\\" + name;
}

class install final : public pc::crt::runtime {
  public:
    using runtime::runtime;

  protected:
    int main(int, char**) override {
        if (!getcwd(p_path, sizeof p_path)) p_path[0] = 0;
        if (!make_home()) return 1;
        edit_autoexec();
        for (const transfer& m : moves) {
            if (!is_dir(m.to)) continue;
            if (m.files == std::string_view("auto.bat") && user_auto) continue;
            const std::vector<std::string> names = files_of(m.files);
            if (m.kept && users_own(m.kept, m.files)) {
                const std::string beside = keep_beside(m);
                if (!beside.empty() && in_place(names, beside)) system(m.del);
                continue;
            }
            system(m.copy);
            if (in_place(names, m.to)) system(m.del);
        }
        chdir("c:\\mirtel");
        for (const char* name : packed) {
            const std::string base = std::string("c:\\mirtel\\") + name;
            rename((base + ".ex_").c_str(), (base + ".exe").c_str());
        }
        for (const std::string& line : kept_lines)
            printf("%s\n", line.c_str());
        stuff_keys();
        return 0;
    }

  private:
    // C:\MIRTEL and C:\MIRTEL\SOURCE, each by its full name so that the
    // current drive does not matter. False, having said why, when either is
    // not a directory afterwards: then nothing else is done.
    bool make_home() {
        for (const char* dir : {"c:\\mirtel", "c:\\mirtel\\source"}) {
            mkdir(dir);
            if (p_path[0]) chdir(p_path);
            if (is_dir(dir)) continue;
            ffblk f;
            const bool file = findfirst(dir, &f, FA_HIDDEN | FA_SYSTEM | FA_RDONLY) == 0;
            const std::string shown = dir_key(dir);
            printf(file ? "%s is a file, not a folder" : "The folder %s cannot be made",
                   shown.c_str());
            printf(": nothing has been installed.\n");
            return false;
        }
        return true;
    }

    // C:\AUTOEXEC.BAT with its first PATH line extended becomes the new
    // start-up file; that line alone goes to "auto.bat" in the current
    // directory (empty when there is none, or a start-up file that cannot
    // be read), unless an "auto.bat" of the user's stands there: the line
    // then goes to C:\MIRTEL\AUTO.BAT, where the copy would have put it.
    // Where there is no start-up file at all, one is made with the PATH
    // line alone, so that later starts find the file manager too.
    void edit_autoexec() {
        std::string old;
        const bool have = read_all("c:\\autoexec.bat", old);
        ffblk f;
        const bool none = !have && findfirst("c:\\autoexec.bat", &f,
                                             FA_HIDDEN | FA_SYSTEM | FA_RDONLY | FA_DIREC) != 0;
        const PathEdit e = have   ? extend_path(old)
                           : none ? PathEdit{std::string(new_start_up), std::string(new_start_up)}
                                  : PathEdit{};
        user_auto = users_auto(e.path_line);
        const char* path_batch = user_auto ? "c:\\mirtel\\auto.bat" : "auto.bat";
        if (write_all(path_batch, e.path_line) == cut) remove(path_batch);
        if (user_auto) {
            const auto here = dir_key(p_path);
            kept_lines.push_back("Kept your " + in_dir(here, "AUTO.BAT") +
                                 "; the path batch is C:\\MIRTEL\\AUTO.BAT.");
        }
        if (!have && !none) return;
        const int w = write_all("c:\\autoexec.dir", e.batch);
        if (w == cut) remove("c:\\autoexec.dir");
        if (w != written) return;
        if (none) { // made whole, then given the name, which no file took meanwhile
            if (rename("c:\\autoexec.dir", "c:\\autoexec.bat") != 0) remove("c:\\autoexec.dir");
            return;
        }
        if (rename("c:\\autoexec.bat", "c:\\autoexec.qqq") != 0) return;
        if (rename("c:\\autoexec.dir", "c:\\autoexec.bat") != 0)
            rename("c:\\autoexec.qqq", "c:\\autoexec.bat");
    }

    // An "auto.bat" in the current directory with other bytes than the
    // path batch is the user's; in C:\MIRTEL it is the installer's own
    // from an earlier install.
    bool users_auto(const std::string& path_line) {
        if (dir_key(p_path) == dir_key("c:\\mirtel")) return false;
        std::string there;
        return read_all("auto.bat", there) && there != path_line;
    }

    // `target` exists with other bytes than the package file `file` of the
    // current directory (and is not that file itself).
    bool users_own(const char* target, const char* file) {
        std::string mine, theirs;
        if (!read_all(target, theirs) || !read_all(file, mine) || mine == theirs) return false;
        // The file manager makes an empty help file when it finds none.
        return !(theirs.empty() && std::string_view(file) == "pemo.exp");
    }

    // The package's file beside the user's: NAME.NEW, or NAME.N01 to
    // NAME.N99 when a NAME.NEW of other bytes stands there too. The name it
    // went to, or empty when none is free.
    std::string keep_beside(const transfer& m) {
        const std::string target = m.kept;
        const std::string base = target.substr(0, target.rfind('.'));
        std::string mine;
        read_all(m.files, mine);
        for (int n = 0; n < 100; ++n) {
            char ext[8] = ".new";
            if (n) std::snprintf(ext, sizeof ext, ".n%02d", n);
            const std::string beside = base + ext;
            ffblk f;
            std::string there;
            const int any = FA_HIDDEN | FA_SYSTEM | FA_RDONLY;
            const bool taken = findfirst(beside.c_str(), &f, any) == 0;
            if (taken && (!read_all(beside.c_str(), there) || there != mine)) continue;
            system((std::string("copy ") + m.files + " " + beside).c_str());
            kept_lines.push_back("Kept your " + dir_key(target) + "; the package's copy is " +
                                 dir_key(beside) + ".");
            return beside;
        }
        return {};
    }

    bool read_all(const char* path, std::string& out) {
        FILE* in = fopen(path, "rb");
        if (!in) return false;
        char buf[chunk];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, in)) > 0;)
            out.append(buf, n);
        const bool whole = feof(in) != 0;
        fclose(in);
        return whole;
    }

    // What became of a file written whole: made, not made at all (an
    // existing file of that name is then not ours to remove), or made and
    // cut short by a full disk or a write fault.
    static constexpr int written = 1, not_made = 0, cut = -1;
    int write_all(const char* path, const std::string& bytes) {
        FILE* out = fopen(path, "wb");
        if (!out) return not_made;
        bool ok = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        ok = fclose(out) == 0 && ok;
        return ok ? written : cut;
    }

    // A drive's root always is one; findfirst does not find it by name.
    bool is_dir(const char* path) {
        if (dir_key(path).size() == 3) return true;
        ffblk f;
        return findfirst(path, &f, FA_DIREC) == 0 && (f.ff_attrib & FA_DIREC);
    }

    // The plain files a pattern names in the current directory, as the
    // COPY that follows will take them.
    std::vector<std::string> files_of(const char* pattern) {
        std::vector<std::string> names;
        ffblk f;
        for (int r = findfirst(pattern, &f, 0); r == 0; r = findnext(&f))
            names.push_back(f.ff_name);
        return names;
    }

    // Every one of `names` stands in `to` with the same bytes, as a file of
    // its own: a name in `to` that is the very host file (the directory they
    // came from under another name, a link, another drive letter) is no
    // copy, and removing the source would lose it.
    bool in_place(const std::vector<std::string>& names, const char* to) {
        if (names.empty() || dir_key(p_path) == dir_key(to)) return false;
        for (const std::string& n : names) {
            const std::string copy = in_dir(to, n);
            if (samefile(n.c_str(), copy.c_str()) != 0 || !same_bytes(n, copy)) return false;
        }
        return true;
    }
    // The same for one file copied under another name.
    bool in_place(const std::vector<std::string>& names, const std::string& as) {
        return names.size() == 1 && samefile(names[0].c_str(), as.c_str()) == 0 &&
               same_bytes(names[0], as);
    }

    bool same_bytes(const std::string& a, const std::string& b) {
        std::string x, y;
        return read_all(a.c_str(), x) && read_all(b.c_str(), y) && x == y;
    }

    // Typed for the interpreter's prompt once the installer has ended: the
    // path batch, then the file manager. Fifteen keystrokes fill the ring.
    void stuff_keys() {
        common::clsbuffer(*this);
        std::strcpy(exe_file, "auto.bat");
        for (const char* p = exe_file; *p; ++p)
            common::PBuffer(*this, static_cast<unsigned char>(*p), 0);
        common::PBuffer(*this, pc::ascii::enter, 0);
        std::strcpy(exe_file, "q.exe");
        for (const char* p = exe_file; *p; ++p)
            common::PBuffer(*this, static_cast<unsigned char>(*p), 0);
        common::PBuffer(*this, pc::ascii::enter, 0);
    }

    char p_path[100] = {};
    char exe_file[15] = {};
    bool user_auto = false;              // an AUTO.BAT of the user's stands here
    std::vector<std::string> kept_lines; // said at the end: what was kept, and where
};

} // namespace

const pc::ProgramInfo program{"install", "the installer: the package into C:\\MIRTEL",
                              pc::make_program<install>};

} // namespace installer
