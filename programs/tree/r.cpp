// r.exe: the directory tree of the current drive in a window; the arrows,
// PgUp/PgDn and Home/End move the bar, Left goes to the parent, Right to the
// first subdirectory, a letter to the next directory starting with it.
// Enter makes the chosen directory current on its drive, Esc leaves it.
//
// What callers rely on: with the argument "1" the BIOS keyboard buffer is
// empty after Enter and holds one Esc keystroke after Esc, so the caller
// tells a choice from a cancel by the buffer alone. Exit code 0 after a
// choice, 1 after a cancel. The screen and the cursor are put back.
#include "programs/tree/tree.h"

#include "pc/facts/scan.h"
#include "programs/common/kbuffer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace tree {
namespace {

using pc::crt::FA_DIREC, pc::crt::FA_HIDDEN, pc::crt::FA_SYSTEM;
namespace ascii = pc::ascii;
namespace scan = pc::scan;

constexpr int top = 2, rows = 20;      // the list: screen rows 2 to 21
constexpr int left = 3, width = 74;    // inside the frame
constexpr std::size_t max_dirs = 2000; // enough for any disk of the era
constexpr std::size_t max_path = 66;   // DOS: drive, root and 63 characters
constexpr unsigned char a_frame = 0x1B, a_list = 0x1F, a_bar = 0x3F, a_title = 0x1E, a_keys = 0x70,
                        a_hot = 0x74, a_path = 0x1A;
constexpr unsigned char box_tl = 201, box_tr = 187, box_bl = 200, box_br = 188, box_h = 205,
                        box_v = 186, rule_left = 199, rule_right = 182, tee = 195, corner = 192,
                        line_h = 196, line_v = 179;
constexpr unsigned short hidden_cursor = 0x2000; // start line bit 5: no cursor

struct node {
    std::string name; // "C:\" for the root
    std::string path; // full path, as chdir takes it
    int depth = 0;
    int parent = -1;
    bool last = true; // the last child of its parent
};

class program final : public pc::crt::runtime {
  public:
    using runtime::runtime;

  protected:
    int main(int argc, char** argv) override {
        const bool one = argc > 1 && std::strcmp(argv[1], "1") == 0;
        save_screen();
        scan_tree();
        cho = current_node();
        first = 0;
        const bool chosen = choose();
        restore_screen();
        if (chosen) chdir(dirs[std::size_t(cho)].path.c_str());
        // The ring is emptied either way; a cancel in "1" mode leaves Esc.
        common::clsbuffer(*this);
        if (!chosen && one) common::PBuffer(*this, ascii::esc, scan::esc);
        return chosen ? 0 : 1;
    }

  private:
    // The screen, the cursor and its shape, which is hidden meanwhile.
    void save_screen() {
        gettext(1, 1, 80, 25, saved);
        old_x = wherex();
        old_y = wherey();
        REGS r{};
        r.h.ah = 0x03;
        int86(0x10, &r, &r);
        old_shape = r.x.cx;
        r.h.ah = 0x01;
        r.x.cx = hidden_cursor;
        int86(0x10, &r, &r);
    }
    void restore_screen() {
        puttext(1, 1, 80, 25, saved);
        gotoxy(old_x, old_y);
        REGS r{};
        r.h.ah = 0x01;
        r.x.cx = old_shape;
        int86(0x10, &r, &r);
    }

    // The tree in display order: each directory followed by its subtree,
    // names sorted within a directory.
    void scan_tree() {
        drive = char('A' + getdisk());
        dirs.clear();
        node root;
        root.name = std::string(1, drive) + ":\\";
        root.path = root.name;
        dirs.push_back(root);
        add_children(0);
    }

    void add_children(int at) {
        const std::string base = dirs[std::size_t(at)].path;
        std::string pattern = base;
        if (pattern.back() != '\\') pattern += '\\';
        pattern += "*.*";
        std::vector<std::string> names;
        ffblk f;
        for (int r = findfirst(pattern.c_str(), &f, FA_DIREC | FA_HIDDEN | FA_SYSTEM); r == 0;
             r = findnext(&f)) {
            if (!(f.ff_attrib & FA_DIREC) || f.ff_name[0] == '.') continue;
            names.push_back(f.ff_name);
        }
        std::sort(names.begin(), names.end());
        for (std::size_t i = 0; i < names.size() && dirs.size() < max_dirs; ++i) {
            node n;
            n.name = names[i];
            n.path = base + (base.back() == '\\' ? "" : "\\") + names[i];
            if (n.path.size() > max_path) continue;
            n.depth = dirs[std::size_t(at)].depth + 1;
            n.parent = at;
            n.last = i + 1 == names.size();
            dirs.push_back(n);
            add_children(int(dirs.size()) - 1);
        }
    }

    int current_node() {
        char cwd[100];
        if (!getcwd(cwd, sizeof cwd)) return 0;
        for (std::size_t i = 0; i < dirs.size(); ++i)
            if (same(dirs[i].path, cwd)) return int(i);
        return 0;
    }
    static bool same(const std::string& a, const char* b) {
        if (a.size() != std::strlen(b)) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::toupper((unsigned char)a[i]) != std::toupper((unsigned char)b[i]))
                return false;
        return true;
    }

