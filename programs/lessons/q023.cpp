// Lesson 2.3: the listing of the first subdirectory of the current
// directory. The path is put together by hand, so in a root directory it
// has two backslashes after the drive, and without a subdirectory it ends
// in a backslash; either goes to DOS as it stands.
#include "programs/lessons/kit/lesson.h"
#include "programs/lessons/lessons.h"
#include "programs/lessons/listing.h"

#include <cstring>

namespace lessons {
namespace {

class program final : public pc::crt::runtime {
  public:
    using runtime::runtime;

  protected:
    int main(int, char**) override {
        getcwd(now_path, 100);
        std::strcpy(sort_file, "*.*");
        dfind(sort_file, dir_name);
        std::strcpy(new_path, now_path);
        std::strcat(new_path, "\\");
        std::strcat(new_path, dir_name);
        chdir(new_path);
        ffind(*this, sort_file, &file_cnt, &directory_cnt, {"Directory", true});
        printf("\n\n\n%s   is    %d    file    contain    %d    diretory    contain  ", new_path,
               file_cnt, directory_cnt);
        chdir(now_path);
        read_until_esc(*this);
        return 0;
    }

  private:
    // The first subdirectory other than "." and "..", into `name`; `name`
    // stays as it is when there is none.
    void dfind(const char* pattern, char* name) {
        ffblk f{};
        for (int done = findfirst(pattern, &f, pc::crt::FA_DIREC); !done; done = findnext(&f)) {
            if ((f.ff_attrib & pc::crt::FA_DIREC) && std::strcmp(f.ff_name, ".") != 0 &&
                std::strcmp(f.ff_name, "..") != 0) {
                std::strcpy(name, f.ff_name);
                return;
            }
        }
    }

    char now_path[100] = {};
    char sort_file[13] = {};
    char dir_name[13] = {};
    char new_path[100] = {};
    int file_cnt = 0;
    int directory_cnt = 0;
};

} // namespace

const pc::ProgramInfo q023{"q023", "lesson 2.3: the listing of the first subdirectory",
                           pc::make_program<program>};

} // namespace lessons
