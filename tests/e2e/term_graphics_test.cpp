// The menu shell's graphics screens in terminals: a pseudo-terminal that
// answers as kitty does (the image stream decoded and compared with the
// headless screenshot), tmux (Unicode symbols with the hint line), and
// xterm -ti vt340 under Xvfb (sixel, compared with the screenshot by
// thumbnails).
#include "pc/front/term_picture.h"
#include "tests/e2e/term_support.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using e2e::Pty;
using pc::u32;
using pc::u8;
using pc::front::Image;
using namespace std::chrono_literals;

// Answers mirtel's start-up queries as kitty 0.26 does: the graphics query
// image taken, the text area's pixels, pixel mouse reports known, the
// keyboard flags, then the device attributes.
struct KittyAnswers {
    std::string area = "\x1b[4;496;640t";
    bool done = false;
    std::string operator()(const std::string& seen) {
        if (done || seen.find("\x1b[c") == std::string::npos) return {};
        done = true;
        return "\x1b_Gi=31;OK\x1b\\" + area + "\x1b[?1016;2$y\x1b[?0u\x1b[?62;c";
    }
};

std::string base64_decode(std::string_view s) {
    std::string out;
    u32 acc = 0;
    int bits = 0;
    for (char c : s) {
        int v = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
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

// Reads until `mark` has come and the program has been quiet for a while
// after it (a loaded machine may pause between the two).
template <class F> std::string read_until(Pty& t, std::string_view mark, F&& answer) {
    std::string all;
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < end) {
        all += t.read(1500ms, 20s, answer);
        if (all.find(mark) != std::string::npos) break;
    }
    return all;
}
std::string read_until(Pty& t, std::string_view mark) {
    return read_until(t, mark, [](const std::string&) { return std::string(); });
}

// What a kitty terminal of 8x16 cells would show: the images of the stream
// placed at the cursor (moved by CUP), over `canvas`.
struct KittyScreen {
    Image canvas{800, 640};
    int cell_w = 8, cell_h = 16;
    int images = 0;
    std::map<int, int> ids; // image number -> times sent

    void feed(const std::string& s) {
        int row = 1, col = 1;
        std::string payload;
        int id = 0;
        for (std::size_t i = 0; i < s.size();) {
            if (s.compare(i, 2, "\x1b[") == 0) {
                std::size_t j = i + 2;
                while (j < s.size() && (std::isdigit(u8c(s[j])) || s[j] == ';' || s[j] == '?'))
                    ++j;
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
                if (semi != std::string::npos && keys.find("m=0") != std::string::npos)
                    place(payload, id, row, col);
                i = end + 2;
            } else {
                ++i;
            }
        }
    }
    static unsigned char u8c(char c) { return static_cast<unsigned char>(c); }
    void place(const std::string& b64, int id, int row, int col) {
        const Image img = testing_support::decode_png(base64_decode(b64));
        ASSERT_GT(img.width, 0) << "a payload that is no PNG";
        ++images;
        ++ids[id];
        const int x0 = (col - 1) * cell_w, y0 = (row - 1) * cell_h;
        for (int y = 0; y < img.height && y0 + y < canvas.height; ++y)
            for (int x = 0; x < img.width && x0 + x < canvas.width; ++x)
                canvas.at(x0 + x, y0 + y) = img.at(x, y);
    }
    // The pixels that differ from `shot` grown to `w` x `h` (each pixel the
    // one it falls on) at the top left, where the picture stands in these
    // terminals.
    int mismatches(const Image& shot, int w = 640, int h = 480) const {
        int bad = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bad += canvas.at(x, y) != shot.at(x * shot.width / w, y * shot.height / h);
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
    const std::string first = read_until(t, "a=T", KittyAnswers{});
    KittyScreen k;
    k.feed(first);
    ASSERT_GT(k.images, 0) << "no picture came";
    EXPECT_EQ(k.mismatches(e2e::headless_shot({"opral"})), 0);

    // Nothing changes: nothing is sent.
    const std::string idle = t.read(1500ms, 3s);
    EXPECT_EQ(idle.find("\x1b_G"), std::string::npos);

    // The menu cursor moves: only the bands of the two items go again.
    t.type("\x1b[B");
    const std::string moved = read_until(t, "a=T");
    const int before = k.images;
    k.feed(moved);
    EXPECT_GT(k.images, before);
    EXPECT_LT(moved.size() * 4, first.size())
        << moved.size() << " bytes for a move, " << first.size() << " for all";
    EXPECT_EQ(k.mismatches(e2e::headless_shot({"--keys", "<Down>", "opral"})), 0);

    // The mouse moves over the picture (a pixel report): the shell's
    // pointer follows it to that pixel.
    t.type("\x1b[<35;201;101M");
    k.feed(read_until(t, "a=T"));
    EXPECT_EQ(k.mismatches(e2e::headless_shot({"--keys", "<Down><mouse 200 100>", "opral"})), 0);

    // A larger window: the picture is fitted again, 800x600 in 100x40 cells.
    t.resize(100, 40, 800, 640);
    const std::string resized = read_until(t, "a=T");
    KittyScreen big;
    big.feed(resized);
    EXPECT_EQ(
        big.mismatches(e2e::headless_shot({"--keys", "<Down><mouse 200 100>", "opral"}), 800, 600),
        0);

    // Esc leaves the menu shell for the prompt: the images go.
    t.type("\x1b");
    const std::string back = read_until(t, pc::front::kitty_delete_all);
    EXPECT_NE(back.find(pc::front::kitty_delete_all), std::string::npos);
    EXPECT_EQ(back.find("a=T"), std::string::npos);
}

// A terminal that keeps its pixel size from the kernel: the answer to
// CSI 14 t fits the picture (cells of 10x20, 800x600 above the last line).
TEST(TermGraphics, KittyPictureFitsTheAnsweredPixelSize) {
    Pty t(mirtel_args({"opral"}), 80, 31, 0, 0, {"TERM=xterm-kitty"});
    ASSERT_TRUE(t.ok());
    KittyScreen k;
    k.cell_w = 10;
    k.cell_h = 20;
    k.feed(read_until(t, "a=T", KittyAnswers{"\x1b[4;620;800t"}));
    ASSERT_GT(k.images, 0) << "no picture came";
    EXPECT_EQ(k.mismatches(e2e::headless_shot({"opral"}), 800, 600), 0);
}

// The Hercules card's graphics page (switched by its own ports, the BIOS
// mode staying 7) is a picture too, its 640x400 at the monitor's 4:3.
TEST(TermGraphics, HerculesGraphicsPageFillsTheFourToThreePicture) {
    const std::string calls =
        "H_GRPMODE(); H_GRPINIT(); h_line(0,0,639,399,1); h_fill_rect(100,100,300,200,1)";
    Pty t(mirtel_args({"--adapter", "hercules", "--call", calls}), 80, 31, 640, 496,
          {"TERM=xterm-kitty"});
    ASSERT_TRUE(t.ok());
    KittyScreen k;
    k.feed(read_until(t, "a=T", KittyAnswers{}));
    ASSERT_GT(k.images, 0) << "no picture came";
    const Image shot = e2e::headless_shot({"--adapter", "hercules", "--call", calls});
    ASSERT_EQ(shot.height, 400);
    EXPECT_EQ(k.mismatches(shot, 640, 480), 0);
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
        if (std::system(
                ("tmux -S " + socket + " capture-pane -p > " + file + " 2>/dev/null").c_str()) != 0)
            return {};
        std::ifstream f(file);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

TEST(TermGraphics, WithoutPixelGraphicsTheScreenIsUnicodeSymbolsWithAHint) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tmux is not installed";
    std::string cmd;
    for (const auto& a : mirtel_args({"opral"}))
        cmd += a + " ";
    Tmux t(cmd);
    ASSERT_TRUE(t.started);
    std::string screen;
    for (int i = 0; i < 300; ++i) { // until the hint shows (a sanitized mirtel starts slowly)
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
        for (char c : lines[std::size_t(r)])
            marked += c != ' ';
    EXPECT_GT(marked, 300) << screen;
}

} // namespace

namespace {

bool have(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string output_of(const std::string& cmd) {
    std::string out;
    if (std::FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// A 64x48 grey thumbnail of `png` (a `crop` of it, imagemagick's geometry,
// when given), 8 bits a pixel.
std::string thumbnail(const std::string& png, const std::string& crop = {}) {
    return output_of("convert " + png + (crop.empty() ? "" : " -crop " + crop + " +repage") +
                     " -resize 64x48! -colorspace Gray -depth 8 gray:- 2>/dev/null");
}

double mean_difference(const std::string& a, const std::string& b) {
    if (a.size() != b.size() || a.empty()) return 255;
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(u8(a[i])) - int(u8(b[i])));
    return sum / double(a.size());
}

// An X server of our own on a display it picks.
struct Xvfb {
    pid_t pid = -1;
    std::string display;
    Xvfb() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char buf[32] = {};
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 20000) > 0 && ::read(fds[0], buf, sizeof buf - 1) > 0)
            display = ":" + std::to_string(std::atoi(buf));
        ::close(fds[0]);
    }
    ~Xvfb() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

TEST(TermGraphics, SixelInXtermMatchesTheScreenshot) {
    for (const char* tool : {"Xvfb", "xterm", "import", "convert", "xdotool"})
        if (!have(tool)) GTEST_SKIP() << tool << " is not installed (tools/deps.sh installs it)";
    Xvfb x;
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    const std::string env = "DISPLAY=" + x.display + " ";
    std::string cmd;
    for (const auto& a : mirtel_args({"opral"}))
        cmd += " " + a;
    // No border, no scroll bar: the window is the text area, 100x40 cells.
    const pid_t term = ::fork();
    if (term == 0) {
        ::setenv("DISPLAY", x.display.c_str(), 1);
        const std::string e = "exec" + cmd;
        ::execlp("xterm", "xterm", "-ti", "vt340", "-b", "0", "-bw", "0", "+sb", "-geometry",
                 "100x40+0+0", "-e", "sh", "-c", e.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    struct Reap {
        pid_t p;
        ~Reap() {
            ::kill(p, SIGTERM);
            ::waitpid(p, nullptr, 0);
        }
    } reap{term};
    const std::string geometry =
        output_of(env + "xdotool search --sync --class xterm getwindowgeometry 2>/dev/null");
    int w = 0, h = 0;
    const auto at = geometry.find("Geometry: ");
    ASSERT_NE(at, std::string::npos) << geometry;
    std::sscanf(geometry.c_str() + at + 10, "%dx%d", &w, &h);
    const auto fit =
        pc::front::fit_picture(pc::front::PictureFormat::sixel, {100, 40, w, h}, 640, 480);
    const std::string crop = std::to_string(fit.width) + "x" + std::to_string(fit.height) + "+" +
                             std::to_string(fit.col * fit.cell_w) + "+" +
                             std::to_string(fit.row * fit.cell_h);

    (void)e2e::headless_shot({"opral"});
    const std::string want = thumbnail(e2e::installed_data().path("shot.png"));
    ASSERT_EQ(want.size(), 64u * 48u);
    const std::string shot = testing_support::picture_path("xterm-opral.png");
    // The thumbnails of the same picture differ by about 1 (xterm's sixel
    // palette, the scaling); an empty terminal differs from it by 26.
    constexpr double same = 6;
    double diff = 255;
    for (int i = 0; i < 120 && diff > same; ++i) { // until the picture has come
        std::this_thread::sleep_for(500ms);
        ASSERT_EQ(std::system((env + "import -window root " + shot + " 2>/dev/null").c_str()), 0);
        diff = mean_difference(thumbnail(shot, crop), want);
    }
    EXPECT_LE(diff, same) << "the picture in xterm (" << shot << ") is not the menu shell's";

    // Esc: the menu shell ends, the prompt's text screen comes back and no
    // picture stays behind.
    ASSERT_EQ(std::system((env + "xdotool mousemove 5 5 key Escape").c_str()), 0);
    const std::string after = testing_support::picture_path("xterm-after-esc.png");
    double gone = 0;
    for (int i = 0; i < 60 && gone <= 4 * same; ++i) {
        std::this_thread::sleep_for(500ms);
        ASSERT_EQ(std::system((env + "import -window root " + after + " 2>/dev/null").c_str()), 0);
        gone = mean_difference(thumbnail(after, crop), want);
    }
    EXPECT_GT(gone, 4 * same) << "the picture stayed (" << after << ")";
}

} // namespace
