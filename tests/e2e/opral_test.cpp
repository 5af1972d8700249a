// The menu shell on an installed C:, driven by key scripts. A probe build of
// the shell (the same program linked with the library through a few
// recording wrappers) keeps what the library was asked to write on the
// screen at every wait for a key, so the Hangul texts are read back cell by
// cell; the file manager's F2 reaches the real OPRAL.EXE.
#include "host/lesson_files.h"
#include "host/package.h"
#include "host/programs.h"
#include "libs/hangul/calls.h"
#include "libs/hangul/dialog.h"
#include "libs/hangul/frame.h"
#include "libs/hangul/hlib.h"
#include "libs/hangul/key.h"
#include "libs/hangul/mouse.h"
#include "libs/hangul/text_calls.h"
#include "libs/hangul/video.h"
#include "libs/menu_runtime/console.h"
#include "libs/menu_runtime/memo.h"
#include "pc/crt/program_file.h"
#include "pc/front/png.h"
#include "pc/front/screen.h"
#include "pc/front/screen_text.h"
#include "programs/opral/opral.h"
#include "tests/e2e/harness.h"
#include "tests/support/host_tree.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace {

using testing_support::Tree;

struct Screen {
    std::map<int, std::string> rows; // what was said, by cell
    std::string chosen;              // the item drawn as chosen (white on black)
    std::string active;              // the title of the last window opened with a mark
};

struct Said {
    std::string title;
    std::vector<std::string> lines;
    bool answered = false; // a key ended its wait
    int x1 = 0, x2 = 0;    // where the window stood
};

struct Window {
    std::string title;
    int x1, x2;
};

struct Probe {
    Screen now;
    bool waiting = false;
    std::vector<Said> said;                   // the message windows, in order
    std::vector<Window> windows;              // every window opened, in order
    std::string message_shot;                 // a picture of each message as it is answered
    std::vector<Screen> at_key; // the screen at each wait for a key
    std::map<std::size_t, std::string> shots; // key index -> PNG file
    int runs = 0, run_mode = -1;
    std::string lesson_screen; // the text screen as the lesson left it
    int last_row = 29;
    pc::Machine* machine = nullptr; // the PC the probe build runs on
};
Probe* probe = nullptr;

