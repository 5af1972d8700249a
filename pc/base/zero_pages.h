// Memory that starts as zeros and costs the host nothing until it is
// written: an anonymous mapping of one T, given back to the host (and so
// zeros again) by clear(). For the large planes and RAM of the machine,
// most of which a run never touches.
#pragma once

#include <sys/mman.h>

#include <new>
#include <type_traits>

namespace pc {

template <class T> class ZeroPages {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);

  public:
    ZeroPages() {
        void* p = ::mmap(nullptr, sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        p_ = static_cast<T*>(p);
    }
    ~ZeroPages() { ::munmap(p_, sizeof(T)); }
    ZeroPages(const ZeroPages&) = delete;
    ZeroPages& operator=(const ZeroPages&) = delete;

    T& operator*() { return *p_; }
    const T& operator*() const { return *p_; }
    T* operator->() { return p_; }
    const T* operator->() const { return p_; }

    // All zeros again; the pages go back to the host.
    void clear() { ::madvise(p_, sizeof(T), MADV_DONTNEED); }

  private:
    T* p_ = nullptr;
};

} // namespace pc
