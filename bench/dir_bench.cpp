// The command interpreter's DIR of a directory of 6,000 files to the text
// screen: find first/next through the DOS kernel over the host directory,
// a line formatted for each entry and written through the C run time's
// stdout, DOS and the BIOS teletype, the page scrolling at every line.
// The floor is what a host program pays for the same listing on an 80x25
// page of two-byte cells: readdir and fstatat of each entry, its line
// formatted with snprintf, the page scrolled by one memmove of 24 rows and
// the line written into the bottom row.
#include "bench/paired.h"
#include "pc/command/interpreters.h"
#include "pc/dev/video.h"
#include "pc/machine/machine.h"
#include "tests/support/host_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

using pc::u8;
using pc::Video;

constexpr int files = 6'000;
// Beside the floor's work, DOS reads each file's attribute from the host
// and every character goes through the teletype: within twice its time.
constexpr double goal = 2.0;

struct Fixture {
    testing_support::Tree c;
    std::unique_ptr<pc::Machine> m;
    std::unique_ptr<pc::command::Interpreters> interpreters;

    Fixture() {
        char name[16];
        for (int i = 0; i < files; ++i) {
            std::snprintf(name, sizeof name, "f%05d.%s", i, i % 3 ? "txt" : "doc");
            c.file(name, std::string(std::size_t(i % 100), 'x'));
        }
        pc::MachineSettings s;
        s.pace = pc::Clock::Pace::instant;
        s.dos.mounts.push_back({'C', c.root(), "\\"});
        m = std::make_unique<pc::Machine>(s);
        interpreters =
            std::make_unique<pc::command::Interpreters>(*m, std::span<const pc::ProgramInfo>{});
    }
    // The screen's last rows show DIR's count of the files.
    bool listed() const {
        const Video& v = m->video();
        std::string row;
        for (int r = Video::rows - 3; r < Video::rows; ++r)
            for (int c = 0; c < Video::columns; ++c) row += char(v.cell(r, c).ch);
        return row.find(std::to_string(files) + " file(s)") != std::string::npos;
    }
};

// The host listing on a page of its own.
class Floor {
  public:
    explicit Floor(std::string dir) : dir_(std::move(dir)) {
        for (std::size_t i = 0; i < page_.size(); i += 2) page_[i] = ' ', page_[i + 1] = 0x07;
    }

    std::size_t list() {
        DIR* d = ::opendir(dir_.c_str());
        std::size_t n = 0;
        struct stat st;
        char line[96], base[16], ext[8];
        while (const dirent* e = ::readdir(d)) {
            if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            const char* dot = std::strchr(e->d_name, '.');
            const bool special = e->d_name[0] == '.';
            split(e->d_name, special ? nullptr : dot, base, ext);
            std::tm t;
            ::localtime_r(&st.st_mtime, &t);
            const bool is_dir = S_ISDIR(st.st_mode);
            char size[24];
            if (is_dir) std::snprintf(size, sizeof size, "<DIR>     ");
            else std::snprintf(size, sizeof size, "%lld", static_cast<long long>(st.st_size));
            const int len = std::snprintf(line, sizeof line, "%-8s %-3s %13s  %02d-%02d-%02d  %2d:%02d%c",
                                          base, ext, size, t.tm_mon + 1, t.tm_mday, t.tm_year % 100,
                                          t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12, t.tm_min,
                                          t.tm_hour < 12 ? 'a' : 'p');
            put_line(line, len);
            ++n;
        }
        ::closedir(d);
        benchmark::DoNotOptimize(page_.data());
        return n;
    }

  private:
    static void split(const char* name, const char* dot, char* base, char* ext) {
        const std::size_t b = dot ? std::size_t(dot - name) : std::strlen(name);
        for (std::size_t i = 0; i < b && i < 8; ++i) base[i] = char(std::toupper(name[i]));
        base[std::min<std::size_t>(b, 8)] = 0;
        std::size_t k = 0;
        if (dot)
            for (; dot[1 + k] && k < 3; ++k) ext[k] = char(std::toupper(dot[1 + k]));
        ext[k] = 0;
    }
    // One row up, a blank bottom row, the line written into it.
    void put_line(const char* line, int len) {
        constexpr std::size_t row = Video::columns * 2;
        std::memmove(page_.data(), page_.data() + row, row * (Video::rows - 1));
        u8* last = page_.data() + row * (Video::rows - 1);
        for (int c = 0; c < Video::columns; ++c) {
            last[2 * c] = c < len ? u8(line[c]) : ' ';
            last[2 * c + 1] = 0x07;
        }
    }
    std::string dir_;
    std::array<u8, Video::page_bytes> page_{};
};

void dir_6000(benchmark::State& st) {
    Fixture f;
    Floor floor(f.c.root());
    bench::paired(
        st, "dir 6000 to the screen", goal, [&] { f.interpreters->system("dir"); },
        [&] { benchmark::DoNotOptimize(floor.list()); });
    if (!f.listed()) st.SkipWithError("DIR did not list the files");
}

} // namespace

BENCHMARK(dir_6000)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::run(argc, argv);
}