std::string param_text(hangul::hlib& h, int n) {
    std::string s;
    const auto p = h.rt.rt_param_str(n);
    for (pc::u16 i = 0, len = h.rt.rt_param_strlen(n); i < len; ++i) s += char(p[i]);
    return s;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

std::shared_ptr<void> link_probe(pc::crt::runtime& dos, rt::MenuRuntime& rt) {
    auto lib = std::make_shared<hangul::hlib>(dos, rt);
    hangul::h_define_calls(*lib);
    hangul::hlib* h = lib.get();
    rt.define("_H_SAY", [h] {
        const std::string s = param_text(*h, 3);
        const int row = h->rt.rt_param_num(1), col = h->rt.rt_param_num(2);
        std::string& line = probe->now.rows[row];
        if (line.size() < std::size_t(col) + s.size()) line.resize(std::size_t(col) + s.size(), ' ');
        line.replace(std::size_t(col), s.size(), s);
        if (h->rt.rt_param_count() >= 5 && h->rt.rt_param_num(5) == 0 && row < probe->last_row)
            probe->now.chosen = trimmed(s);
        hangul::_H_SAY(*h);
    });
    rt.define("H_SCROLL", [h] {
        if (h->rt.rt_param_num(5) == 0 && h->rt.rt_param_num(1) == 0) probe->now = {};
        hangul::H_SCROLL(*h);
    });
    rt.define("H_WINDOW", [h] {
        const std::string title = param_text(*h, 5);
        if (title.starts_with("* ")) probe->now.active = title.substr(2);
        probe->windows.push_back({title, h->rt.rt_param_num(1), h->rt.rt_param_num(3)});
        hangul::H_WINDOW(*h);
    });
    rt.define("H_Y2", [h] {
        hangul::H_Y2(*h);
        probe->last_row = (hangul::h_scr_y2(*h) + 1) / 16 - 1;
    });
    // A wait for a key begins with the first look at the keyboard after a
    // key or a click was taken.
    rt.define("INKEY", [h] {
        if (!probe->waiting) {
            if (auto s = probe->shots.find(probe->at_key.size()); s != probe->shots.end()) {
                EXPECT_EQ(pc::front::write_png(pc::front::render_screen(*probe->machine),
                                               testing_support::picture_path(s->second)),
                          "");
            }
            probe->at_key.push_back(probe->now);
            probe->waiting = true;
        }
        const int k = rt::inkey(h->rt, false);
        if (k) probe->waiting = false;
        h->rt.rt_ret_num(pc::i16(k));
    });
    rt.define("M_GETX", [h] {
        probe->waiting = false;
        hangul::M_GETX(*h);
    });
    rt.define("H_WINSAY", [h] {
        Said m{param_text(*h, 1), {}};
        for (int i = 1; i <= h->rt.rt_array_len(2); ++i) {
            std::string line;
            const auto p = h->rt.rt_param_str(2, i);
            for (pc::u16 k = 0, len = h->rt.rt_param_strlen(2, i); k < len; ++k)
                line += char(p[k]);
            m.lines.push_back(line);
        }
        probe->said.push_back(m);
        hangul::H_WINSAY(*h);
        probe->said.back().x1 = hangul::h_win_x1(*h);
        probe->said.back().x2 = hangul::h_win_x2(*h);
        probe->said.back().answered = true;
        if (probe->message_shot.size()) {
            EXPECT_EQ(pc::front::write_png(pc::front::render_screen(*probe->machine),
                                           testing_support::picture_path(probe->message_shot)),
                      "");
        }
    });
    rt.pre_run = [h] {
        ++probe->runs;
        probe->run_mode = h->st.screen_mode;
    };
    rt.post_run = [] { probe->lesson_screen = pc::front::screen_text(probe->machine->video()); };
    return lib;
}

std::unique_ptr<pc::crt::runtime> make_probe(pc::Machine& m) {
    probe->machine = &m;
    return std::make_unique<opral::opral>(m, link_probe);
}

std::string johab(std::string_view utf8) {
    const host::Text t = host::to_johab(utf8);
    EXPECT_EQ(t.error, "");
    return t.bytes;
}

bool shows(const Screen& s, const std::string& text) {
    for (const auto& [row, line] : s.rows)
        if (line.find(text) != std::string::npos) return true;
    return false;
}
std::string row_text(const Screen& s, int row) {
    auto i = s.rows.find(row);
    return i == s.rows.end() ? "" : trimmed(i->second);
}

const std::string first_bat = "@ECHO OFF\r\nPATH C:\\\r\n";

struct Opral : ::testing::Test {
    Tree a, c;
    Probe p;
    Opral() {
        probe = &p;
        EXPECT_EQ(host::write_package_disk(a.root(), std::filesystem::path(MIRTEL_SOURCE_DIR) / "package",
                                           host::builtin_programs()),
                  "");
        c.file("autoexec.bat", first_bat);
    }
    ~Opral() override { probe = nullptr; }
    e2e::Run boot(const std::string& first, const std::string& keys,
                  pc::Adapter adapter = pc::Adapter::vga) {
        e2e::Boot b;
        b.drives.mounts.push_back({'A', a.root(), "\\"});
        b.drives.mounts.push_back({'C', c.root(), "\\"});
        b.drives.current = 'C';
        b.first = first;
        b.keys = keys;
        b.adapter = adapter;
        b.extra.push_back({"opralp", "the menu shell, recorded", make_probe});
        return e2e::boot(b);
    }
    // The package installed, the file manager left; the probe shell beside it.
    void install() {
        boot("a:\\setup", "<Esc><Esc>");
        ASSERT_TRUE(c.exists("mirtel/opral.exe"));
        c.file("opralp.exe", pc::image::make("opralp", ""));
    }
    static std::string screen(e2e::Run& r) {
        std::string s;
        for (const auto& l : r.lines()) s += l + "\n";
        return s;
    }
};

// Menus, panes, RUN and the way out, with the screens to look at.
TEST_F(Opral, ChoosesALessonShowsItsPanesRunsItAndComesBack) {
    install();
    for (const auto& [adapter, name] : {std::pair{pc::Adapter::vga, "vga"}, {pc::Adapter::hercules, "herc"}}) {
        SCOPED_TRACE(name);
        p = Probe{};
        const std::string n(name);
        p.shots = {{0, "opral_menu_" + n + ".png"},
                   {6, "opral_source_" + n + ".png"},
                   {8, "opral_explain_" + n + ".png"}};
        auto r = boot("opralp",
                      "<Down><Enter><Esc><Up><Enter><Enter>" // chapter 1, back, chapter 0, lesson 1
                      "<PgDn><Tab><Down>"                    // a page of source, to the explanation
                      "<Enter>ab<Esc>"                       // the lesson runs and ends on Esc
                      "<Esc><Esc><Esc>",                     // panes, lessons, chapters
                      adapter);
        ASSERT_EQ(p.at_key.size(), 13u) << screen(r);
        const auto& k = p.at_key;

        // The chapter menu: every chapter's title, the first chosen.
        for (const char* t : {"0. 비디오 메모리", "1. 디렉토리 경로", "6. 디렉토리 뷰어"})
            EXPECT_TRUE(shows(k[0], johab(t))) << t;
        EXPECT_EQ(k[0].chosen, johab("0. 비디오 메모리"));
        EXPECT_EQ(k[1].chosen, johab("1. 디렉토리 경로"));
        // Its lessons, and no other chapter's.
        EXPECT_TRUE(shows(k[2], johab("1. 현재 경로와 디렉토리 바꾸기")));
        EXPECT_TRUE(shows(k[2], johab("2. 상위 디렉토리로 갔다 오기")));
        EXPECT_FALSE(shows(k[2], johab("비디오 메모리에 글자 하나")));
        // Esc comes back to the same chapter.
        EXPECT_EQ(k[3].chosen, johab("1. 디렉토리 경로"));
        EXPECT_EQ(k[5].chosen, johab("1. 비디오 메모리에 글자 하나"));

        // The panes: the program text above, the explanation below, each
        // from its first line; the source pane active.
        const int cols = 80, rows = p.last_row + 1; // 640 pixels wide on both
        const auto src = rt::memo_lines(c.read("mirtel/q001.ccc"), std::size_t(cols - 4));
        const auto txt = rt::memo_lines(c.read("mirtel/q001.ttt"), std::size_t(cols - 4));
        const int split = (rows - 1) / 2, height = split - 4;
        ASSERT_GT(int(src.size()), height);
        EXPECT_EQ(row_text(k[6], 3), trimmed(src[0]));
        EXPECT_EQ(row_text(k[6], split + 3), trimmed(txt[0]));
        EXPECT_TRUE(k[6].active.starts_with(johab("프로그램"))) << k[6].active;
        // PgDn: a page on in the source; the explanation stays.
        EXPECT_EQ(row_text(k[7], 3), trimmed(src[std::size_t(height)]));
        EXPECT_EQ(row_text(k[7], split + 3), trimmed(txt[0]));
        // Tab: the explanation is active; Down scrolls it by a line.
        EXPECT_TRUE(k[8].active.starts_with(johab("설명"))) << k[8].active;
        EXPECT_EQ(row_text(k[9], split + 3), trimmed(txt[1]));
        EXPECT_EQ(row_text(k[9], 3), trimmed(src[std::size_t(height)]));

        // Enter ran the lesson in text mode through RUN and the interpreter.
        EXPECT_EQ(p.runs, 1);
        EXPECT_EQ(p.run_mode, 0);
        // The lesson writes the colour text page, which the Hercules
        // machine's colour card shows as the VGA does.
        EXPECT_EQ(p.lesson_screen.substr(0, 1), "A");
        // Back in graphics, the panes as they were.
        EXPECT_EQ(row_text(k[10], split + 3), trimmed(txt[1]));
        EXPECT_EQ(row_text(k[10], 3), trimmed(src[std::size_t(height)]));
        EXPECT_TRUE(k[10].active.starts_with(johab("설명")));
        EXPECT_EQ(k[11].chosen, johab("1. 비디오 메모리에 글자 하나"));
        EXPECT_EQ(k[12].chosen, johab("0. 비디오 메모리"));

        // Esc out: the text screen and the prompt again.
        EXPECT_NE(screen(r).find("C:\\>"), std::string::npos) << screen(r);
    }
}

// A click on an item chooses it, in the chapter menu and in the lessons'.
TEST_F(Opral, AClickChoosesAnItem) {
    install();
    for (const auto& [adapter, x] : {std::pair{pc::Adapter::vga, 320}, {pc::Adapter::hercules, 320}}) {
        p = Probe{};
        // Items start on row 4: the third chapter, then its second lesson.
        const std::string click = "<mouse " + std::to_string(x) + " 104><click left>";
        const std::string second = "<mouse " + std::to_string(x) + " 88><click left>";
        boot("opralp", click + second + "<Esc><Esc><Esc>", adapter);
        ASSERT_GE(p.at_key.size(), 3u);
        EXPECT_TRUE(shows(p.at_key[1], johab("1. 찾기 레코드의 값 그대로")));
        const int cols = 80;
        const auto src = rt::memo_lines(c.read("mirtel/q022.ccc"), std::size_t(cols - 4));
        EXPECT_EQ(row_text(p.at_key[2], 3), trimmed(src.at(0)));
    }
}

// A screen or a line the shell draws while the mouse pointer is over it (a
// click's screen always is) leaves nothing of the old one under the pointer:
// once the pointer moves away, the screen is the one the same steps draw
// with the pointer parked all along in the top-left corner, where only
// window frames are drawn.
TEST_F(Opral, NothingOldStaysUnderThePointer) {
    install();
    const std::string menu_click = "<mouse 320 104><click left>",
                      lesson_click = "<mouse 320 88><click left>";
    const struct {
        const char* what;
        std::string pointer_over, parked; // the same screens, reached two ways
    } cases[] = {
        {"a click opens a chapter", menu_click, "<Down><Down><Enter>"},
        {"a click opens a lesson", menu_click + lesson_click, "<Down><Down><Enter><Down><Enter>"},
        {"a click makes the explanation active",
         menu_click + lesson_click + "<mouse 320 300><click left>",
         "<Down><Down><Enter><Down><Enter><Tab>"},
        {"Down moves the menu's cursor", "<mouse 320 72><Down>", "<Down>"},
        {"PgDn scrolls a pane", "<Enter><Enter><mouse 320 80><PgDn>", "<Enter><Enter><PgDn>"},
    };
    for (const auto& [adapter, name] :
         {std::pair{pc::Adapter::vga, "vga"}, {pc::Adapter::hercules, "herc"}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.what);
            const std::string away = "<mouse 600 200>";
            auto over = boot("c:\\mirtel\\opral", c.pointer_over + away, adapter);
            auto parked = boot("c:\\mirtel\\opral", "<mouse 0 0>" + c.parked + away, adapter);
            const pc::front::Image a = pc::front::render_screen(*over.machine);
            const pc::front::Image b = pc::front::render_screen(*parked.machine);
            ASSERT_EQ(a.width, b.width);
            ASSERT_EQ(a.height, b.height);
            int n = 0, x1 = a.width, y1 = a.height, x2 = -1, y2 = -1;
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x)
                    if (a.at(x, y) != b.at(x, y)) {
                        ++n;
                        x1 = std::min(x1, x), x2 = std::max(x2, x);
                        y1 = std::min(y1, y), y2 = std::max(y2, y);
                    }
            EXPECT_EQ(n, 0) << "pixels differ in (" << x1 << "," << y1 << ")-(" << x2 << "," << y2
                            << ")";
            if (n) {
                EXPECT_EQ(pc::front::write_png(a, testing_support::picture_path(
                                                      "opral_under_pointer_" + std::string(name) +
                                                      "_" + std::to_string(&c - cases) + ".png")),
                          "");
            }
        }
    }
}

