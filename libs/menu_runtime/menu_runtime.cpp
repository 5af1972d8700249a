#include "libs/menu_runtime/menu_runtime.h"

#include "libs/menu_runtime/console.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace rt {

std::string symbol_name(std::string_view name) {
    std::string s(name.substr(0, MenuRuntime::name_length));
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

MenuRuntime::MenuRuntime(pc::crt::runtime& crt, ArenaPlace place)
    : crt_(crt), arena_(crt, place), fixed_(arena_), vm_(arena_) {
    define("__QUIT", [this] { rt_quit(); });
    // RUN: the command line through the command interpreter (COMSPEC /C),
    // the terminal's hooks around it.
    define("RUN", [this] {
        const Item* p = param(1, 0);
        const std::string line = p && p->str() ? *p->str() : std::string();
        if (pre_run) pre_run();
        crt_.system(line.c_str());
        if (post_run) post_run();
    });
    define_console(*this);
}

MenuRuntime::~MenuRuntime() = default;

void MenuRuntime::define(std::string_view name, Function f) {
    symbols_[symbol_name(name)] = std::move(f);
}

bool MenuRuntime::defined(std::string_view name) const {
    return symbols_.count(symbol_name(name)) != 0;
}

std::vector<std::string> MenuRuntime::names() const {
    std::vector<std::string> out;
    for (const auto& s : symbols_)
        out.push_back(s.first);
    return out;
}

CallResult MenuRuntime::call(std::string_view name, std::vector<Param> params) {
    const auto it = symbols_.find(symbol_name(name));
    if (it == symbols_.end()) return {Item{}, "undefined function " + symbol_name(name)};
    Frame& f = frames_.emplace_back();
    f.values.reserve(params.size());
    for (Param& p : params)
        f.values.push_back(std::move(p.value));
    for (std::size_t k = 0; k < params.size(); ++k) {
        f.params.push_back(params[k].ref ? params[k].ref : &f.values[k]);
        f.by_ref.push_back(params[k].ref != nullptr);
    }
    // The frame goes whichever way the function leaves: return, exit or quit.
    struct Pop {
        MenuRuntime& r;
        ~Pop() {
            r.take_back(r.frames_.back());
            r.frames_.pop_back();
        }
    } pop{*this};
    it->second();
    return {frames_.back().result, {}};
}

MenuRuntime::Frame& MenuRuntime::top() {
    if (frames_.empty()) frames_.emplace_back(); // a call from outside any function
    return frames_.back();
}

const Item* MenuRuntime::param(int n, int i) const {
    const Frame* f = top_or_null();
    if (!f || n < 1 || n > int(f->params.size())) return nullptr;
    const Item* p = f->params[std::size_t(n - 1)];
    if (i == 0) return p;
    const Array* a = p->elements();
    if (!a || i < 1 || i > int(a->size())) return nullptr;
    return &(*a)[std::size_t(i - 1)];
}

Item* MenuRuntime::param(int n, int i) {
    return const_cast<Item*>(std::as_const(*this).param(n, i));
}

int MenuRuntime::rt_param_count() const {
    const Frame* f = top_or_null();
    return f ? int(f->params.size()) : 0;
}

u16 MenuRuntime::rt_param_type(int n) const {
    const Item* p = param(n, 0);
    if (!p) return type::nil;
    const Frame* f = top_or_null();
    return u16(p->type_bits() | (f->by_ref[std::size_t(n - 1)] ? type::by_ref : 0));
}

int MenuRuntime::rt_array_len(int n, int) const {
    const Item* p = param(n, 0);
    const Array* a = p ? p->elements() : nullptr;
    return a ? int(a->size()) : 0;
}

// A number reaches the callee as a 16-bit integer: truncated toward zero,
// then the low 16 bits, as a conversion to a C int on the 8086.
i16 MenuRuntime::rt_param_num(int n, int i) const {
    const Item* p = param(n, i);
    const double* d = p ? p->num() : nullptr;
    if (!d || !std::isfinite(*d)) return 0;
    const double t = std::trunc(*d);
    if (std::fabs(t) >= 2147483648.0) return 0;
    return i16(u16(u32(i32(t))));
}

pc::far_ptr<char> MenuRuntime::rt_param_str(int n, int i) {
    Item* p = param(n, i);
    const std::string* s = p ? p->str() : nullptr;
    if (!s) return {};
    Frame& f = top();
    for (const Lent& l : f.lent)
        if (l.n == n && l.i == i) return crt_.MK_FP<char>(l.segment, 0);
    // The bytes and a zero after them, so C string routines find the end.
    const auto seg = arena_.take(u32(s->size()) + 1);
    if (!seg) return {};
    arena_.put(*seg, s->data(), unsigned(s->size()));
    arena_.at(*seg)[long(s->size())] = 0;
    f.lent.push_back({n, i, *seg, u16(s->size())});
    return crt_.MK_FP<char>(*seg, 0);
}

u16 MenuRuntime::rt_param_strlen(int n, int i) const {
    const Item* p = param(n, i);
    const std::string* s = p ? p->str() : nullptr;
    return s ? u16(std::min<std::size_t>(s->size(), 0xFFFF)) : 0;
}

int MenuRuntime::rt_param_bool(int n) const {
    const Item* p = param(n, 0);
    const bool* b = p ? p->flag() : nullptr;
    return b && *b ? 1 : 0;
}

void MenuRuntime::take_back(Frame& f) {
    for (const Lent& l : f.lent) {
        if (Item* p = param(l.n, l.i); p && p->str() && p->str()->size() == l.length)
            arena_.get(p->str()->data(), l.segment, l.length);
        arena_.give(l.segment);
    }
    f.lent.clear();
}

void MenuRuntime::rt_release_params() {
    if (!frames_.empty()) take_back(frames_.back());
}

// A store reaches the caller only through a reference or an array element;
// into a parameter passed by value it changes nothing the caller sees.
void MenuRuntime::rt_store_num(long value, int n, int i) {
    if (Item* p = param(n, i)) *p = Item(double(value));
}

void MenuRuntime::rt_store_str(pc::far_ptr<char> src, u16 length, int n, int i) {
    Item* p = param(n, i);
    if (!p || !src) return;
    std::string s(length, '\0');
    for (u16 k = 0; k < length; ++k)
        s[k] = src[k];
    // A string lent for this parameter is no longer the item's.
    Frame& f = top();
    std::erase_if(f.lent, [&](const Lent& l) {
        if (l.n != n || l.i != i) return false;
        arena_.give(l.segment);
        return true;
    });
    *p = Item(std::move(s));
}

void MenuRuntime::rt_ret_num(i16 v) {
    top().result = Item(int(v));
}
void MenuRuntime::rt_ret_long(i32 v) {
    top().result = Item(long(v));
}
void MenuRuntime::rt_ret_bool(int flag) {
    top().result = Item(flag != 0);
}
void MenuRuntime::rt_ret_nil() {
    top().result = Item{};
}
void MenuRuntime::rt_ret_str(std::string s) {
    top().result = Item(std::move(s));
}

void MenuRuntime::rt_str_copy(pc::far_ptr<char> dst, pc::far_ptr<char> src) {
    for (u16 k = 0;; ++k) {
        const char c = src[k];
        dst[k] = c;
        if (!c || k == 0xFFFF) return;
    }
}

void MenuRuntime::rt_str_ncopy(pc::far_ptr<char> dst, pc::far_ptr<char> src, u16 count) {
    u16 k = 0;
    for (; k < count; ++k) {
        const char c = src[k];
        dst[k] = c;
        if (!c) break;
    }
    for (; k < count; ++k)
        dst[k] = 0;
}

u16 MenuRuntime::rt_str_len(pc::far_ptr<char> s) {
    u16 n = 0;
    while (n < 0xFFFF && char(s[n]))
        ++n;
    return n;
}

pc::far_ptr<char> MenuRuntime::far_copy(std::string_view bytes) {
    const auto p = fixed_.alloc(u32(bytes.size()) + 1);
    if (!p) return {};
    for (std::size_t k = 0; k < bytes.size(); ++k)
        p[long(k)] = u8(bytes[k]);
    p[long(bytes.size())] = 0;
    return crt_.MK_FP<char>(p.seg(), 0);
}

void MenuRuntime::rt_gt_colors(pc::far_ptr<u8> rec) const {
    auto put = [&](int at, u8 colour) {
        rec[at + 0] = (colour & 4) ? 0xFF : 0x00;
        rec[at + 1] = (colour & 2) ? 0xFF : 0x00;
        rec[at + 2] = (colour & 1) ? 0xFF : 0x00;
        rec[at + 3] = (colour & 8) ? 1 : 0;
    };
    put(0, fg_);
    put(4, bg_);
}

void MenuRuntime::rt_quit() {
    if (!quitting_) {
        quitting_ = true;
        while (!exit_procs_.empty()) {
            auto f = std::move(exit_procs_.back());
            exit_procs_.pop_back();
            f();
        }
    }
    crt_.exit(0);
}

} // namespace rt
