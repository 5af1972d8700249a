#include "programs/opral/opral.h"

#include "libs/menu_runtime/dbf.h"
#include "libs/menu_runtime/key_codes.h"
#include "libs/menu_runtime/memo.h"
#include "programs/opral/texts.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace opral {

namespace {

namespace key = rt::keycode;

// The DOS error codes of a file that is not there.
constexpr int dos_file_not_found = 2, dos_path_not_found = 3;

// Colours: black, white; the chosen item white on black.
constexpr int black = 0, white = 15;

struct Lesson {
    int chapter = 0;
    std::string chapter_title, title, program, source, explain;
};

std::string trim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return s;
}

// `s` cut or padded with blanks to `width` bytes, never ending inside a
// Johab code.
std::string fit(std::string_view s, std::size_t width) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n =
            (static_cast<unsigned char>(s[i]) >= 0x80 && i + 1 < s.size()) ? 2 : 1;
        if (out.size() + n > width) break;
        out.append(s.substr(i, n));
        i += n;
    }
    out.resize(width, ' ');
    return out;
}

class Menu {
  public:
    Menu(pc::crt::runtime& crt, rt::MenuRuntime& rt) : crt_(crt), rt_(rt) {}

    int run() {
        start_graphics();
        const std::vector<std::string> wrong = read_table();
        if (!wrong.empty()) {
            // Said on the graphics screen until a key, then once more on the
            // text screen the shell leaves.
            std::vector<std::string> lines{texts::no_table};
            lines.insert(lines.end(), wrong.begin(), wrong.end());
            lines.push_back(texts::key_to_end);
            message(lines);
            stop_graphics();
            crt_.printf("OPRAL: %s\n", table_fault_.c_str());
            return 1;
        }
        chapter_menu();
        stop_graphics();
        return 0;
    }

  private:
    // --- calls by name ---
    rt::Item call(std::string_view name, std::vector<rt::Item> args = {}) {
        std::vector<rt::Param> params;
        for (rt::Item& a : args)
            params.push_back({std::move(a)});
        return rt_.call(name, std::move(params)).value;
    }
    int num(std::string_view name, std::vector<rt::Item> args = {}) {
        const rt::Item r = call(name, std::move(args));
        return r.num() ? int(*r.num()) : 0;
    }
    bool flag(std::string_view name) {
        const rt::Item r = call(name);
        return r.flag() && *r.flag();
    }
    void say(int row, int col, std::string text, int fg = black, int bg = white) {
        call("_H_SAY", {row, col, std::move(text), fg, bg});
    }
    // A window whose outer cells are rows r1..r2, columns c1..c2; its
    // client starts three rows and two columns in.
    void window(int r1, int c1, int r2, int c2, std::string title) {
        call("H_WINDOW", {c1 * 8, r1 * 16, c2 * 8 + 7, r2 * 16 + 15, std::move(title)});
    }

    // --- the screen ---
    void start_graphics() {
        call("H_GRPMODE");
        call("H_GRPINIT");
        call("H_OUTINIT");
        call("F_HANGODIK");
        call("F_ENGBIG");
        call("H_F1COLOR", {black});
        call("H_B1COLOR", {white});
        call("M_INIT");
        rows_ = (num("H_Y2") + 1) / 16;
        cols_ = (num("H_X2") + 1) / 8;
    }
    void stop_graphics() {
        call("M_END");
        call("H_TEXTMODE");
    }
    void clear() { call("H_SCROLL", {0, 0, rows_ - 1, cols_ - 1, 0, black}); }
    // Runs `draw` with the mouse pointer hidden, and shows it again if it
    // was shown. The library's pointer is drawn into the screen over a copy
    // of the pixels it covers, and only its windows and dialogs take it
    // away while they draw; text and fills go under it unseen, so a screen
    // drawn around a shown pointer would get the old pixels back where the
    // pointer stood as soon as it moves.
    template <class Draw> void hidden(Draw draw) {
        const bool shown = flag("M_CURSOR");
        if (shown) call("M_OFF");
        draw();
        if (shown) call("M_ON");
    }
    void help(const char* text) {
        say(rows_ - 1, 1, fit(text, std::size_t(cols_ - 2)), white, black);
    }

    // A message window: the lines under the title, until a key or a click
    // on a title box. A line is cut to what the screen's width holds.
    void message(const std::vector<std::string>& lines) {
        rt::Array a;
        for (const std::string& l : lines)
            a.emplace_back(trim(fit(l, std::size_t(cols_ - 6))));
        call("H_WINSAY", {texts::error, rt::Item::array(std::move(a))});
    }