// As a user would: after the install, F2 in the file manager opens the menu
// in graphics (on the Hercules machine its Hercules page) and Esc comes back
// to the file manager.
TEST_F(Opral, F2InTheFileManagerOpensTheMenuAndEscComesBack) {
    for (const auto& [adapter, height] : {std::pair{pc::Adapter::vga, 480}, {pc::Adapter::hercules, 400}}) {
        SCOPED_TRACE(height);
        auto menu = boot("a:\\setup", "<Esc><F2>", adapter);
        const pc::front::Image img = pc::front::render_screen(*menu.machine);
        EXPECT_EQ(img.width, 640);
        EXPECT_EQ(img.height, height);
        std::set<pc::u32> colours(img.rgb.begin(), img.rgb.end());
        EXPECT_GE(colours.size(), 2u); // drawn, not a blank page
        if (adapter == pc::Adapter::hercules) {
            EXPECT_TRUE(menu.machine->hercules()->graphics());
        }
        auto r = boot("a:\\setup", "<Esc><F2><Esc><Enter>", adapter);
        const std::string s = screen(r);
        EXPECT_EQ(s.find("not part of this build"), std::string::npos) << s;
        EXPECT_NE(s.find("PATH C:\\MIRTEL"), std::string::npos) << s;
    }
}

} // namespace

