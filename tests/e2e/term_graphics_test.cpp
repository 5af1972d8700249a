// The menu shell's graphics screens in terminals: a pseudo-terminal that
// answers as kitty does (the image stream decoded and compared with the
// headless screenshot), tmux (Unicode symbols with the hint line), and
// xterm -ti vt340 under Xvfb (sixel, compared with the screenshot by
// thumbnails).
#include "pc/front/term_picture.h"
#include "tests/e2e/term_support.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

namespace {

using e2e::Pty;
using pc::u32;
using pc::front::Image;
using namespace std::chrono_literals;

// Answers mirtel's start-up queries as kitty 0.26 does: the graphics query
// image taken, the text area's pixels, pixel mouse reports known, the
// keyboard flags, then the device attributes.
struct KittyAnswers {
    bool done = false;
    std::string operator()(const std::string& seen) {
        if (done || seen.find("\x1b[c") == std::string::npos) return {};
        done = true;
        return "\x1b_Gi=31;OK\x1b\\\x1b[4;496;640t\x1b[?1016;2$y\x1b[?0u\x1b[?62;c";
    }
};

std::string base64_decode(std::string_view s) {
    std::string out;
    u32 acc = 0;
    int bits = 0;
    for (char c : s) {
        int v = c >= 'A' && c <= 'Z' ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+' ? 62
                : c == '/' ? 63
                           : -1;
        if (v < 0) continue;
        acc = acc << 6 | u32(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((acc >> bits) & 0xFF);
        }
    }
    return out;
}

// What a kitty terminal of 8x16 cells would show: the images of the stream
// placed at the cursor (moved by CUP), over `canvas`.
struct KittyScreen {
    Image canvas{640, 496};
    int images = 0;
    std::map<int, int> ids; // image number -> times sent

    void feed(const std::string& s) {
        int row = 1, col = 1;
        std::string payload;
        int id = 0;
        for (std::size_t i = 0; i < s.size();) {
            if (s.compare(i, 2, "\x1b[") == 0) {
                std::size_t j = i + 2;
                while (j < s.size() && (std::isdigit(u8c(s[j])) || s[j] == ';' || s[j] == '?')) ++j;
                if (j < s.size() && s[j] == 'H') {
                    const std::string p = s.substr(i + 2, j - i - 2);
                    const auto semi = p.find(';');
                    row = semi == std::string::npos ? 1 : std::atoi(p.substr(0, semi).c_str());
                    col = semi == std::string::npos ? 1 : std::atoi(p.substr(semi + 1).c_str());
                }
                i = j + 1;
            } else if (s.compare(i, 3, "\x1b_G") == 0) {
                const std::size_t end = s.find("\x1b\\", i);
                ASSERT_NE(end, std::string::npos) << "an unfinished graphics command";
                const std::string body = s.substr(i + 3, end - i - 3);
                const auto semi = body.find(';');
                const std::string keys = body.substr(0, semi);
                if (keys.find("a=T") != std::string::npos) {
                    payload.clear();
                    const auto at = keys.find("i=");
                    id = at == std::string::npos ? 0 : std::atoi(keys.c_str() + at + 2);
                    EXPECT_NE(keys.find("f=100"), std::string::npos) << "PNG images";
                }
                if (semi != std::string::npos) payload += body.substr(semi + 1);
                if (semi != std::string::npos && keys.find("m=0") != std::string::npos) place(payload, id, row, col);
                i = end + 2;
            } else {
                ++i;
            }
        }
    }
    static unsigned char u8c(char c) { return static_cast<unsigned char>(c); }
    void place(const std::string& b64, int id, int row, int col) {
        const Image img = e2e::decode_png(base64_decode(b64));
        ASSERT_GT(img.width, 0) << "a payload that is no PNG";
        ++images;
        ++ids[id];
        const int x0 = (col - 1) * 8, y0 = (row - 1) * 16;
        for (int y = 0; y < img.height && y0 + y < canvas.height; ++y)
            for (int x = 0; x < img.width && x0 + x < canvas.width; ++x) canvas.at(x0 + x, y0 + y) = img.at(x, y);
    }
    // The picture's place: 80x31 cells of 8x16 fit 640x480 at the top left.
    int mismatches(const Image& shot) const {
        int bad = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) bad += canvas.at(x, y) != shot.at(x, y);
        return bad;
    }
};

