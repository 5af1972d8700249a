#include "pc/command/batch_reader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using pc::command::BatchLine;
using pc::command::max_line;
using pc::command::read_batch_line;

// A batch file in memory that counts how many bytes were asked of it.
struct Mem {
    std::string bytes;
    std::size_t asked = 0;
    pc::command::ByteSource source() {
        return [this](pc::u32 off, char* buf, std::size_t n) -> std::size_t {
            asked += n;
            if (off >= bytes.size()) return 0;
            n = std::min(n, bytes.size() - off);
            std::memcpy(buf, bytes.data() + off, n);
            return n;
        };
    }
};

std::vector<BatchLine> all_lines(Mem& m) {
    std::vector<BatchLine> out;
    pc::u32 off = 0;
    while (auto l = read_batch_line(m.source(), off)) {
        out.push_back(*l);
        if (l->last) break;
        off = l->next;
    }
    return out;
}

std::vector<std::string> texts(const std::vector<BatchLine>& ls) {
    std::vector<std::string> t;
    for (const auto& l : ls) t.push_back(l.text);
    return t;
}

TEST(BatchReader, LineEndsAndTheEndOfTheFile) {
    struct Row {
        std::string file;
        std::vector<std::string> lines;
        bool last_flag; // the final line was ended by the end of the file
    } rows[] = {
        {"@echo off\r\ncls\r\nq.exe *.* C:\\ 000001003", {"@echo off", "cls", "q.exe *.* C:\\ 000001003"}, true},
        {"a\r\nb\r\n", {"a", "b"}, false},
        {"a\nb\n", {"a", "b"}, false},
        {"a\rb", {"a", "b"}, true},
        {"a\r\n\r\nb", {"a", "", "b"}, true},
        {"a\r\nb\x1A" "c\r\n", {"a", "b"}, true},
        {"a\r\n\x1A", {"a"}, false},
        {std::string("e\0cho x\r\n", 9), {"echo x"}, false},
        {"", {}, false},
    };
    for (auto& r : rows) {
        Mem m{r.file};
        const auto ls = all_lines(m);
        EXPECT_EQ(texts(ls), r.lines) << r.file;
        if (!ls.empty()) {
            EXPECT_EQ(ls.back().last, r.last_flag) << r.file;
        }
    }
}

TEST(BatchReader, CrLfSplitAcrossChunksIsOneLineEnd) {
    Mem m{std::string(511, 'x') + "\r\nnext"};
    const auto ls = all_lines(m);
    ASSERT_EQ(ls.size(), 2u);
    EXPECT_EQ(ls[1].text, "next");
}

TEST(BatchReader, LongLinesAreCutAndTheRestSkipped) {
    // Under, at and over the limit; and a line of a megabyte.
    for (std::size_t len : {max_line - 1, max_line, max_line + 1, std::size_t(1) << 20}) {
        Mem m{std::string(len, 'a') + "\r\necho done\r\n"};
        const auto ls = all_lines(m);
        ASSERT_EQ(ls.size(), 2u) << len;
        EXPECT_EQ(ls[0].text.size(), std::min(len, max_line));
        EXPECT_EQ(ls[0].cut, len > max_line);
        EXPECT_EQ(ls[1].text, "echo done");
    }
}

TEST(BatchReader, OffsetsLetAReaderResumeInARewrittenFile) {
    Mem m{"one\r\ntwo\r\n"};
    auto first = read_batch_line(m.source(), 0);
    ASSERT_TRUE(first);
    m.bytes = "ONE\r\nzzz\r\n";
    EXPECT_EQ(read_batch_line(m.source(), first->next)->text, "zzz");
}

TEST(BatchReader, LabelsAreFoundByTheirFirstEightLetters) {
    Mem m{"goto end\r\n:start\r\n  :LongLabelName rest\r\necho a\r\n:end"};
    const auto src = m.source();
    EXPECT_EQ(pc::command::find_label(src, "START"), 18u);
    const auto at = pc::command::find_label(src, "longlabe");
    ASSERT_TRUE(at);
    EXPECT_EQ(read_batch_line(src, *at)->text, "echo a");
    EXPECT_EQ(pc::command::find_label(src, "end"), m.bytes.size());
    EXPECT_FALSE(pc::command::find_label(src, "missing"));
    EXPECT_FALSE(pc::command::find_label(src, ""));
}

} // namespace
