#include "host/lesson_files.h"

#include "host/package.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iconv.h>
#include <sstream>

namespace host {

namespace fs = std::filesystem;

const std::array<Lesson, 17> lessons = {{
    {0, 1, "q001", "비디오 메모리", "비디오 메모리에 글자 하나"},
    {0, 2, "q002", "비디오 메모리", "행과 열로 칸 찾기"},
    {0, 3, "q003", "비디오 메모리", "속성 바이트로 제목 쓰기"},
    {0, 4, "q004", "비디오 메모리", "깜박임과 밝은 바탕색"},
    {0, 5, "q005", "비디오 메모리", "제목 줄과 기능키 줄"},
    {1, 1, "q011", "디렉토리 경로", "현재 경로와 디렉토리 바꾸기"},
    {1, 2, "q012", "디렉토리 경로", "상위 디렉토리로 갔다 오기"},
    {2, 1, "q021", "디렉토리 목록", "찾기 레코드의 값 그대로"},
    {2, 2, "q022", "디렉토리 목록", "속성, 시간, 날짜, 크기"},
    {2, 3, "q023", "디렉토리 목록", "첫 하위 디렉토리의 목록"},
    {3, 1, "q031", "날짜와 시간", "상태 줄의 시계"},
    {3, 2, "q032", "날짜와 시간", "시간과 날짜 바꾸기"},
    {4, 1, "q041", "시프트 상태와 주 화면", "시프트 상태와 명령 막대"},
    {4, 2, "q042", "시프트 상태와 주 화면", "주 화면 틀과 커서 막대"},
    {5, 1, "q051", "디스크와 드라이브", "디스크의 빈 공간"},
    {5, 2, "q052", "디스크와 드라이브", "있는 드라이브 찾기"},
    {6, 1, "q000", "디렉토리 뷰어", "디렉토리 뷰어 Q000"},
}};

namespace {

// The table is dated by hand, so that the same sources give the same disk
// byte for byte.
constexpr int table_year = 1997, table_month = 12, table_day = 25;
// Widest explanation line, in cells (a Johab character takes two): what a
// text pane inside a framed window of the 80-column screen can show.
constexpr std::size_t ttt_width = 76;

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

int line_of(std::string_view text, std::size_t at) {
    int n = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i)
        n += text[i] == '\n';
    return n;
}

// An iconv conversion for the runs of non-ASCII bytes of a text.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)), to_(to), from_(from) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != iconv_t(-1); }
    std::string missing() const {
        return std::string("this system's iconv cannot convert ") + from_ + " to " + to_;
    }
    // Converts `run`; on failure returns the offset of the first byte that
    // did not convert.
    bool convert(std::string_view run, std::string& out, std::size_t& bad) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(run.data());
        std::size_t in_left = run.size();
        std::string buf(run.size() * 4 + 8, '\0');
        char* o = buf.data();
        std::size_t o_left = buf.size();
        if (iconv(cd_, &in, &in_left, &o, &o_left) == std::size_t(-1) ||
            iconv(cd_, nullptr, nullptr, &o, &o_left) == std::size_t(-1)) {
            bad = std::size_t(in - run.data());
            return false;
        }
        out.append(buf.data(), buf.size() - o_left);
        return true;
    }

  private:
    iconv_t cd_;
    const char* to_;
    const char* from_;
};

// The character that starts at `s`, as U+XXXX, or its byte in hex when
// it is no UTF-8.
std::string name_char(std::string_view s) {
    auto b = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    unsigned c = b(0), n = 0;
    if (c >= 0xF0)
        c &= 0x07, n = 3;
    else if (c >= 0xE0)
        c &= 0x0F, n = 2;
    else if (c >= 0xC0)
        c &= 0x1F, n = 1;
    char buf[32];
    if (n == 0) {
        std::snprintf(buf, sizeof buf, "the byte %02X", b(0));
        return buf;
    }
    for (unsigned i = 1; i <= n; ++i) {
        if ((b(i) & 0xC0) != 0x80) {
            std::snprintf(buf, sizeof buf, "the byte %02X", b(0));
            return buf;
        }
        c = c << 6 | (b(i) & 0x3F);
    }
    std::snprintf(buf, sizeof buf, "U+%04X", c);
    return buf;
}

const SourceFile* source(std::string_view path) {
    for (const SourceFile& f : lesson_source_files)
        if (f.path == path) return &f;
    return nullptr;
}

// Where a lesson program's own source stands.
std::string own_source(std::string_view program) {
    return "programs/lessons/" + std::string(program) + ".c";
}

// The lines of a text for the disk, each at most `width` cells (a Johab
// character takes two bytes and two cells); the first wider one is named.
std::string too_wide(std::string_view text, std::size_t width) {
    int n = 0;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        ++n;
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > width) {
            std::string e = ":";
            e.append(std::to_string(n)).append(": the line is wider than ");
            return e.append(std::to_string(width)).append(" cells");
        }
        at = end + 1;
    }
    return {};
}

} // namespace