    // The next key or click. Keys come through the run time's INKEY(),
    // which shows no input cursor, since nothing is typed here. Between its
    // looks at the keyboard, at which the mouse driver reports, the left
    // button is read; a click counts once, when the button goes down, and
    // comes back with the cell it was made on.
    int get_key(int& row, int& col) {
        for (;;) {
            if (const int k = num("INKEY")) return k;
            const bool down = flag("M_LEFT");
            if (down && !held_) {
                held_ = true;
                col = num("M_GETX") / 8;
                row = num("M_GETY") / 16;
                return key::mouse_left;
            }
            held_ = down;
        }
    }

    // The table's full name as DOS has it, for the messages.
    std::string full_name(const std::string& place, const char* name) {
        if (!place.empty()) return place + name;
        char cwd[80] = {};
        if (!crt_.getcwd(cwd, int(sizeof cwd))) return name;
        std::string d = cwd;
        if (!d.empty() && d.back() != '\\') d += '\\';
        return d + name;
    }

    // Reads the lesson table; what is wrong with it, in lines for the
    // message window, or nothing when its lessons are there.
    std::vector<std::string> read_table() {
        static constexpr const char* places[] = {"", "C:\\MIRTEL\\"};
        static constexpr const char* table = "SUBMENU.DBF";
        static constexpr const char* fields[] = {"CHAPTER", "CHAPTITLE", "TITLE",
                                                 "PROGRAM", "SOURCE",    "EXPLAIN"};
        rt::dbf::Table t(crt_);
        rt::dbf::Status st = rt::dbf::Status::cannot_open;
        std::string place;
        for (const char* p : places) {
            st = t.use((std::string(p) + table).c_str());
            place = p;
            // A damaged table is reported where it is; only a missing one
            // is looked for in the next place.
            if (st != rt::dbf::Status::cannot_open) break;
        }
        if (st == rt::dbf::Status::cannot_open) {
            table_fault_ = std::string(table) + ": " + std::string(rt::dbf::describe(st));
            return {texts::table_nowhere};
        }
        const std::string name = full_name(place, table);
        auto fault = [&](std::string english, std::string johab) {
            table_fault_ = name + ": " + english;
            return std::vector<std::string>{name, std::move(johab)};
        };
        if (st != rt::dbf::Status::ok) return fault(std::string(rt::dbf::describe(st)), said(st));
        for (const char* f : fields)
            if (!t.field_pos(f))
                return fault(std::string("the table has no field ") + f,
                             std::string(texts::table_no_field) + " " + f);
        dir_ = place;
        auto text = [&t](const char* f) {
            const rt::Item i = t.field(f);
            return i.str() ? trim(*i.str()) : std::string();
        };
        while (!t.eof()) {
            Lesson l;
            const rt::Item c = t.field("CHAPTER");
            l.chapter = c.num() ? int(*c.num()) : 0;
            l.chapter_title = text("CHAPTITLE");
            l.title = text("TITLE");
            l.program = text("PROGRAM");
            l.source = text("SOURCE");
            l.explain = text("EXPLAIN");
            lessons_.push_back(std::move(l));
            if (const rt::dbf::Status s = t.skip(); s != rt::dbf::Status::ok)
                return fault(std::string(rt::dbf::describe(s)), said(s));
        }
        if (lessons_.empty()) return fault("the table holds no lessons", texts::table_empty);
        return {};
    }
    static std::string said(rt::dbf::Status s) {
        switch (s) {
        case rt::dbf::Status::not_a_table:
            return texts::table_not_dbf;
        case rt::dbf::Status::bad_fields:
            return texts::table_bad_fields;
        case rt::dbf::Status::truncated:
            return texts::table_cut;
        default:
            return texts::table_unread;
        }
    }

