// A picture writer more than a test: a sample page for people to look at
// (Hangul sentences, Hanja, symbols, English, every effect and every scale,
// drawn with the library's own fonts and glyph files on the VGA and on the
// Hercules card), written as text_sample_vga.png and text_sample_herc.png
// under the build tree's test pictures. What it checks is only that the
// page was written and that its English line is the ROM font's glyphs; the
// renderer's own tests check the rest with a fixture font.
#include "hangul_pixels.h"
#include "libs/hangul/effects.h"
#include "libs/hangul/text_render.h"
#include "libs/hangul/video.h"
#include "pc/dev/font8x16.h"
#include "pc/front/png.h"
#include "pc/front/screen.h"
#include "tests/support/host_tree.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace hangul;
using rt::Item;
using rt::Param;

using testlib::V;

// The lines in KS C 5601, as other programs write them.
const char* const lines[] = {
    "\xC7\xD1\xB1\xDB \xC3\xE2\xB7\xC2 \xBD\xC3\xC7\xE8: \xB4\xD9\xB6\xF7\xC1\xE3 \xC7\xE5 "
    "\xC3\xC2\xB9\xD9\xC4\xFB\xBF\xA1 \xC5\xB8\xB0\xED\xC6\xC4.",
    "\xF9\xD3\xED\xAE \xF9\xDB\xCF\xD0 \xD3\xDE\xF9\xCA\xCE\xE8 \xD9\xFE\xFB\xF9 \xF4\xB8\xF2\xA2",
    "\xA1\xD8 \xA1\xDA \xA1\xD9 \xA1\xDB \xA1\xDC \xA1\xDD \xA1\xDE \xA1\xDF \xA1\xE0 \xA1\xE1 "
    "\xA1\xE2 \xA1\xE3 \xA1\xE6 \xA1\xE7 \xA1\xE8 \xA1\xE9 \xA8\xB1 \xA2\xDF",
    "The quick brown fox jumps over the lazy dog 0123456789",
    "/ANORMAL/\xBA\xB8\xC5\xEB NORMAL /AREVERSE/\xB9\xDD\xC0\xFC REVERSE/ANORMAL/ "
    "/ADIM/\xC8\xE5\xB8\xB2 DIM/ANORMAL/ /ASHADOW/\xB1\xD7\xB8\xB2\xC0\xDA SHADOW",
    "/ATHREED/\xC0\xD4\xC3\xBC THREED/ANORMAL/ /AOUTLINE/\xBF\xDC\xB0\xFB OUTLINE/ANORMAL/ "
    "/ABOLD/\xB1\xBD\xB0\xD4 BOLD/ANORMAL/ /AUNDER/\xB9\xD8\xC1\xD9 UNDER/ANORMAL/",
    "/CYELLOW/\xBB\xF6 /CLIGHTRED/colour /CLIGHTCYAN/escapes /CWHITE/\xC8\xAE\xB4\xEB:",
};
const char* const scales =
    "/S11/A\xB0\xA1 /S21/A\xB0\xA1 /S31/A\xB0\xA1/S12/ A\xB0\xA1 /S22/A\xB0\xA1"
    " /S34/A\xB0\xA1/S11/";

constexpr int english_line = 3; // drawn at row 8 + 24 * 3 in colour 15

class TextSamplePicture : public ::testing::TestWithParam<pc::Adapter> {};

TEST_P(TextSamplePicture, WritesThePageWithEveryEffectAndScale) {
    testing_support::Tree tree;
    const std::filesystem::path package = std::filesystem::path(MIRTEL_SOURCE_DIR) / "package";
    for (const char* f : {"HANJA.FNT", "GRAPHIC.FNT"})
        if (std::filesystem::exists(package / f))
            std::filesystem::copy_file(package / f, tree.path(f));
    auto s = testlib::Library::settings(GetParam());
    s.dos.mounts.push_back({'C', tree.root()});
    testlib::Library l(s);
    const bool vga = GetParam() == pc::Adapter::vga;
    l.start();
    l.call("F_HANGODIK");
    l.call("F_ENGBIG");
    l.call("F_HANJA", {V(Item("C:\\HANJA.FNT"))});
    l.call("F_GRAPH", {V(Item("C:\\GRAPHIC.FNT"))});
    l.call("H_ATTRINIT");
    h_set_ks_mode(l.h, 1);
    l.h.text_fg = 15;
    i16 y = 8;
    for (const char* line : lines) {
        // The Hercules card knows no colours: its colour escapes give 0.
        if (!vga && std::string(line).find("/C") != std::string::npos) continue;
        h_text_render(l.h, 8, y, l.r.far_copy(std::string(line) + '\0'));
        y = i16(y + 24);
    }
    h_text_render(l.h, 8, y, l.r.far_copy(std::string(scales) + '\0'));
    EXPECT_EQ(f_scale_w(l.h), 1);
    l.h.text_fg = 14;
    l.h.text_bg = 1;
    h_text_draw(l.h, 8, i16(y + 72),
                l.r.far_copy(std::string("On background cells, ") +
                             "\xB9\xE8\xB0\xE6 \xC4\xAD\t(tab)\n" + '\0'));

    const std::string name =
        testing_support::picture_path(vga ? "text_sample_vga.png" : "text_sample_herc.png");
    EXPECT_EQ(pc::front::write_png(pc::front::render_screen(l.m), name), "");
    EXPECT_TRUE(std::filesystem::exists(name));
    // The English line, glyph by glyph from the left margin: the BIOS's
    // 8x16 set in colour 15 (white on Hercules) on black.
    testlib::Screen screen{l};
    const std::string english = lines[english_line];
    const int top = 8 + 24 * english_line;
    for (std::size_t k = 0; k < english.size(); ++k)
        for (int row = 0; row < pc::glyph_height; ++row)
            for (int bit = 0; bit < pc::glyph_width; ++bit) {
                const bool ink = pc::font8x16[u8(english[k])][row] & (0x80 >> bit);
                ASSERT_EQ(screen.pixel(8 + 8 * int(k) + bit, top + row), ink ? 15 : 0)
                    << "'" << english[k] << "' row " << row;
            }
}

INSTANTIATE_TEST_SUITE_P(Adapters, TextSamplePicture,
                         ::testing::Values(pc::Adapter::vga, pc::Adapter::hercules));

} // namespace
