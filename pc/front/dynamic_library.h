// A shared library opened at run time (dlopen), so that mirtel links none of
// it and starts, and runs, where it is missing; its functions are looked up
// by name into a table of pointers. The library stays open for the rest of
// the run unless close() lets it go.
#pragma once
#include <initializer_list>
#include <string>

namespace pc::front {

class DynamicLibrary final {
  public:
    // Opens the first of `names` the dynamic linker finds.
    explicit DynamicLibrary(std::initializer_list<const char*> names);

    bool opened() const { return handle_ != nullptr; }
    // Why none of the names opened (the dynamic linker's word for the first).
    const std::string& error() const { return error_; }

    // Sets `slot` to the function `name`, or to null; the first name not
    // found is kept as missing().
    template <class F> void look_up(F& slot, const char* name) {
        slot = reinterpret_cast<F>(symbol(name));
        if (!slot && missing_.empty()) missing_ = name;
    }
    const std::string& missing() const { return missing_; }

    void close();

  private:
    void* symbol(const char* name) const;

    void* handle_ = nullptr;
    std::string error_, missing_;
};

} // namespace pc::front
