// The shell's run time: the symbol table through which the shell calls the
// library's functions by name, the calling interface those functions read
// their parameters and set their results through, the run time's memory,
// the terminal's current colour and the orderly end of the run.
//
// A call runs in a frame: its parameters (by value or by reference to the
// caller's item), its result (NIL until set) and the string parameters
// lent to the callee as writable bytes in the PC's memory. When the call
// returns, or at rt_release_params, the bytes are taken back into the
// items they came from, so that what the callee wrote into an array
// element's or a by-reference string shows in the caller's item.
#pragma once
#include "libs/menu_runtime/gt_table.h"
#include "libs/menu_runtime/heap.h"
#include "libs/menu_runtime/item.h"
#include "pc/crt/runtime.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// One parameter of a call: a value, or a reference to the caller's item.
struct Param {
    Item value;
    Item* ref = nullptr;
    static Param by_ref(Item& i) { return {Item{}, &i}; }
};

struct CallResult {
    Item value;
    std::string error; // empty when the function ran
};

class MenuRuntime final {
  public:
    using Function = std::function<void()>;
    // The significant length of a name in the symbol table.
    static constexpr std::size_t name_length = 10;

    explicit MenuRuntime(pc::crt::runtime& crt, ArenaPlace place = {});
    ~MenuRuntime();
    MenuRuntime(const MenuRuntime&) = delete;
    MenuRuntime& operator=(const MenuRuntime&) = delete;

    pc::crt::runtime& crt() { return crt_; }

    // --- symbol table: names are case-blind and cut to ten characters ---
    void define(std::string_view name, Function f);
    bool defined(std::string_view name) const;
    std::vector<std::string> names() const;
    CallResult call(std::string_view name, std::vector<Param> params = {});

    // --- the calling interface, for the function being called ---
    int rt_param_count() const;
    u16 rt_param_type(int n) const;
    int rt_array_len(int n, int = 0) const;
    i16 rt_param_num(int n, int i = 0) const;
    pc::far_ptr<char> rt_param_str(int n, int i = 0);
    u16 rt_param_strlen(int n, int i = 0) const;
    int rt_param_bool(int n) const;
    void rt_store_num(long value, int n, int i = 0);
    void rt_store_str(pc::far_ptr<char> p, u16 length, int n, int i = 0);
    void rt_release_params();
    void rt_ret_num(i16 v);
    void rt_ret_long(i32 v);
    void rt_ret_bool(int flag);
    void rt_ret_nil();
    void rt_ret_str(std::string s);

    // --- memory ---
    pc::far_ptr<u8> rt_mem_alloc(u32 bytes) { return fixed_.alloc(bytes); }
    void rt_mem_free(pc::far_ptr<u8> p) { fixed_.free(p); }
    u16 rt_vm_alloc(u32 bytes) { return vm_.alloc(bytes); }
    pc::far_ptr<u8> rt_vm_lock(u16 h) { return vm_.lock(h); }
    void rt_vm_unlock(u16 h) { vm_.unlock(h); }
    void rt_vm_free(u16 h) { vm_.free(h); }
    FixedMemory& fixed() { return fixed_; }
    VirtualMemory& vm() { return vm_; }

    // --- far strings ---
    static void rt_str_copy(pc::far_ptr<char> dst, pc::far_ptr<char> src);
    // At most `count` bytes; stops after a zero byte and pads with zeros.
    static void rt_str_ncopy(pc::far_ptr<char> dst, pc::far_ptr<char> src, u16 count);
    static u16 rt_str_len(pc::far_ptr<char> s);
    // A copy of `length` bytes in the arena, for tests and callers from C++.
    pc::far_ptr<char> far_copy(std::string_view bytes);

    // --- the terminal's colour ---
    // Colour numbers 0-15 (bit 0 blue, 1 green, 2 red, 3 bright).
    void set_color(u8 fg, u8 bg) {
        fg_ = fg;
        bg_ = bg;
    }
    // Foreground red, green, blue, flags, then the background's: a
    // component is FFh when the colour has it, the flags byte is 1 for a
    // bright colour.
    void rt_gt_colors(pc::far_ptr<u8> record) const;
    u8 color_fg() const { return fg_; }
    u8 color_bg() const { return bg_; }

    // --- the end of the run ---
    // Procedures the run calls when it ends, last registered first.
    void at_quit(std::function<void()> f) { exit_procs_.push_back(std::move(f)); }
    // Ends the program in order: the exit procedures, the open calls'
    // string parameters, then the program's exit. Does not return.
    [[noreturn]] void rt_quit();

    // Hooks the terminal layer fills: called before and after RUN.
    Function pre_run, post_run;
    // The terminal's entries, filled by the display library (console.h).
    Terminal gt;
    // What the console functions keep from call to call: SETCURSOR's shape
    // (0 none, 1 normal, 2 lower half, 3 full, 4 upper half) and the
    // SETBLINK and NOSNOW toggles.
    struct ConsoleState {
        i16 cursor = 1;
        bool blink = true, snow = false;
    } console;

  private:
    struct Lent {
        int n, i;
        u16 segment;
        u16 length;
    };
    struct Frame {
        std::vector<Item> values;
        std::vector<Item*> params; // the items the parameters denote
        std::vector<bool> by_ref;
        Item result;
        std::vector<Lent> lent;
    };
    const Item* param(int n, int i) const;
    Item* param(int n, int i);
    void take_back(Frame& f);
    Frame& top();
    const Frame* top_or_null() const { return frames_.empty() ? nullptr : &frames_.back(); }

    pc::crt::runtime& crt_;
    Arena arena_;
    FixedMemory fixed_;
    VirtualMemory vm_;
    std::map<std::string, Function, std::less<>> symbols_;
    std::deque<Frame> frames_; // stays put while nested calls push
    std::vector<std::function<void()>> exit_procs_;
    u8 fg_ = 7, bg_ = 0;
    bool quitting_ = false;
};

// The name as the symbol table keys it.
std::string symbol_name(std::string_view name);

} // namespace rt
