#include "hangul/later.h"

namespace hangul {

void f_apply_effects(hlib&, far_ptr<u8>, i16) {}
void f_install_effects(hlib&) {}

} // namespace hangul