std::vector<std::string> mirtel_args(std::vector<std::string> more) {
    std::vector<std::string> a{e2e::mirtel_binary(), "--data", e2e::installed_data().root()};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

TEST(TermGraphics, KittyImagesAreTheScreenAndOnlyChangedBandsFollow) {
    Pty t(mirtel_args({"opral"}), 80, 31, 640, 496, {"TERM=xterm-kitty"});
    ASSERT_TRUE(t.ok());
    const std::string first = t.read(3s, 60s, KittyAnswers{});
    KittyScreen k;
    k.feed(first);
    ASSERT_GT(k.images, 0) << "no picture came";
    EXPECT_EQ(k.mismatches(e2e::headless_shot({"opral"})), 0);

    // Nothing changes: nothing is sent.
    const std::string idle = t.read(1500ms, 3s);
    EXPECT_EQ(idle.find("\x1b_G"), std::string::npos);

    // The menu cursor moves: only the bands of the two items go again.
    t.type("\x1b[B");
    const std::string moved = t.read(2s, 20s);
    const int before = k.images;
    k.feed(moved);
    EXPECT_GT(k.images, before);
    EXPECT_LT(moved.size() * 4, first.size()) << moved.size() << " bytes for a move, " << first.size() << " for all";
    EXPECT_EQ(k.mismatches(e2e::headless_shot({"--keys", "<Down>", "opral"})), 0);

    // Esc leaves the menu shell for the prompt: the images go.
    t.type("\x1b");
    const std::string back = t.read(2s, 20s);
    EXPECT_NE(back.find(pc::front::kitty_delete_all), std::string::npos);
    EXPECT_EQ(back.find("a=T"), std::string::npos);
}

// A tmux server of our own (its own socket) running `command` in 100x40.
struct Tmux {
    std::string socket = testing_support::picture_path("tmux-socket");
    bool started = false;
    explicit Tmux(const std::string& command) {
        started = tmux("new-session -d -x 100 -y 40 '" + command + "'") == 0;
    }
    ~Tmux() { tmux("kill-server"); }
    int tmux(const std::string& args) const {
        return std::system(("tmux -S " + socket + " " + args + " >/dev/null 2>&1").c_str());
    }
    std::string capture() const {
        const std::string file = socket + ".txt";
        if (std::system(("tmux -S " + socket + " capture-pane -p > " + file + " 2>/dev/null").c_str()) != 0) return {};
        std::ifstream f(file);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

TEST(TermGraphics, WithoutPixelGraphicsTheScreenIsUnicodeSymbolsWithAHint) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    std::string cmd;
    for (const auto& a : mirtel_args({"opral"})) cmd += a + " ";
    Tmux t(cmd);
    ASSERT_TRUE(t.started);
    std::string screen;
    for (int i = 0; i < 100; ++i) { // until the hint shows (a sanitized mirtel starts slowly)
        std::this_thread::sleep_for(200ms);
        screen = t.capture();
        if (screen.find("--display window") != std::string::npos) break;
    }
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < screen.size();) {
        const std::size_t nl = std::min(screen.find('\n', at), screen.size());
        lines.push_back(screen.substr(at, nl - at));
        at = nl + 1;
    }
    ASSERT_GE(lines.size(), 40u) << screen;
    EXPECT_NE(lines[39].find(pc::front::picture_hint), std::string::npos) << screen;
    // The menu box is drawn in block symbols: many cells of the picture are
    // not blank.
    int marked = 0;
    for (int r = 0; r < 39; ++r)
        for (char c : lines[std::size_t(r)]) marked += c != ' ';
    EXPECT_GT(marked, 300) << screen;
}

} // namespace
