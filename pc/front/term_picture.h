// A graphics-mode picture in a terminal: as sixel images, as images of the
// kitty graphics protocol, or as Unicode symbols (all encoded by libchafa,
// the kitty images as PNG). The picture is fitted to the terminal at the
// 4:3 of the PC's monitor, centred, with the last line kept free (for the
// hint in symbols, and so that no image scrolls the screen). Only what
// changed is sent: the picture is cut into bands of one text line, and a
// band that looks as the terminal shows it is not sent again.
#pragma once
#include "pc/front/image.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace pc::front {

enum class PictureFormat : u8 { sixel, kitty, symbols };

// The terminal's size in cells and, where it tells, in pixels (0: unknown).
struct TermSize {
    int cols = 80, rows = 25;
    int width = 0, height = 0;
    bool operator==(const TermSize&) const = default;
};

// Where the picture stands: its top left cell (0-based), the cells it
// covers, its size in pixels (the cells' size for symbols) and the cell size
// taken for the terminal.
struct PictureFit {
    int col = 0, row = 0, cols = 0, rows = 0;
    int width = 0, height = 0;
    int cell_w = 0, cell_h = 0;
    bool operator==(const PictureFit&) const = default;
};

// The place of a `src_w` x `src_h` picture in a terminal of size `t`.
PictureFit fit_picture(PictureFormat f, const TermSize& t, int src_w, int src_h);

// The line below the symbols picture.
inline constexpr std::string_view picture_hint =
    "A blurred picture: mirtel --display window shows it sharp.";

// Opens libchafa, which sixel and symbols pictures need (kitty images do
// not); an error text, empty when it is ready.
std::string open_picture_library();

class TermPicture final {
  public:
    // Sixel and symbols pictures need open_picture_library() to have succeeded.
    TermPicture(PictureFormat f, const TermSize& t);
    ~TermPicture();
    TermPicture(const TermPicture&) = delete;
    TermPicture& operator=(const TermPicture&) = delete;

    PictureFormat format() const;
    const PictureFit& fit() const;

    // Appends the bytes that make the terminal show `img`: nothing when it
    // shows it already, else the bands that differ (all of them after
    // forget(), a new size or another picture size).
    void draw(const Image& img, std::string& out);
    // Whether the terminal shows `img` already.
    bool shows(const Image& img) const;
    // The terminal's contents are gone (cleared, resized): draw everything.
    void forget();
    // Appends what takes the picture's images away (kitty keeps them apart
    // from the text; sixels and symbols go with the text the caller clears).
    void remove(std::string& out);

    // The picture's pixel under a mouse report: `x`, `y` 1-based cells, or
    // pixels from the terminal's top left when `pixels`; clamped to the
    // picture's edge. Nothing before the first picture.
    std::optional<std::pair<int, int>> pixel_at(int x, int y, bool pixels) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> p_;
};

// What removes every kitty image at once (at exit, or leaving graphics).
inline constexpr std::string_view kitty_delete_all = "\x1b_Ga=d,d=A,q=2\x1b\\";

} // namespace pc::front
