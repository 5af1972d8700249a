#include "pc/crt/program_file.h"

#include <gtest/gtest.h>

namespace {

using pc::image::identify;
using Type = pc::image::Kind::Type;

pc::image::Kind of(std::string_view s) {
    return identify({reinterpret_cast<const pc::u8*>(s.data()), s.size()});
}

TEST(Image, MadeImagesNameTheirProgram) {
    const std::string img = pc::image::make("Quor", "the file manager");
    EXPECT_EQ(img, "MIRTEL PROGRAM quor\r\nthe file manager\r\n\x1A");
    const auto k = of(img);
    EXPECT_EQ(k.type, Type::program);
    EXPECT_EQ(k.program, "quor");
}

TEST(Image, WhatIsNotAnImage) {
    struct Row {
        std::string bytes;
        Type type;
    } rows[] = {
        {"MZ\x90\0\3\0", Type::dos_executable},
        {"ZM", Type::dos_executable},
        {"MIRTEL PROGRAM q001", Type::program},
        {"MIRTEL PROGRAM ", Type::nothing},
        {"MIRTEL PROGRAM q0 01\r\n", Type::nothing},
        {"MIRTEL PROGRAM abcdefghijklm\r\n", Type::nothing},
        {"mirtel program q001\r\n", Type::nothing},
        {"@echo off\r\n", Type::nothing},
        {"", Type::nothing},
    };
    for (auto& r : rows) EXPECT_EQ(of(r.bytes).type, r.type) << r.bytes;
}

} // namespace
