// The terminal's graphics-mode pictures against libchafa's own encoding of
// the whole frame. The frames are the menu shell's chapter menu before and
// after one Down (its screenshots, taken by mirtel in this process), shown
// in a terminal of 120x40 cells of 10x20 pixels (a 1040x780 picture):
//
//   full <format>          the picture drawn on a terminal that shows
//                          nothing yet, against chafa encoding the frame at
//                          the same size (chafa scaling it; for kitty its raw
//                          RGBA images): time, goal <= 1.5
//   cursor move <format>   the bytes sent for the Down against the bytes of
//                          the full picture: goal <= 0.25
#include "bench/paired.h"
#include "pc/front/term_picture.h"
#include "tests/support/host_tree.h"
#include "tests/support/png_reader.h"

#include <chafa.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

using pc::front::Image;
using pc::front::PictureFormat;
using pc::front::TermPicture;

constexpr double time_goal = 1.5, bytes_goal = 0.25;
const pc::front::TermSize terminal{120, 40, 1200, 800};

struct Frames {
    Image menu, moved;
};

// The package installed on a fresh C:, then the menu shell's screenshots.
const Frames& frames() {
    static const Frames f = [] {
        static const testing_support::Tree data;
        // mirtel as a process, as a person starts it.
        auto run = [&](std::vector<std::string> args) {
            std::string cmd =
                std::string(MIRTEL_PROGRAM) + " --data '" + data.root() + "' --display none";
            for (const auto& x : args)
                cmd += " '" + x + "'";
            if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0)
                std::fprintf(stderr, "picture_bench: %s failed\n", cmd.c_str());
        };
        run({});
        auto shot = [&](const std::string& keys) {
            const std::string file = data.path("shot.png");
            run({"--screenshot", file, "--keys", keys, "opral"});
            std::ifstream in(file, std::ios::binary);
            return testing_support::decode_png(std::string(std::istreambuf_iterator<char>(in), {}));
        };
        Frames two{shot("<wait 1>"), shot("<Down>")};
        if (two.menu.rgb.empty() || two.menu.rgb == two.moved.rgb) {
            std::fprintf(
                stderr,
                "picture_bench: the menu shell's screenshots are missing or alike (%dx%d)\n",
                two.menu.width, two.menu.height);
            std::exit(2);
        }
        return two;
    }();
    return f;
}

// libchafa's whole-frame encoding at the size the picture has.
class Anchor {
  public:
    Anchor(PictureFormat f, const pc::front::PictureFit& fit) : f_(f), fit_(fit) {
        term_ = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
        const Image& img = frames().menu;
        rgba_.resize(img.rgb.size());
        for (std::size_t i = 0; i < rgba_.size(); ++i)
            rgba_[i] = 0xFF000000u | img.rgb[i];
    }
    ~Anchor() { chafa_term_info_unref(term_); }
    std::size_t encode() {
        ChafaCanvasConfig* c = chafa_canvas_config_new();
        chafa_canvas_config_set_canvas_mode(c, CHAFA_CANVAS_MODE_TRUECOLOR);
        if (f_ == PictureFormat::symbols) {
            chafa_canvas_config_set_pixel_mode(c, CHAFA_PIXEL_MODE_SYMBOLS);
            chafa_canvas_config_set_cell_geometry(c, fit_.cell_w, fit_.cell_h);
            chafa_canvas_config_set_geometry(c, fit_.cols, fit_.rows);
        } else {
            chafa_canvas_config_set_pixel_mode(
                c, f_ == PictureFormat::sixel ? CHAFA_PIXEL_MODE_SIXELS : CHAFA_PIXEL_MODE_KITTY);
            chafa_canvas_config_set_cell_geometry(c, 1, 1);
            chafa_canvas_config_set_geometry(c, fit_.width, fit_.height);
        }
        ChafaCanvas* cv = chafa_canvas_new(c);
        const Image& img = frames().menu;
        chafa_canvas_draw_all_pixels(cv, CHAFA_PIXEL_BGRA8_UNASSOCIATED,
                                     reinterpret_cast<const guint8*>(rgba_.data()), img.width,
                                     img.height, img.width * 4);
        GString* s = chafa_canvas_print(cv, term_);
        const std::size_t n = s->len;
        benchmark::DoNotOptimize(s->str);
        g_string_free(s, TRUE);
        chafa_canvas_unref(cv);
        chafa_canvas_config_unref(c);
        return n;
    }

  private:
    PictureFormat f_;
    pc::front::PictureFit fit_;
    ChafaTermInfo* term_ = nullptr;
    std::vector<pc::u32> rgba_;
};

const char* name_of(PictureFormat f) {
    return f == PictureFormat::sixel ? "sixel" : f == PictureFormat::kitty ? "kitty" : "symbols";
}

void picture(benchmark::State& st) {
    const auto f = PictureFormat(st.range(0));
    if (const std::string e = pc::front::open_picture_library(); !e.empty()) {
        st.SkipWithError(e.c_str());
        return;
    }
    const Frames& fr = frames();
    TermPicture p(f, terminal);
    std::string full, move;
    p.draw(fr.menu, full);
    p.draw(fr.moved, move);
    Anchor a(f, p.fit());
    std::size_t anchor_bytes = 0;
    const std::string name = std::string("full ") + name_of(f);
    bench::paired(
        st, name, time_goal,
        [&] {
            std::string out;
            p.forget();
            p.draw(fr.menu, out);
            benchmark::DoNotOptimize(out.data());
        },
        [&] { anchor_bytes = a.encode(); });
    st.counters["bytes"] = double(full.size());
    st.counters["chafa_bytes"] = double(anchor_bytes);
    st.counters["move_bytes"] = double(move.size());
    bench::Verdict v;
    v.subject = double(move.size());
    v.anchor = double(full.size());
    v.ratio = v.subject / v.anchor;
    v.goal = bytes_goal;
    v.unit = "B ";
    bench::verdicts()[std::string("cursor move ") + name_of(f) + " bytes"] = v;
}
BENCHMARK(picture)
    ->Arg(int(PictureFormat::sixel))
    ->Arg(int(PictureFormat::kitty))
    ->Arg(int(PictureFormat::symbols))
    ->UseManualTime()
    ->Iterations(31)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::run(argc, argv);
}
