#include "pc/front/dynamic_library.h"

#include <dlfcn.h>

namespace pc::front {

DynamicLibrary::DynamicLibrary(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if ((handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL))) return;
        if (error_.empty()) error_ = dlerror();
    }
}

// A lookup through the handle also searches the libraries it loaded (GLib's
// g_string_free comes with libchafa so).
void* DynamicLibrary::symbol(const char* name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

void DynamicLibrary::close() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

} // namespace pc::front
