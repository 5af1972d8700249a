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
        if (!read_table()) {
            call("H_WINSAY", {texts::chapters, texts::no_table});
            stop_graphics();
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
    void help(const char* text) {
        say(rows_ - 1, 1, fit(text, std::size_t(cols_ - 2)), white, black);
    }

    // The next key; a click of the left button comes back with the cell it
    // was made on, once the button is up again.
    int get_key(int& row, int& col) {
        call("H_SETPOS", {rows_ - 1, cols_ - 2});
        rt::Item a, b;
        const rt::CallResult r =
            rt_.call("_H_GETKEY", {rt::Param::by_ref(a), rt::Param::by_ref(b)});
        const int k = r.value.num() ? int(*r.value.num()) : 0;
        if (k == key::mouse_left) {
            col = num("M_GETX") / 8;
            row = num("M_GETY") / 16;
            // The driver reports the release at a look at the keyboard.
            while (flag("M_LEFT"))
                crt_.bioskey(1);
        }
        return k;
    }

    bool read_table() {
        static constexpr const char* places[] = {"", "C:\\MIRTEL\\"};
        rt::dbf::Table t(crt_);
        for (const char* place : places) {
            if (t.use((std::string(place) + "SUBMENU.DBF").c_str()) == rt::dbf::Status::ok) {
                dir_ = place;
                break;
            }
        }
        if (!t.used()) return false;
        auto text = [&t](const char* f) {
            const rt::Item i = t.field(f);
            return i.str() ? trim(*i.str()) : std::string();
        };
        for (; !t.eof(); t.skip()) {
            Lesson l;
            const rt::Item c = t.field("CHAPTER");
            l.chapter = c.num() ? int(*c.num()) : 0;
            l.chapter_title = text("CHAPTITLE");
            l.title = text("TITLE");
            l.program = text("PROGRAM");
            l.source = text("SOURCE");
            l.explain = text("EXPLAIN");
            lessons_.push_back(std::move(l));
        }
        return !lessons_.empty();
    }

    // --- the menus ---
    // Draws a list window of `items` with `sel` chosen; `top`, `left`,
    // `width` give where its items are.
    struct ListPlace {
        int top, left, width;
    };
    ListPlace draw_list(const std::string& title, const std::vector<std::string>& items, int sel) {
        std::size_t widest = 20;
        for (const auto& s : items)
            widest = std::max(widest, s.size() + 2);
        const int width = std::min(int(widest), cols_ - 8);
        const int c1 = (cols_ - (width + 4)) / 2, r1 = 1;
        clear();
        window(r1, c1, r1 + int(items.size()) + 3, c1 + width + 3, title);
        const ListPlace p{r1 + 3, c1 + 2, width};
        for (std::size_t i = 0; i < items.size(); ++i)
            draw_item(p, items, int(i), int(i) == sel);
        help(texts::menu_help);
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
                draw_item(p, items, sel, false);
                draw_item(p, items, next, true);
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
    Pane load(const std::string& title, const std::string& file, int width) {
        Pane p;
        p.title = title + "  " + file;
        const rt::Memo m = rt::memoread(crt_, (dir_ + file).c_str());
        p.lines = m.error ? std::vector<std::string>{texts::no_file}
                          : rt::memo_lines(m.text, std::size_t(width));
        return p;
    }
    void draw_pane(const Pane& p, bool active) {
        window(p.r1, 0, p.r2, cols_ - 1, (active ? "* " : "  ") + p.title);
        draw_lines(p);
    }
    void draw_lines(const Pane& p) {
        for (int i = 0; i < p.height(); ++i) {
            const std::size_t n = std::size_t(p.first + i);
            say(p.r1 + 3 + i, 2,
                fit(n < p.lines.size() ? std::string_view(p.lines[n]) : std::string_view(),
                    std::size_t(cols_ - 4)));
        }
    }
    void draw_panes(Pane (&ps)[2], int active) {
        clear();
        draw_pane(ps[0], active == 0);
        draw_pane(ps[1], active == 1);
        help(texts::pane_help);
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
                draw_pane(ps[0], active == 0);
                draw_pane(ps[1], active == 1);
                continue;
            }
            if (k == key::mouse_left) {
                const int hit = row >= ps[1].r1 ? 1 : 0;
                if (hit != active) {
                    active = hit;
                    draw_pane(ps[0], active == 0);
                    draw_pane(ps[1], active == 1);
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
                draw_lines(p);
            }
        }
    }

    // The lesson's program through RUN, in text mode, then the graphics
    // screen again.
    void run_lesson(const Lesson& l) {
        stop_graphics();
        call("RUN", {l.program});
        start_graphics();
    }

    pc::crt::runtime& crt_;
    rt::MenuRuntime& rt_;
    int rows_ = 25, cols_ = 80;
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