    // --- the menus ---
    // Draws a list window of `items` with `sel` chosen; `top`, `left`,
    // `width` give where its items are.
    struct ListPlace {
        int top, left, width;
    };
    ListPlace draw_list(const std::string& title, const std::vector<std::string>& items, int sel) {
        // Wide enough for the items and for the whole title, which the
        // title bar shows between its two boxes (25 pixels in from each
        // side of the window): 3 cells more than its bytes, and 2 more for
        // a blank cell either side of it.
        std::size_t widest = std::max<std::size_t>(20, title.size() + 5);
        for (const auto& s : items)
            widest = std::max(widest, s.size() + 2);
        const int width = std::min(int(widest), cols_ - 8);
        const int c1 = (cols_ - (width + 4)) / 2, r1 = 1;
        const ListPlace p{r1 + 3, c1 + 2, width};
        hidden([&] {
            clear();
            window(r1, c1, r1 + int(items.size()) + 3, c1 + width + 3, title);
            for (std::size_t i = 0; i < items.size(); ++i)
                draw_item(p, items, int(i), int(i) == sel);
            help(texts::menu_help);
        });
        return p;
    }
    void draw_item(const ListPlace& p, const std::vector<std::string>& items, int i, bool chosen) {
        say(p.top + i, p.left, fit(" " + items[std::size_t(i)], std::size_t(p.width)),
            chosen ? white : black, chosen ? black : white);
    }

    // Runs a list: returns the chosen index, or -1 for Esc. `on_choose`
    // runs the choice and says whether the list is drawn again.
    template <class Choose>
    void list(const std::string& title, const std::vector<std::string>& items, Choose on_choose) {
        int sel = 0;
        ListPlace p = draw_list(title, items, sel);
        const int n = int(items.size());
        for (;;) {
            int row = -1, col = -1;
            const int k = get_key(row, col);
            int next = sel;
            if (k == key::esc) return;
            if (k == key::up) next = (sel + n - 1) % n;
            if (k == key::down) next = (sel + 1) % n;
            if (k == key::home || k == key::pgup) next = 0;
            if (k == key::end || k == key::pgdn) next = n - 1;
            bool choose = k == key::enter;
            if (k == key::mouse_left && row >= p.top && row < p.top + n && col >= p.left &&
                col < p.left + p.width) {
                next = row - p.top;
                choose = true;
            }
            if (next != sel) {
                hidden([&] {
                    draw_item(p, items, sel, false);
                    draw_item(p, items, next, true);
                });
                sel = next;
            }
            if (choose) {
                on_choose(sel);
                p = draw_list(title, items, sel);
            }
        }
    }

    void chapter_menu() {
        std::vector<int> chapters;
        std::vector<std::string> items;
        for (const Lesson& l : lessons_) {
            if (std::find(chapters.begin(), chapters.end(), l.chapter) != chapters.end()) continue;
            chapters.push_back(l.chapter);
            items.push_back(std::to_string(l.chapter) + ". " + l.chapter_title);
        }
        list(texts::chapters, items, [&](int i) { lesson_menu(chapters[std::size_t(i)]); });
    }

    void lesson_menu(int chapter) {
        std::vector<const Lesson*> in;
        std::vector<std::string> items;
        for (const Lesson& l : lessons_)
            if (l.chapter == chapter) {
                in.push_back(&l);
                items.push_back(std::to_string(in.size()) + ". " + l.title);
            }
        const std::string title = std::string(texts::lessons) + " - " + in.front()->chapter_title;
        list(title, items, [&](int i) { panes(*in[std::size_t(i)]); });
    }

    // --- the two panes ---
    struct Pane {
        std::string title;
        std::vector<std::string> lines;
        int r1 = 0, r2 = 0; // outer rows of its window
        int first = 0;      // the first line shown
        int height() const { return std::max(1, r2 - r1 - 3); }
    };
    // A pane shows its whole file, read as one text past the run time's
    // 64 KB strings, up to `pane_limit` bytes; a longer file ends in a line
    // that says where it was cut. A file that cannot be shown is named.
    static constexpr std::size_t pane_limit = 1 << 20;
    Pane load(const std::string& title, const std::string& file, int width) {
        Pane p;
        p.title = title + "  " + file;
        if (file.empty()) {
            p.lines = {texts::no_file_name};
            return p;
        }
        const rt::Memo m = rt::memoread(crt_, (dir_ + file).c_str(), pane_limit + 1);
        if (m.error) {
            const bool missing = m.error == dos_file_not_found || m.error == dos_path_not_found;
            p.lines = {"(" + file + (missing ? texts::file_missing : texts::file_unread) + ")"};
            return p;
        }
        const bool cut = m.text.size() > pane_limit;
        p.lines =
            rt::memo_lines(std::string_view(m.text).substr(0, pane_limit), std::size_t(width));
        if (cut)
            p.lines.push_back(std::string(texts::cut_note) + " " + std::to_string(pane_limit) +
                              texts::cut_unit);
        return p;
    }
    void draw_pane(const Pane& p, bool active) {
        window(p.r1, 0, p.r2, cols_ - 1, (active ? "* " : "  ") + p.title);
        draw_lines(p);
    }
    // Both panes again, the active one marked.
    void mark_panes(const Pane (&ps)[2], int active) {
        hidden([&] {
            draw_pane(ps[0], active == 0);
            draw_pane(ps[1], active == 1);
        });
    }
    void draw_lines(const Pane& p) {
        for (int i = 0; i < p.height(); ++i) {
            const std::size_t n = std::size_t(p.first + i);
            say(p.r1 + 3 + i, 2,
                fit(n < p.lines.size() ? std::string_view(p.lines[n]) : std::string_view(),
                    std::size_t(cols_ - 4)));
        }
    }
    void draw_panes(const Pane (&ps)[2], int active) {
        hidden([&] {
            clear();
            mark_panes(ps, active);
            help(texts::pane_help);
        });
    }