Text to_johab(std::string_view utf8) {
    Converter cv("JOHAB", "UTF-8");
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            out += utf8[i++];
            continue;
        }
        if (!cv.ok()) return {{}, cv.missing()};
        std::size_t j = i;
        while (j < utf8.size() && static_cast<unsigned char>(utf8[j]) >= 0x80)
            ++j;
        std::size_t bad = 0;
        if (!cv.convert(utf8.substr(i, j - i), out, bad))
            return {{},
                    "line " + std::to_string(line_of(utf8, i + bad)) + ": " +
                        name_char(utf8.substr(i + bad)) + " has no Johab code"};
        i = j;
    }
    return {out, {}};
}

Text from_johab(std::string_view johab) {
    Converter cv("UTF-8", "JOHAB");
    std::string out;
    for (std::size_t i = 0; i < johab.size();) {
        if (static_cast<unsigned char>(johab[i]) < 0x80) {
            out += johab[i++];
            continue;
        }
        if (!cv.ok()) return {{}, cv.missing()};
        // Two bytes a character; the second may be below 80h.
        std::size_t j = i;
        while (j < johab.size() && static_cast<unsigned char>(johab[j]) >= 0x80)
            j += 2;
        if (j > johab.size())
            return {{},
                    "line " + std::to_string(line_of(johab, i)) + ": a Johab code is cut short"};
        std::size_t bad = 0;
        if (!cv.convert(johab.substr(i, j - i), out, bad)) {
            char buf[80];
            const auto b = [&](std::size_t k) { return static_cast<unsigned char>(johab[k]); };
            std::snprintf(buf, sizeof buf, "line %d: %02X%02X is no Johab code",
                          line_of(johab, i + bad), b(i + bad), b(i + bad + 1));
            return {{}, buf};
        }
        i = j;
    }
    return {out, {}};
}

std::string crlf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

Text source_text(const SourceFile& f) {
    const Text j = to_johab(f.text);
    if (!j.error.empty()) return {{}, std::string(f.path) + ": " + j.error};
    if (const std::string wide = too_wide(j.bytes, ttt_width); !wide.empty())
        return {{}, std::string(f.path) + wide};
    return {crlf(j.bytes), {}};
}

Text program_text(std::string_view program) {
    const std::string own = own_source(program);
    const SourceFile* main = source(own);
    if (!main) return {{}, "no source " + own + " for lesson " + std::string(program)};
    return source_text(*main);
}

std::vector<rt::dbf::Field> table_fields() {
    return {{"CHAPTER", 'N', 1, 0}, {"LESSON", 'N', 1, 0},  {"CHAPTITLE", 'C', 30, 0},
            {"TITLE", 'C', 40, 0},  {"PROGRAM", 'C', 8, 0}, {"SOURCE", 'C', 12, 0},
            {"EXPLAIN", 'C', 12, 0}};
}

Text lesson_table() {
    std::vector<rt::dbf::Record> records;
    for (const Lesson& l : lessons) {
        Text chapter = to_johab(l.chapter_title), title = to_johab(l.title);
        if (!chapter.error.empty()) return chapter;
        if (!title.error.empty()) return title;
        const std::string name = upper(l.program);
        records.push_back({{std::to_string(l.chapter), std::to_string(l.number), chapter.bytes,
                            title.bytes, name, name + ".CCC", name + ".TTT"}});
    }
    rt::dbf::Built b = rt::dbf::build(table_fields(), records, table_year, table_month, table_day);
    return {b.bytes, b.error.empty() ? "" : "the lesson table: " + b.error};
}

std::string write_lesson_files(const fs::path& dir, const fs::path& files) {
    const Text table = lesson_table();
    if (!table.error.empty()) return table.error;
    if (!write_file(dir / "submenu.dbf", table.bytes)) return "cannot write submenu.dbf";

    // The course's shared files (lesson.h/.c, listing.h/.c) go beside the
    // programs' sources, under their own names.
    for (const SourceFile& f : lesson_source_files) {
        const std::string_view name = f.path.substr(f.path.rfind('/') + 1);
        if (name.starts_with("q")) continue;
        const Text t = source_text(f);
        if (!t.error.empty()) return t.error;
        if (!write_file(dir / std::string(name), t.bytes))
            return "cannot write " + std::string(name);
    }

    for (const Lesson& l : lessons) {
        const std::string name(l.program);
        // What the menu shell shows (.ccc) and what goes to the sources
        // (.c) is the very file the build compiled.
        const Text ccc = program_text(name);
        if (!ccc.error.empty()) return ccc.error;

        const fs::path ttt_path = files / "lessons" / (name + ".ttt");
        std::string utf8 = "The explanation of lesson " + name + " is not written yet.\n";
        if (std::ifstream in{ttt_path, std::ios::binary}) {
            std::ostringstream all;
            all << in.rdbuf();
            utf8 = all.str();
        }
        const Text ttt = to_johab(utf8);
        if (!ttt.error.empty()) return ttt_path.string() + ": " + ttt.error;
        if (const std::string wide = too_wide(ttt.bytes, ttt_width); !wide.empty())
            return ttt_path.string() + wide;
        if (!write_file(dir / (name + ".ccc"), ccc.bytes) ||
            !write_file(dir / (name + ".c"), ccc.bytes) ||
            !write_file(dir / (name + ".ttt"), crlf(ttt.bytes)))
            return "cannot write the lesson files of " + name;
    }
    return {};
}

} // namespace host
