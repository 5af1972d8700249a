// Lesson 5.2: the drive letters DOS provides, from its current-directory
// table.
#include "programs/common/drive.h"
#include "programs/lessons/kit/lesson.h"
#include "programs/lessons/lessons.h"

namespace lessons {
namespace {

// Fills a table of drives, prints a line for each entry whose flags mark it present, then the
// total, and waits for Esc. The table's length and the number of present drives are kept apart,
// since entries can be skipped.
class program final : public pc::crt::runtime {
  public:
    using runtime::runtime;

  protected:
    int main(int, char**) override {
        clrscr();
        drive_tot = common::maxiDrive(*this, drive_find);
        gotoxy(1, 5);
        for (int i = 0; i < drive_tot; ++i) {
            if (!(drive_find[i].attrib & common::drive_present)) continue;
            // The entry holds a drive number counted from 0, so 2 prints as C.
            printf("\n  %c  Driver  Exist ", 'A' + drive_find[i].drive);
            ++drive_cnt;
        }
        printf("\n\n\n  Total %d Driver Contain ", drive_cnt);
        read_until_esc(*this);
        return 0;
    }

  private:
    common::DRIVE drive_find[common::max_drives] = {};
    int drive_tot = 0;
    int drive_cnt = 0;
};

} // namespace

const pc::ProgramInfo q052{"q052", "lesson 5.2: the drives that exist", pc::make_program<program>};

} // namespace lessons