    void panes(const Lesson& l) {
        const int width = cols_ - 4;
        Pane ps[2] = {load(texts::source, l.source, width), load(texts::explain, l.explain, width)};
        const int split = (rows_ - 1) / 2;
        ps[0].r1 = 0, ps[0].r2 = split - 1;
        ps[1].r1 = split, ps[1].r2 = rows_ - 2;
        int active = 0;
        draw_panes(ps, active);
        for (;;) {
            int row = -1, col = -1;
            const int k = get_key(row, col);
            Pane& p = ps[active];
            const int last = std::max(0, int(p.lines.size()) - p.height());
            int first = p.first;
            if (k == key::esc) return;
            if (k == key::tab) {
                active = 1 - active;
                mark_panes(ps, active);
                continue;
            }
            if (k == key::mouse_left) {
                const int hit = row >= ps[1].r1 ? 1 : 0;
                if (hit != active) {
                    active = hit;
                    mark_panes(ps, active);
                }
                continue;
            }
            if (k == key::enter) {
                run_lesson(l);
                draw_panes(ps, active);
                continue;
            }
            if (k == key::up) first -= 1;
            if (k == key::down) first += 1;
            if (k == key::pgup) first -= p.height();
            if (k == key::pgdn) first += p.height();
            if (k == key::home) first = 0;
            if (k == key::end) first = last;
            first = std::clamp(first, 0, last);
            if (first != p.first) {
                p.first = first;
                hidden([&] { draw_lines(p); });
            }
        }
    }

    // The lesson's program through RUN, in text mode, then the graphics
    // screen again. A program that is not there is said so instead of
    // leaving the interpreter's word on a text screen nobody sees.
    // Returns whether it ran.
    bool run_lesson(const Lesson& l) {
        const std::string name = l.program.substr(0, l.program.find(' '));
        if (name.empty()) {
            message({texts::no_program, texts::no_program_name, texts::key_to_go_on});
            return false;
        }
        if (!program_found(name)) {
            message({texts::no_program, name + texts::program_nowhere, texts::key_to_go_on});
            return false;
        }
        stop_graphics();
        call("RUN", {l.program});
        start_graphics();
        return true;
    }
    // Where the interpreter would find the program among the places the
    // package puts it: the current directory, the table's, C:\MIRTEL (on
    // the PATH the installer sets); with the extensions it tries.
    bool program_found(const std::string& name) {
        const bool has_ext = name.find('.', name.find_last_of("\\:") + 1) != std::string::npos;
        const std::string places[] = {"", dir_, "C:\\MIRTEL\\"};
        static constexpr const char* exts[] = {".COM", ".EXE", ".BAT"};
        const bool has_dir = name.find_first_of("\\:") != std::string::npos;
        for (const std::string& place : places) {
            if (has_dir && !place.empty()) break;
            for (const char* ext : exts) {
                const std::string path = place + name + (has_ext ? "" : ext);
                pc::crt::ffblk f{};
                if (crt_.findfirst(path.c_str(), &f, 0) == 0) return true;
                if (has_ext) break;
            }
        }
        return false;
    }

    pc::crt::runtime& crt_;
    rt::MenuRuntime& rt_;
    int rows_ = 25, cols_ = 80;
    bool held_ = false;       // the left button is down since its click
    std::string table_fault_; // what is wrong with the table, in English
    std::string dir_;
    std::vector<Lesson> lessons_;
};

} // namespace

int opral::main(int, char**) {
    rt::MenuRuntime rt(*this);
    const std::shared_ptr<void> library = link_(*this, rt);
    Menu menu(*this, rt);
    return menu.run();
}

} // namespace opral
