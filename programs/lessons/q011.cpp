// Lesson 1.1: the current path, a change to a fixed directory and back.
// A path with a drive letter changes that drive's directory, not the
// current drive, so "C:DOS" is DOS below C:'s own current directory.
#include "pc/facts/scan.h"
#include "programs/lessons/lessons.h"

#include <cstring>

namespace lessons {
namespace {

class program final : public pc::crt::runtime {
  public:
    using runtime::runtime;

  protected:
    int main(int, char**) override {
        clrscr();
        getcwd(save_path, 100);
        printf("\n\n  Now  Path : %s", save_path);
        std::strcpy(new_path, "C:DOS");
        getch();

        if (chdir(new_path)) {
            printf("\n\n  %s   is  New  Path", new_path);
            getch();
        }
        std::strcpy(new_path, "C:\\DOS");
        chdir(new_path);

        getcwd(new_path, 100);
        printf("\n\n  Chang  Path : %s", new_path);
        getch();

        chdir(save_path);
        getcwd(new_path, 100);
        printf("\n\n  Start  Path : %s", new_path);
        while (getch() != pc::ascii::esc) {
        }
        return 0;
    }

  private:
    char save_path[100] = {};
    char new_path[100] = {};
};

} // namespace

const pc::ProgramInfo q011{"q011", "lesson 1.1: the current path and a change of directory",
                           pc::make_program<program>};

} // namespace lessons
