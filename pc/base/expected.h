// The value-or-error type the machine's services return.
#pragma once
#include <cassert>
#include <utility>
#include <variant>

namespace pc {

// A value of type T or a failure of type E. Both convert implicitly, so a
// service reads `return DosError::file_not_found;` or `return handle;`.
template <class T, class E> class [[nodiscard]] expected {
  public:
    expected(T v) : v_(std::in_place_index<0>, std::move(v)) {}
    expected(E e) : v_(std::in_place_index<1>, e) {}

    bool has_value() const { return v_.index() == 0; }
    explicit operator bool() const { return has_value(); }
    T& value() {
        assert(has_value());
        return std::get<0>(v_);
    }
    const T& value() const {
        assert(has_value());
        return std::get<0>(v_);
    }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    E error() const {
        assert(!has_value());
        return std::get<1>(v_);
    }

  private:
    std::variant<T, E> v_;
};

template <class E> class [[nodiscard]] expected<void, E> {
  public:
    expected() = default;
    expected(E e) : failed_(true), e_(e) {}

    bool has_value() const { return !failed_; }
    explicit operator bool() const { return has_value(); }
    E error() const {
        assert(failed_);
        return e_;
    }

  private:
    bool failed_ = false;
    E e_{};
};

} // namespace pc
