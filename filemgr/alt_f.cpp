// The Alt commands.
#include "filemgr/quor.h"

namespace filemgr {

namespace {
constexpr int k_alt_d = 32, k_alt_c = 46, k_alt_m = 50;
} // namespace

int quor::alt_f(int alt_key, const char* mfile_name, int mfile_attr, i32 msize, int file_no) {
    if (alt_key == k_alt_c) return copy_cmd(1, mfile_name, mfile_attr, msize, file_no);
    if (alt_key == k_alt_m) return copy_cmd(2, mfile_name, mfile_attr, msize, file_no);
    if (alt_key == k_alt_d) return del_cmd(mfile_name, mfile_attr, msize, file_no);
    return not_command;
}

} // namespace filemgr