    bool choose() {
        for (;;) {
            if (cho < first) first = cho;
            if (cho >= first + rows) first = cho - rows + 1;
            draw();
            int key = getch();
            const bool wide = key == 0;
            if (wide) key = getch();
            const int n = int(dirs.size());
            if (!wide) {
                if (key == ascii::enter) return true;
                if (key == ascii::esc) return false;
                if (std::isalnum(key) || key == '_' || key == '$') jump(char(key));
                continue;
            }
            switch (key) {
            case scan::up:
                cho = cho > 0 ? cho - 1 : 0;
                break;
            case scan::down:
                cho = cho + 1 < n ? cho + 1 : cho;
                break;
            case scan::pgup:
                cho = cho > rows ? cho - rows : 0;
                break;
            case scan::pgdn:
                cho = cho + rows < n ? cho + rows : n - 1;
                break;
            case scan::home:
                cho = 0;
                break;
            case scan::end:
                cho = n - 1;
                break;
            case scan::left:
                if (dirs[std::size_t(cho)].parent >= 0) cho = dirs[std::size_t(cho)].parent;
                break;
            case scan::right:
                if (cho + 1 < n && dirs[std::size_t(cho) + 1].parent == cho) ++cho;
                break;
            default:
                break;
            }
        }
    }

    // The next directory after the bar whose name starts with the letter.
    void jump(char c) {
        const int n = int(dirs.size());
        for (int k = 1; k < n; ++k) {
            const int i = (cho + k) % n;
            if (std::toupper((unsigned char)dirs[std::size_t(i)].name[0]) ==
                std::toupper((unsigned char)c)) {
                cho = i;
                return;
            }
        }
    }

    // --- drawing, straight into the text page ---
    void put(int row, int col, unsigned char ch, unsigned char attr) {
        if (row < 0 || row > 24 || col < 0 || col > 79) return;
        vbuffer[(row * 80 + col) * 2] = char(ch);
        vbuffer[(row * 80 + col) * 2 + 1] = char(attr);
    }
    void text(int row, int col, const std::string& s, unsigned char attr, int len) {
        for (int i = 0; i < len; ++i)
            put(row, col + i, i < int(s.size()) ? (unsigned char)s[std::size_t(i)] : ' ', attr);
    }

    // The branch lines in front of a name: a bar under each ancestor that
    // has siblings below, then a tee or a corner under the parent's first
    // letter (column 1 + 4 x (depth - 1) of the prefix).
    std::string branches(int i) {
        const node& d = dirs[std::size_t(i)];
        if (d.depth == 0) return {};
        auto col = [](int depth) { return std::size_t(1 + 4 * (depth - 1)); };
        std::string s(std::size_t(d.depth) * 4, ' ');
        int a = d.parent;
        for (int level = d.depth - 1; level >= 1; --level, a = dirs[std::size_t(a)].parent)
            if (!dirs[std::size_t(a)].last) s[col(level)] = char(line_v);
        s[col(d.depth)] = char(d.last ? corner : tee);
        s[col(d.depth) + 1] = char(line_h);
        s[col(d.depth) + 2] = char(line_h);
        return s;
    }

    void draw() {
        vbuffer = MK_FP(0xB800, 0);
        // A double frame over rows 0 to 23, a rule above the path on row 22;
        // the key row below.
        for (int c = 1; c < 79; ++c) {
            put(0, c, box_h, a_frame);
            put(22, c, line_h, a_frame);
            put(23, c, box_h, a_frame);
        }
        for (int r = 1; r < 23; ++r) {
            put(r, 0, box_v, a_frame);
            put(r, 79, box_v, a_frame);
        }
        put(0, 0, box_tl, a_frame);
        put(0, 79, box_tr, a_frame);
        put(22, 0, rule_left, a_frame);
        put(22, 79, rule_right, a_frame);
        put(23, 0, box_bl, a_frame);
        put(23, 79, box_br, a_frame);
        const std::string title = " Directory tree of drive " + std::string(1, drive) + ": ";
        text(0, 40 - int(title.size()) / 2, title, a_title, int(title.size()));
        text(1, 1, "", a_list, 78);
        for (int r = 0; r < rows; ++r) {
            const int i = first + r;
            text(top + r, 1, "", a_list, 78);
            if (i >= int(dirs.size())) continue;
            // Deep trees are cut at the right edge of the list.
            const std::string pre = branches(i);
            const int room = width;
            text(top + r, left, pre, a_list, std::min(int(pre.size()), room));
            const int at = int(pre.size());
            if (at >= room) continue;
            const std::string label = " " + dirs[std::size_t(i)].name + " ";
            text(top + r, left + at, label, i == cho ? a_bar : a_list,
                 std::min(int(label.size()), room - at));
        }
        const std::string shown = " " + dirs[std::size_t(cho)].path + " ";
        text(22, 40 - int(shown.size()) / 2, shown, a_path, int(shown.size()));
        key_row();
    }

    // Keys in black on grey, the key names in red.
    void key_row() {
        static const char* const parts[] = {
            "\x18\x19", " move  ", "PgUp PgDn Home End", " page  ", "\x1B\x1A", " out/in  ", "A-Z",
            " jump  ",  "Enter",   " choose  ",          "Esc",     " cancel"};
        std::string row = " ";
        std::string hot = " ";
        bool is_hot = true;
        for (const char* p : parts) {
            row += p;
            hot += std::string(std::strlen(p), is_hot ? '1' : '0');
            is_hot = !is_hot;
        }
        for (int c = 0; c < 80; ++c) {
            const bool in = c < int(row.size());
            put(24, c, in ? (unsigned char)row[std::size_t(c)] : ' ',
                in && hot[std::size_t(c)] == '1' ? a_hot : a_keys);
        }
    }

    pc::far_ptr<char> vbuffer;
    std::vector<node> dirs;
    int cho = 0, first = 0;
    char drive = 'C';
    char saved[4000] = {};
    int old_x = 1, old_y = 1;
    unsigned short old_shape = 0;
};

} // namespace

const pc::ProgramInfo r{"r", "the directory tree: choose a directory", pc::make_program<program>};

} // namespace tree
