// The installer. It asks nothing and writes nothing itself; the COPY and DEL
// lines it runs through the command interpreter (COMSPEC /C) speak for it.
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
//   the target, byte for byte; a file copied onto itself does not count.
// - Nothing is copied when C:\MIRTEL is not a directory (a file of that name
//   would be overwritten by the first single-file copy).
#include "install/install.h"

#include "common/kbuffer.h"
#include "install/autoexec.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace installer {
namespace {

using pc::crt::FA_DIREC;

constexpr unsigned char k_enter = 13;
constexpr std::size_t chunk = 512;

struct transfer {
    const char* copy;
    const char* del;
    const char* files; // what the copy takes from the current directory
    const char* to;    // where it puts them
};

constexpr transfer moves[] = {
    {"copy *.ttt c:\\mirtel", "del  *.ttt", "*.ttt", "c:\\mirtel"},
    {"copy *.ccc c:\\mirtel", "del  *.ccc", "*.ccc", "c:\\mirtel"},
    {"copy *.c   c:\\mirtel\\source", "del  *.c", "*.c", "c:\\mirtel\\source"},
    {"copy *.ex_ c:\\mirtel", "del  *.ex_", "*.ex_", "c:\\mirtel"},
    {"copy submenu.dbf c:\\mirtel", "del  submenu.dbf", "submenu.dbf", "c:\\mirtel"},
    {"copy install.exe c:\\mirtel", "del  install.exe", "install.exe", "c:\\mirtel"},
    {"copy quor.cfg c:\\", "del  quor.cfg", "quor.cfg", "c:\\"},
    {"copy pemo.exp c:\\", "del  pemo.exp", "pemo.exp", "c:\\"},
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
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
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
        edit_autoexec();
        if (!getcwd(p_path, sizeof p_path)) p_path[0] = 0;
        mkdir("c:\\mirtel");
        mkdir("c:\\mirtel\\source");
        if (p_path[0]) chdir(p_path);
        if (!is_dir("c:\\mirtel")) return 1;
        for (const transfer& m : moves) {
            if (!is_dir(m.to)) continue;
            const std::vector<std::string> names = files_of(m.files);
            system(m.copy);
            if (in_place(names, m.to)) system(m.del);
        }
        chdir("c:\\mirtel");
        for (const char* name : packed) {
            const std::string base = std::string("c:\\mirtel\\") + name;
            rename((base + ".ex_").c_str(), (base + ".exe").c_str());
        }
        stuff_keys();
        return 0;
    }

  private:
    // C:\AUTOEXEC.BAT with its first PATH line extended becomes the new
    // start-up file; that line alone goes to "auto.bat" in the current
    // directory (empty when there is none, or no start-up file to read).
    void edit_autoexec() {
        std::string old;
        const bool have = read_all("c:\\autoexec.bat", old);
        const PathEdit e = have ? extend_path(old) : PathEdit{};
        if (write_all("auto.bat", e.path_line) == cut) remove("auto.bat");
        if (!have) return;
        const int w = write_all("c:\\autoexec.dir", e.batch);
        if (w == cut) remove("c:\\autoexec.dir");
        if (w != written) return;
        if (rename("c:\\autoexec.bat", "c:\\autoexec.qqq") != 0) return;
        if (rename("c:\\autoexec.dir", "c:\\autoexec.bat") != 0)
            rename("c:\\autoexec.qqq", "c:\\autoexec.bat");
    }

    bool read_all(const char* path, std::string& out) {
        FILE* in = fopen(path, "rb");
        if (!in) return false;
        char buf[chunk];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, in)) > 0;) out.append(buf, n);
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
        for (int r = findfirst(pattern, &f, 0); r == 0; r = findnext(&f)) names.push_back(f.ff_name);
        return names;
    }

    // Every one of `names` stands in `to` with the same bytes, and `to` is
    // not the directory they came from.
    bool in_place(const std::vector<std::string>& names, const char* to) {
        if (names.empty() || dir_key(p_path) == dir_key(to)) return false;
        for (const std::string& n : names)
            if (!same_bytes(n, in_dir(to, n))) return false;
        return true;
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
        for (const char* p = exe_file; *p; ++p) common::PBuffer(*this, static_cast<unsigned char>(*p), 0);
        common::PBuffer(*this, k_enter, 0);
        std::strcpy(exe_file, "q.exe");
        for (const char* p = exe_file; *p; ++p) common::PBuffer(*this, static_cast<unsigned char>(*p), 0);
        common::PBuffer(*this, k_enter, 0);
    }

    char p_path[100] = {};
    char exe_file[15] = {};
};

} // namespace

const pc::ProgramInfo program{"install", "the installer: the package into C:\\MIRTEL", pc::make_program<install>};

} // namespace installer
