#include "pc/front/term_picture.h"

#include "pc/front/chafa_library.h"
#include "pc/front/png.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pc::front {

namespace {

// The PC's monitor shows every mode at 4:3: VGA's 640x480 with square
// pixels, the Hercules card's 640x400 (really 720x348 of it on the tube)
// with tall ones.
constexpr int aspect_w = 4, aspect_h = 3;
// A terminal that does not tell its pixel size: the cell of an 8x16 font,
// the common shape of terminal fonts (twice as tall as wide).
constexpr int default_cell_w = 8, default_cell_h = 16;
// Sixel data comes in rows of six pixels, and libchafa cuts an image's
// height down to a multiple of six: an image that starts at a text line
// reaches on to the next multiple of six, over the top pixels of the line
// below (drawn as they are now), so that a band is still one line.
constexpr int sixel_rows = 6;
int whole_sixels(int h) {
    return (h + sixel_rows - 1) / sixel_rows * sixel_rows;
}
// zlib's fastest level: the kitty bands are small, and the terminal
// unpacks them; the sizes differ little from the best level's on these
// flat pictures.
constexpr int png_level = 1;
// The kitty protocol caps a chunk of its base64 payload at 4096 bytes.
constexpr std::size_t kitty_chunk = 4096;
// The kitty image numbers of the bands: one number per band, so that a
// band sent again replaces its own image and no other.
constexpr int kitty_first_id = 0x4D00;

constexpr u32 opaque = 0xFF000000u;

void cursor_to(std::string& out, int row, int col) {
    out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

void base64(const u8* p, std::size_t n, std::string& out) {
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const u32 v = u32(p[i]) << 16 | u32(p[i + 1]) << 8 | p[i + 2];
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    if (i < n) {
        const u32 v = u32(p[i]) << 16 | (i + 1 < n ? u32(p[i + 1]) << 8 : 0);
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += i + 1 < n ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
}

// For every pixel of a side `to` long, the pixels of a side `from` long it
// takes and their weights. Growing, each takes the one it falls on, so the
// picture keeps its own colours and sharp edges; shrinking, it averages the
// ones it covers, so that a line one pixel thin does not drop out.
struct Taps {
    std::vector<int> first, count; // per output pixel: into src, weight
    std::vector<int> src, weight;
    int total = 1; // the sum of one pixel's weights
};
Taps taps(int from, int to) {
    Taps t;
    t.first.resize(std::size_t(to));
    t.count.resize(std::size_t(to));
    if (to >= from) {
        for (int i = 0; i < to; ++i) {
            t.first[std::size_t(i)] = int(t.src.size());
            t.count[std::size_t(i)] = 1;
            t.src.push_back(int(std::int64_t(i) * from / to));
            t.weight.push_back(1);
        }
        return t;
    }
    // Output pixel i covers [i*from, (i+1)*from) in units where source
    // pixel j covers [j*to, (j+1)*to).
    t.total = from;
    for (int i = 0; i < to; ++i) {
        t.first[std::size_t(i)] = int(t.src.size());
        const std::int64_t a = std::int64_t(i) * from, b = a + from;
        for (std::int64_t j = a / to; j * to < b && j < from; ++j) {
            const std::int64_t w = std::min(b, (j + 1) * to) - std::max(a, j * to);
            if (w <= 0) continue;
            t.src.push_back(int(j));
            t.weight.push_back(int(w));
        }
        t.count[std::size_t(i)] = int(t.src.size()) - t.first[std::size_t(i)];
    }
    return t;
}

} // namespace

PictureFit fit_picture(PictureFormat f, const TermSize& t, int src_w, int src_h) {
    (void)src_w;
    (void)src_h; // every mode fills the monitor at 4:3
    PictureFit fit;
    const int cols = std::max(1, t.cols), rows = std::max(1, t.rows - 1);
    const bool sized = t.width >= t.cols && t.height >= t.rows && t.cols > 0 && t.rows > 0;
    fit.cell_w = sized ? t.width / t.cols : default_cell_w;
    fit.cell_h = sized ? t.height / t.rows : default_cell_h;
    if (f == PictureFormat::symbols) {
        // Whole cells, as wide as the cells' shape lets a 4:3 picture be.
        int c = cols;
        int r = int(
            (std::int64_t(c) * aspect_h * fit.cell_w + std::int64_t(aspect_w) * fit.cell_h / 2) /
            (std::int64_t(aspect_w) * fit.cell_h));
        if (r > rows) {
            r = rows;
            c = std::min(cols, int(std::int64_t(r) * aspect_w * fit.cell_h /
                                   (std::int64_t(aspect_h) * fit.cell_w)));
        }
        fit.cols = std::max(1, c);
        fit.rows = std::max(1, r);
        fit.width = fit.cols * fit.cell_w;
        fit.height = fit.rows * fit.cell_h;
    } else {
        const int aw = cols * fit.cell_w;
        // A sixel image that reached the last line could scroll the screen:
        // the picture ends a sixel row above it.
        const int ah = rows * fit.cell_h - (f == PictureFormat::sixel ? sixel_rows : 0);
        int w = std::min(aw, int(std::int64_t(std::max(ah, 3)) * aspect_w / aspect_h));
        int h = int(std::int64_t(w) * aspect_h / aspect_w);
        if (f == PictureFormat::sixel) h = std::max(sixel_rows, h - h % sixel_rows);
        fit.width = std::max(1, w);
        fit.height = std::max(1, h);
        fit.cols = (fit.width + fit.cell_w - 1) / fit.cell_w;
        fit.rows = (fit.height + fit.cell_h - 1) / fit.cell_h;
    }
    fit.col = std::max(0, (cols - fit.cols) / 2);
    fit.row = std::max(0, (rows - fit.rows) / 2);
    return fit;
}

std::string open_picture_library() {
    return load_chafa();
}

struct TermPicture::Impl {
    PictureFormat format;
    TermSize size;
    PictureFit fit;
    int src_w = 0, src_h = 0;
    Image last_src;                       // the picture last drawn
    bool known = false;                   // the terminal shows `shown`
    std::vector<u32> scaled;              // fit.width x fit.height, 0xFFRRGGBB
    std::vector<u32> shown;               // what the terminal shows of it
    std::vector<std::string> shown_lines; // symbols: the lines as sent
    Taps tx, ty;
    ChafaTermInfo* term = nullptr;

    const ChafaLibrary& lib = chafa();

    Impl(PictureFormat f, const TermSize& t) : format(f), size(t) {
        // The fallback term info has every sequence; what the terminal can
        // show was asked of it already. Kitty images need no libchafa.
        if (f != PictureFormat::kitty)
            term = lib.chafa_term_db_get_fallback_info(lib.chafa_term_db_get_default());
    }
    ~Impl() {
        if (term) lib.chafa_term_info_unref(term);
    }

    void refit(int w, int h) {
        src_w = w;
        src_h = h;
        fit = fit_picture(format, size, w, h);
        known = false;
        if (format == PictureFormat::symbols) return;
        tx = taps(w, fit.width);
        ty = taps(h, fit.height);
        // Below the picture, black rows for the last sixel image to reach
        // into.
        scaled.assign(std::size_t(fit.width) * std::size_t(fit.height + sixel_rows), opaque);
    }

    void scale(const Image& img) {
        std::vector<std::int64_t> sum(std::size_t(fit.width) * 3);
        const std::int64_t total = std::int64_t(tx.total) * ty.total;
        for (int y = 0; y < fit.height; ++y) {
            u32* row = &scaled[std::size_t(y) * std::size_t(fit.width)];
            const int fy = ty.first[std::size_t(y)], ny = ty.count[std::size_t(y)];
            if (total == 1) { // growing both ways: every pixel is one source pixel
                const u32* s =
                    &img.rgb[std::size_t(ty.src[std::size_t(fy)]) * std::size_t(img.width)];
                for (int x = 0; x < fit.width; ++x)
                    row[x] = opaque | s[tx.src[std::size_t(tx.first[std::size_t(x)])]];
                continue;
            }
            std::fill(sum.begin(), sum.end(), 0);
            for (int k = 0; k < ny; ++k) {
                const int sy = ty.src[std::size_t(fy + k)];
                const std::int64_t wy = ty.weight[std::size_t(fy + k)];
                const u32* s = &img.rgb[std::size_t(sy) * std::size_t(img.width)];
                for (int x = 0; x < fit.width; ++x) {
                    const int fx = tx.first[std::size_t(x)], nx = tx.count[std::size_t(x)];
                    std::int64_t r = 0, g = 0, b = 0;
                    for (int j = 0; j < nx; ++j) {
                        const u32 c = s[tx.src[std::size_t(fx + j)]];
                        const std::int64_t w = tx.weight[std::size_t(fx + j)];
                        r += w * ((c >> 16) & 0xFF);
                        g += w * ((c >> 8) & 0xFF);
                        b += w * (c & 0xFF);
                    }
                    sum[std::size_t(x) * 3] += wy * r;
                    sum[std::size_t(x) * 3 + 1] += wy * g;
                    sum[std::size_t(x) * 3 + 2] += wy * b;
                }
            }
            for (int x = 0; x < fit.width; ++x) {
                const auto ch = [&](int i) {
                    return u32((sum[std::size_t(x) * 3 + std::size_t(i)] + total / 2) / total);
                };
                row[x] = opaque | ch(0) << 16 | ch(1) << 8 | ch(2);
            }
        }
    }

    // The pixel rows [y0, y1) of the scaled picture as one sixel image.
    void sixel(int y0, int y1, std::string& out) {
        ChafaCanvasConfig* c = lib.chafa_canvas_config_new();
        lib.chafa_canvas_config_set_pixel_mode(c, CHAFA_PIXEL_MODE_SIXELS);
        lib.chafa_canvas_config_set_canvas_mode(c, CHAFA_CANVAS_MODE_TRUECOLOR);
        // One "cell" per pixel: the image is exactly the band's pixels.
        lib.chafa_canvas_config_set_cell_geometry(c, 1, 1);
        lib.chafa_canvas_config_set_geometry(c, fit.width, y1 - y0);
        ChafaCanvas* cv = lib.chafa_canvas_new(c);
        // 0xFFRRGGBB in memory on a little-endian host: B, G, R, A.
        lib.chafa_canvas_draw_all_pixels(
            cv, CHAFA_PIXEL_BGRA8_UNASSOCIATED,
            reinterpret_cast<const guint8*>(&scaled[std::size_t(y0) * std::size_t(fit.width)]),
            fit.width, y1 - y0, fit.width * 4);
        GString* s = lib.chafa_canvas_print(cv, term);
        out.append(s->str, s->len);
        lib.g_string_free(s, TRUE);
        lib.chafa_canvas_unref(cv);
        lib.chafa_canvas_config_unref(c);
    }

    // The pixel rows [y0, y1) as the PNG image of band `band`, replacing
    // the one sent before; the cursor stays where the image starts.
    void kitty(int band, int y0, int y1, std::string& out) {
        const int id = kitty_first_id + band;
        const std::vector<u8> png =
            png_bytes(fit.width, y1 - y0, &scaled[std::size_t(y0) * std::size_t(fit.width)],
                      std::size_t(fit.width), png_level);
        std::string data;
        base64(png.data(), png.size(), data);
        out += "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\x1b\\";
        for (std::size_t at = 0; at < data.size() || at == 0; at += kitty_chunk) {
            const bool last = at + kitty_chunk >= data.size();
            out += "\x1b_G";
            if (at == 0) out += "a=T,f=100,q=2,C=1,i=" + std::to_string(id) + ",";
            out += last ? "m=0;" : "m=1;";
            out.append(data, at, kitty_chunk);
            out += "\x1b\\";
        }
    }

    void draw_pixels(const Image& img, std::string& out) {
        const std::size_t start = out.size();
        scale(img);
        const int band_h = fit.cell_h; // one text line
        const int bands = (fit.height + band_h - 1) / band_h;
        const std::size_t w = std::size_t(fit.width);
        auto changed = [&](int b) {
            if (!known) return true;
            const std::size_t a = std::size_t(b) * std::size_t(band_h) * w;
            const std::size_t e =
                std::min(std::size_t(b + 1) * std::size_t(band_h), std::size_t(fit.height)) * w;
            return std::memcmp(&scaled[a], &shown[a], (e - a) * sizeof(u32)) != 0;
        };
        for (int b = 0; b < bands;) {
            if (!changed(b)) {
                ++b;
                continue;
            }
            int e = b + 1;
            // Sixel images paint over what is there: neighbouring bands go
            // as one image. Kitty images stay one to a band.
            if (format == PictureFormat::sixel)
                while (e < bands && changed(e))
                    ++e;
            const int y0 = b * band_h, y1 = std::min(e * band_h, fit.height);
            cursor_to(out, fit.row + b, fit.col);
            if (format == PictureFormat::sixel)
                sixel(y0, y0 + whole_sixels(y1 - y0), out);
            else
                kitty(b, y0, y1, out);
            b = e;
        }
        // The text cursor is parked on the last line, below the picture: a
        // terminal repaints the text cell it leaves (xterm does so even with
        // the cursor hidden), which would punch a hole in the picture.
        if (out.size() != start) cursor_to(out, size.rows - 1, 0);
        shown.assign(scaled.begin(), scaled.begin() + std::ptrdiff_t(w) * fit.height);
        known = true;
    }

    void draw_symbols(const Image& img, std::string& out) {
        std::vector<u32> px(img.rgb.size());
        for (std::size_t i = 0; i < px.size(); ++i)
            px[i] = opaque | img.rgb[i];
        ChafaCanvasConfig* c = lib.chafa_canvas_config_new();
        lib.chafa_canvas_config_set_pixel_mode(c, CHAFA_PIXEL_MODE_SYMBOLS);
        lib.chafa_canvas_config_set_canvas_mode(c, CHAFA_CANVAS_MODE_TRUECOLOR);
        lib.chafa_canvas_config_set_cell_geometry(c, fit.cell_w, fit.cell_h);
        lib.chafa_canvas_config_set_geometry(c, fit.cols, fit.rows);
        // libchafa ends every line with a reset, so a line's colours do not
        // lean on the line above and any line can be sent alone (after a
        // reset of ours). Colours are reused along a line; no repeat
        // sequences (REP), which not every terminal or multiplexer knows.
        lib.chafa_canvas_config_set_optimizations(c, CHAFA_OPTIMIZATION_REUSE_ATTRIBUTES);
        ChafaCanvas* cv = lib.chafa_canvas_new(c);
        lib.chafa_canvas_draw_all_pixels(cv, CHAFA_PIXEL_BGRA8_UNASSOCIATED,
                                         reinterpret_cast<const guint8*>(px.data()), img.width,
                                         img.height, img.width * 4);
        GString* s = lib.chafa_canvas_print(cv, term);
        const std::string_view text(s->str, s->len);
        std::vector<std::string> lines;
        for (std::size_t at = 0; at <= text.size() && int(lines.size()) < fit.rows;) {
            const std::size_t nl = std::min(text.find('\n', at), text.size());
            lines.emplace_back(text.substr(at, nl - at));
            at = nl + 1;
        }
        lib.g_string_free(s, TRUE);
        lib.chafa_canvas_unref(cv);
        lib.chafa_canvas_config_unref(c);
        if (!known) shown_lines.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (known && i < shown_lines.size() && shown_lines[i] == lines[i]) continue;
            cursor_to(out, fit.row + int(i), fit.col);
            out += "\x1b[0m";
            out += lines[i];
            out += "\x1b[0m";
        }
        if (!known) {
            cursor_to(out, size.rows - 1, 0);
            out += "\x1b[0m";
            out.append(picture_hint.substr(0, std::size_t(std::max(0, size.cols - 1))));
        }
        shown_lines = std::move(lines);
        known = true;
    }
};

TermPicture::TermPicture(PictureFormat f, const TermSize& t) : p_(std::make_unique<Impl>(f, t)) {}
TermPicture::~TermPicture() = default;

PictureFormat TermPicture::format() const {
    return p_->format;
}
const PictureFit& TermPicture::fit() const {
    return p_->fit;
}

void TermPicture::forget() {
    p_->known = false;
}

bool TermPicture::shows(const Image& img) const {
    return p_->known && img.width == p_->src_w && img.height == p_->src_h &&
           img.rgb == p_->last_src.rgb;
}

void TermPicture::draw(const Image& img, std::string& out) {
    if (img.width <= 0 || img.height <= 0) return;
    if (img.width != p_->src_w || img.height != p_->src_h) p_->refit(img.width, img.height);
    if (p_->known && img.rgb == p_->last_src.rgb) return;
    if (p_->format == PictureFormat::symbols)
        p_->draw_symbols(img, out);
    else
        p_->draw_pixels(img, out);
    p_->last_src = img;
}

void TermPicture::remove(std::string& out) {
    if (p_->format == PictureFormat::kitty) out += kitty_delete_all;
    p_->known = false;
}

std::optional<std::pair<int, int>> TermPicture::pixel_at(int x, int y, bool pixels) const {
    const PictureFit& f = p_->fit;
    if (p_->src_w <= 0 || f.width <= 0 || f.height <= 0) return std::nullopt;
    // From the terminal's pixels (1-based reports) or the middle of a cell.
    const int px = pixels ? x - 1 : (x - 1) * f.cell_w + f.cell_w / 2;
    const int py = pixels ? y - 1 : (y - 1) * f.cell_h + f.cell_h / 2;
    const int ox = px - f.col * f.cell_w, oy = py - f.row * f.cell_h;
    const int sx = int(std::int64_t(ox) * p_->src_w / f.width);
    const int sy = int(std::int64_t(oy) * p_->src_h / f.height);
    return std::pair{std::clamp(sx, 0, p_->src_w - 1), std::clamp(sy, 0, p_->src_h - 1)};
}

} // namespace pc::front
