// Lesson 2.2: the current directory listed with attribute masks, times,
// dates and sizes, directories told from files.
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
        ffind(*this, sort_file, &file_cnt, &directory_cnt, {"directory", false});
        printf("\n\n\n%s   is    %d   file   contain   %d   diretory   contain  ", now_path,
               file_cnt, directory_cnt);
        read_until_esc(*this);
        return 0;
    }

  private:
    char now_path[100] = {};
    char sort_file[13] = {};
    int file_cnt = 0;
    int directory_cnt = 0;
};

} // namespace

const pc::ProgramInfo q022{"q022", "lesson 2.2: a formatted directory listing",
                           pc::make_program<program>};

} // namespace lessons
