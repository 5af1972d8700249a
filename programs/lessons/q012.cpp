// Lesson 1.2: up to the parent directory by cutting the path at its last
// backslash, and back down into the directory the program started in.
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
        getch();

        up_path();

        chdir(new_path);
        getcwd(new_path, 100);
        printf("\n\n  Chang  Path : %s", new_path);
        getch();

        append(new_path, "\\");
        printf("\n\n  Start  Path : %s", new_path);
        append(new_path, sub_path);
        printf("\n\n  Start  Path : %s", new_path);

        chdir(new_path);
        getcwd(new_path, 100);
        printf("\n\n  Now   Path  : %s", new_path);
        while (getch() != pc::ascii::esc) {
        }
        return 0;
    }

  private:
    // strcat that stays inside the 100-byte path.
    static void append(char* path, const char* more) {
        std::size_t n = std::strlen(path);
        while (*more && n < 99)
            path[n++] = *more++;
        path[n] = 0;
    }

    // Blanks the path from its end, one character a line, up to the last
    // backslash, where the path is cut and the rest is the subdirectory.
    void up_path() {
        std::strcpy(new_path, save_path);
        for (int i = int(std::strlen(save_path)) - 1; i >= 0; --i) {
            if (save_path[i] != '\\') {
                new_path[i] = ' ';
                printf("\n  Up   Path    %s", new_path);
                continue;
            }
            new_path[i] = 0;
            // A path component is at most 12 characters (NAME.EXT).
            std::strncpy(sub_path, save_path + i + 1, sizeof sub_path - 1);
            printf("\n  Up   Path    %s", new_path);
            printf("\n  Sub  Directory  %s", sub_path);
            break;
        }
    }

    char save_path[100] = {};
    char new_path[100] = {};
    char sub_path[13] = {};
};

} // namespace

const pc::ProgramInfo q012{"q012", "lesson 1.2: up to the parent directory and back",
                           pc::make_program<program>};

} // namespace lessons
