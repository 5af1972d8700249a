// Lesson 2.1: the raw fields of every file of the current directory, as the
// DOS find record holds them. The attribute byte goes to the console as a
// character, so its low values show as the console's control glyphs (and
// 07h rings the bell).
#include "programs/lessons/kit/lesson.h"
#include "programs/lessons/lessons.h"

#include <cstring>

namespace lessons {
namespace {

// Normal, read-only, hidden and system files; no directories.
constexpr int files_only = pc::crt::FA_RDONLY | pc::crt::FA_HIDDEN | pc::crt::FA_SYSTEM;

class program final : public pc::crt::runtime {
  public:
    using runtime::runtime;

  protected:
    int main(int, char**) override {
        getcwd(now_path, 100);
        std::strcpy(sort_file, "*.*");
        resu_cnt = ffind(sort_file);
        printf("\n\n\n%s   is  %d  file  contain   ", now_path, resu_cnt);
        read_until_esc(*this);
        return 0;
    }

  private:
    int ffind(const char* pattern) {
        clrscr();
        printf("    attr        time        date        size       file name");
        int n = 0;
        ffblk f{};
        for (int done = findfirst(pattern, &f, files_only); !done; done = findnext(&f)) {
            printf("\n      %c   %10u  %10u  %10ld       %s ", f.ff_attrib, unsigned(f.ff_ftime),
                   unsigned(f.ff_fdate), f.ff_fsize, f.ff_name);
            ++n;
            getch();
        }
        return n;
    }

    char now_path[100] = {};
    char sort_file[13] = {};
    int resu_cnt = 0;
};

} // namespace

const pc::ProgramInfo q021{"q021", "lesson 2.1: the raw fields of a directory search",
                           pc::make_program<program>};

} // namespace lessons