namespace {

// Every list window is wide enough for its whole title between the title
// boxes (25 pixels in from each side, 8 pixels a byte), with a blank cell
// to spare either side.
TEST_F(Opral, ListWindowsShowTheirWholeTitles) {
    install();
    std::string keys;
    for (int i = 0; i < 7; ++i)
        keys += "<Enter><Esc><Down>";
    p.shots = {{13, "opral_lessons_4.png"}}; // chapter 4's, the longest title
    boot("opralp", keys + "<Esc>");
    std::vector<std::string> want{johab("장 고르기")};
    for (const auto& l : host::lessons)
        if (l.number == 1) want.push_back(johab("과 고르기 - " + std::string(l.chapter_title)));
    std::vector<std::string> titles;
    for (const Window& w : p.windows) {
        if (!titles.empty() && titles.back() == w.title) continue; // drawn again after Esc
        titles.push_back(w.title);
        EXPECT_GE((w.x2 - w.x1 + 1 - 50) / 8, int(w.title.size()) + 2) << w.title;
    }
    std::vector<std::string> lists;
    for (const auto& t : titles)
        if (std::find(lists.begin(), lists.end(), t) == lists.end()) lists.push_back(t);
    EXPECT_EQ(lists, want);
}

// RUN of a program that is not there, and a lesson file that is not there:
// each is named, the program in a message window until a key, the file in
// its pane; nothing is run and the panes come back.
TEST_F(Opral, AMissingProgramOrLessonFileIsNamed) {
    install();
    std::filesystem::remove(c.path("mirtel/q001.exe"));
    std::filesystem::remove(c.path("mirtel/q001.ccc"));
    p.message_shot = "opral_no_program.png";
    boot("opralp", "<Enter><Enter><Enter><Space><Esc><Esc><Esc>");
    ASSERT_EQ(p.said.size(), 1u);
    EXPECT_EQ(p.said[0].title, johab("오류"));
    EXPECT_EQ(p.said[0].lines,
              (std::vector<std::string>{johab("실행할 프로그램을 찾을 수 없습니다"),
                                        johab("Q001: 현재 디렉토리에도 C:\\MIRTEL에도 없습니다"),
                                        johab("아무 키나 누르십시오")}));
    EXPECT_TRUE(p.said[0].answered);
    EXPECT_EQ(p.runs, 0);
    ASSERT_GE(p.at_key.size(), 4u);
    EXPECT_EQ(row_text(p.at_key[2], 3), johab("(Q001.CCC: 파일이 없습니다)"));
    // After the message, the panes as they were.
    EXPECT_EQ(row_text(p.at_key[3], 3), row_text(p.at_key[2], 3));
    EXPECT_TRUE(p.at_key[3].active.starts_with(johab("프로그램")));
}

// An explanation past the run time's 64 KB string is shown whole; one past
// the pane's megabyte ends in a line that says where it was cut.
TEST_F(Opral, LongExplanationsShowWholeOrSayWhereTheyAreCut) {
    install();
    auto text_of = [](std::size_t bytes) {
        std::string t;
        for (int n = 1; t.size() < bytes; ++n) {
            char line[64];
            std::snprintf(line, sizeof line, "line %06d of a long explanation ...........\r\n", n);
            t += line;
        }
        return t;
    };
    const struct {
        std::size_t bytes;
        bool cut;
    } cases[] = {{144 * 1024, false}, {1100 * 1024, true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.bytes);
        const std::string t = text_of(row.bytes);
        c.file("mirtel/q001.ttt", t);
        p = Probe{};
        boot("opralp", "<Enter><Enter><Tab><End><Esc><Esc><Esc>");
        ASSERT_GE(p.at_key.size(), 5u);
        const auto lines = rt::memo_lines(t.substr(0, std::size_t(1) << 20), 76);
        const int rows = p.last_row + 1, bottom = rows - 2 - 1; // the pane's last text row
        const std::string last = row_text(p.at_key[4], bottom);
        if (row.cut) {
            EXPECT_EQ(last, johab("(파일이 너무 길어 여기서 끊었습니다: 처음 1048576바이트)"));
            EXPECT_EQ(row_text(p.at_key[4], bottom - 1), trimmed(lines.back()));
        } else {
            EXPECT_EQ(last, trimmed(lines.back()));
            char end[16];
            std::snprintf(end, sizeof end, "line %06zu", lines.size());
            EXPECT_TRUE(last.starts_with(end)) << last; // the file's very last line
        }
    }
}

// A missing or damaged lesson table: a message window says which file and
// what is wrong with it until a key, then the text screen says it once more
// and the shell ends with exit code 1.
TEST_F(Opral, AMissingOrDamagedTableIsSaidAndWaitsForAKey) {
    install();
    const std::string good = c.read("mirtel/submenu.dbf");
    auto with = [&](std::size_t at, std::string bytes) {
        std::string t = good;
        t.replace(at, bytes.size(), bytes);
        return t;
    };
    const std::string le32_0("\0\0\0\0", 4), le16_0("\0\0", 2);
    auto le16 = [&](std::size_t at) {
        return std::size_t(pc::u8(good[at]) | pc::u8(good[at + 1]) << 8);
    };
    const std::size_t head = le16(8), record = le16(10);
    ASSERT_EQ(good.size(), head + 17 * record + 1);
    const std::string at_mirtel = "C:\\MIRTEL\\SUBMENU.DBF";
    rt::dbf::Built no_program;
    {
        auto fields = host::table_fields();
        std::erase_if(fields, [](const rt::dbf::Field& f) { return f.name == "PROGRAM"; });
        no_program =
            rt::dbf::build(fields, {{{"0", "1", "a", "b", "Q001.CCC", "Q001.TTT"}}}, 1997, 1, 1);
        ASSERT_EQ(no_program.error, "");
    }
    const struct {
        const char* what;
        std::optional<std::string> table; // nullopt: no table at all
        std::string where, said, english;
    } cases[] = {
        {"deleted", std::nullopt, "", "현재 디렉토리에도 C:\\MIRTEL에도 없습니다",
         "SUBMENU.DBF: the table cannot be opened"},
        {"empty", "", at_mirtel, "dBASE 표가 아닙니다", "the file is not a dBASE table"},
        {"random bytes", std::string(300, '\x5A'), at_mirtel, "dBASE 표가 아닙니다",
         "the file is not a dBASE table"},
        {"a cut header", good.substr(0, 40), at_mirtel, "파일이 잘렸습니다 (헤더가 말하는 것보다 짧습니다)",
         "the table is cut short"},
        {"no records", with(4, le32_0), at_mirtel, "과목이 하나도 없습니다",
         "the table holds no lessons"},
        {"header length FFFFh", with(8, "\xFF\xFF"), at_mirtel,
         "파일이 잘렸습니다 (헤더가 말하는 것보다 짧습니다)", "the table is cut short"},
        {"record length 0", with(10, le16_0), at_mirtel, "dBASE 표가 아닙니다",
         "the file is not a dBASE table"},
        {"5 of 17 records", good.substr(0, head + 5 * record), at_mirtel,
         "파일이 잘렸습니다 (헤더가 말하는 것보다 짧습니다)", "the table is cut short"},
        {"no PROGRAM field", no_program.bytes, at_mirtel, "필드가 없습니다: PROGRAM",
         "the table has no field PROGRAM"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove(c.path("mirtel/submenu.dbf"));
        if (row.table) c.file("mirtel/submenu.dbf", *row.table);
        p = Probe{};
        if (std::string(row.what) == "5 of 17 records") p.message_shot = "opral_table_cut.png";
        auto r = boot("opralp", "<Enter>if errorlevel 1 echo FAILED<Enter>");
        ASSERT_EQ(p.said.size(), 1u) << screen(r);
        const Said& m = p.said[0];
        EXPECT_EQ(m.title, johab("오류"));
        std::vector<std::string> lines{johab("과목표 SUBMENU.DBF를 열 수 없습니다")};
        if (!row.where.empty()) lines.push_back(row.where);
        lines.push_back(johab(row.said));
        lines.push_back(johab("아무 키나 누르면 끝납니다"));
        EXPECT_EQ(m.lines, lines);
        // Sized to its lines, 8 pixels a byte and the frame's 33.
        std::size_t longest = 0;
        for (const auto& l : lines)
            longest = std::max(longest, l.size());
        EXPECT_EQ(m.x2 - m.x1, int(longest) * 8 + 32);
        EXPECT_TRUE(m.answered);
        EXPECT_TRUE(p.at_key.empty()); // no menu
        const std::string text = screen(r);
        const std::string english =
            row.where.empty() ? row.english : row.where + ": " + row.english;
        EXPECT_NE(text.find("OPRAL: " + english + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nFAILED\n"), std::string::npos) << text;
    }
    // Without a key the message stays and the shell waits.
    p = Probe{};
    auto r = boot("opralp", "");
    ASSERT_EQ(p.said.size(), 1u);
    EXPECT_FALSE(p.said[0].answered);
    EXPECT_NE(r.machine->video().mode(), 0x03); // still in graphics
    EXPECT_EQ(screen(r).find("OPRAL:"), std::string::npos);
}

} // namespace
