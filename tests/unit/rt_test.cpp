// The shell's run time: the calling interface's conversions, string
// parameters lent as writable bytes, stores, memory, colours and the end
// of the run.
#include "libs/menu_runtime/call_text.h"
#include "libs/menu_runtime/menu_runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace rt;

struct Host final : pc::crt::runtime {
    using runtime::runtime;
    std::function<int()> body;
    int main(int, char**) override { return body ? body() : 0; }
};

struct Rt : ::testing::Test {
    pc::Machine m;
    Host host{m};
    MenuRuntime r{host};
    // Runs `f` as the body of a function called with `params`.
    CallResult with(std::vector<Param> params, std::function<void()> f) {
        r.define("PROBE", std::move(f));
        return r.call("probe", std::move(params));
    }
    std::string read(pc::far_ptr<char> p, int n) {
        std::string s;
        for (int k = 0; k < n; ++k) s += char(p[k]);
        return s;
    }
};

TEST_F(Rt, ParametersConvertAsTheLibraryReadsThem) {
    Item ref = 5;
    struct Row {
        int n;
        u16 type;
        i16 num;
        u16 len;
        int flag;
    };
    const Row rows[] = {
        {1, type::numeric, 3, 0, 0},           // 3.9 truncates
        {2, type::numeric, -3, 0, 0},          // -3.9 toward zero
        {3, type::numeric, 4464, 0, 0},        // 70000: the low 16 bits
        {4, type::character, 0, 5, 0},         // "12abc" is not a number
        {5, type::logical, 0, 0, 1},
        {6, type::nil, 0, 0, 0},
        {7, type::array, 0, 0, 0},
        {8, type::numeric | type::by_ref, 5, 0, 0},
        {9, type::date, 0, 0, 0},
        {10, type::nil, 0, 0, 0},              // missing
    };
    with({{3.9}, {-3.9}, {70000}, {"12abc"}, {true}, {Item{}}, {Item::array({1, 2})},
          Param::by_ref(ref), {Date::from_ymd(1997, 12, 25)}},
         [&] {
             EXPECT_EQ(r.rt_param_count(), 9);
             for (const Row& row : rows) {
                 SCOPED_TRACE(row.n);
                 EXPECT_EQ(r.rt_param_type(row.n), row.type);
                 EXPECT_EQ(r.rt_param_num(row.n), row.num);
                 EXPECT_EQ(r.rt_param_strlen(row.n), row.len);
                 EXPECT_EQ(r.rt_param_bool(row.n), row.flag);
                 EXPECT_EQ(bool(r.rt_param_str(row.n)), row.type == type::character);
             }
             EXPECT_EQ(r.rt_array_len(7), 2);
             EXPECT_EQ(r.rt_param_num(7, 2), 2);
             EXPECT_EQ(r.rt_param_num(7, 3), 0); // past the end
             EXPECT_EQ(r.rt_array_len(1), 0);
         });
}

TEST_F(Rt, StringParametersAreWritableAndComeBackToTheirItems) {
    Item arr = Item::array({"abc", "xyz"});
    Item byref = "hello";
    Item byval = "keep";
    with({{arr}, Param::by_ref(byref), {byval}}, [&] {
        auto e = r.rt_param_str(1, 2);
        EXPECT_EQ(read(e, 4), std::string("xyz\0", 4)); // zero after the bytes
        e[0] = 'X';
        EXPECT_EQ(r.rt_param_str(1, 2).seg(), e.seg()); // the same loan again
        r.rt_param_str(2)[4] = '!';
        r.rt_param_str(3)[0] = 'K';
        EXPECT_EQ(*byref.str(), "hello"); // not before the loan ends
        r.rt_release_params();
        EXPECT_EQ(*byref.str(), "hell!");
    });
    EXPECT_EQ(*(*arr.elements())[1].str(), "Xyz");
    EXPECT_EQ(*byval.str(), "keep"); // the callee wrote its own copy
}

TEST_F(Rt, StoresReachReferencesAndElementsOnly) {
    Item n = 1, s = "", v = 7;
    Item arr = Item::array({0, 0, 0});
    with({Param::by_ref(n), Param::by_ref(s), {v}, {arr}}, [&] {
        r.rt_store_num(-2, 1);
        r.rt_store_str(r.far_copy(std::string("a\0b", 3)), 3, 2);
        r.rt_store_num(9, 3);
        r.rt_store_num(63, 4, 1);
        r.rt_store_num(1, 4, 4); // no element 4: nothing happens
    });
    EXPECT_EQ(*n.num(), -2);
    EXPECT_EQ(*s.str(), std::string("a\0b", 3));
    EXPECT_EQ(*v.num(), 7);
    EXPECT_EQ(to_text(arr), "{63, 0, 0}");
}

TEST_F(Rt, ResultsAreNilUnlessSet) {
    EXPECT_TRUE(with({}, [] {}).value.is_nil());
    EXPECT_EQ(*with({}, [&] { r.rt_ret_num(-1); }).value.num(), -1);
    EXPECT_EQ(*with({}, [&] { r.rt_ret_long(100000); }).value.num(), 100000);
    EXPECT_EQ(*with({}, [&] { r.rt_ret_bool(2); }).value.flag(), true);
    EXPECT_TRUE(with({}, [&] {
                    r.rt_ret_num(1);
                    r.rt_ret_nil();
                }).value.is_nil());
}

TEST_F(Rt, SymbolNamesAreCaseBlindAndCutToTenCharacters) {
    int hits = 0;
    r.define("h_scrright", [&] { ++hits; });
    EXPECT_TRUE(r.defined("H_SCRRIGHT"));
    EXPECT_TRUE(r.call("H_SCRRIGHTX").error.empty()); // the 11th letter does not count
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(r.call("H_NOSUCH").error, "undefined function H_NOSUCH");
}

TEST_F(Rt, FixedMemoryRunsDryAtItsLimitAndBlocksDoNotOverlap) {
    r.fixed().set_limit(100);
    auto a = r.rt_mem_alloc(60);
    auto b = r.rt_mem_alloc(40);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(r.rt_mem_alloc(1));
    EXPECT_GE(b.linear(), a.linear() + 60);
    r.rt_mem_free(a);
    EXPECT_TRUE(r.rt_mem_alloc(60));
    r.fixed().set_limit(std::nullopt);
    EXPECT_FALSE(r.rt_mem_alloc(0));
    EXPECT_FALSE(r.rt_mem_alloc(0x10000)); // larger than a segment
    // The arena itself ends: its 192 KiB hold three more 64000-byte blocks.
    int got = 0;
    while (r.rt_mem_alloc(64000) && got < 10) ++got;
    EXPECT_EQ(got, 3);
}

TEST_F(Rt, VirtualMemoryLocksNestAndKeepTheBytes) {
    const u16 h = r.rt_vm_alloc(10);
    ASSERT_NE(h, 0);
    auto p = r.rt_vm_lock(h);
    p[3] = 0x42;
    auto q = r.rt_vm_lock(h); // nested: the same place
    EXPECT_EQ(q.linear(), p.linear());
    r.rt_vm_unlock(h);
    EXPECT_EQ(r.vm().locks(h), 1);
    p[4] = 0x43; // still locked
    r.rt_vm_unlock(h);
    EXPECT_EQ(r.vm().locks(h), 0);
    auto fill = r.rt_mem_alloc(16); // takes the place the block left
    fill[3] = 0;
    auto again = r.rt_vm_lock(h);
    EXPECT_EQ(again[3], 0x42);
    EXPECT_EQ(again[4], 0x43);
    r.rt_vm_free(h);
    EXPECT_FALSE(r.rt_vm_lock(h));
    EXPECT_FALSE(r.rt_vm_lock(0));
}

TEST_F(Rt, TerminalColourRecord) {
    auto rec = r.rt_mem_alloc(8);
    r.rt_gt_colors(rec);
    const u8 start[8] = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}; // white on black
    for (int k = 0; k < 8; ++k) EXPECT_EQ(rec[k], start[k]) << k;
    r.set_color(14, 1); // yellow on blue
    r.rt_gt_colors(rec);
    const u8 yb[8] = {0xFF, 0xFF, 0x00, 1, 0, 0, 0xFF, 0};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(rec[k], yb[k]) << k;
}

TEST_F(Rt, QuitRunsTheExitProceduresLastFirstAndEndsTheProgram) {
    std::string order;
    Item arr = Item::array({"ab"});
    r.at_quit([&] { order += "1"; });
    r.at_quit([&] { order += "2"; });
    r.define("__QUIT", [&] { r.rt_quit(); });
    r.define("OUTER", [&] {
        r.rt_param_str(1, 1)[0] = 'Z';
        r.call("__QUIT");
        order += "returned";
    });
    host.body = [&] {
        r.call("OUTER", {{arr}});
        order += "after";
        return 3;
    };
    EXPECT_EQ(host.run({"OPRAL.EXE"}), 0);
    EXPECT_EQ(order, "21");
    EXPECT_EQ(*(*arr.elements())[0].str(), "Zb"); // the open call's loan came back
}

TEST(CallText, ParsesLiteralsAndReportsErrors) {
    auto p = parse_calls(" h_setrgb(1, -2.5, \"a\\\"b\", 'c'); H_X({.T., .f., NIL, {}}, @0d19971225) ;");
    ASSERT_EQ(p.error, "");
    ASSERT_EQ(p.calls.size(), 2u);
    EXPECT_EQ(p.calls[0].name, "h_setrgb");
    std::string shown;
    for (auto& a : p.calls[0].args) shown += to_text(a) + " ";
    EXPECT_EQ(shown, "1 -2.5 \"a\\\"b\" \"c\" ");
    EXPECT_EQ(to_text(p.calls[1].args[0]), "{.T., .F., NIL, {}}");
    EXPECT_EQ(to_text(p.calls[1].args[1]), "0d19971225");
    EXPECT_TRUE(p.calls[1].by_ref[1]);

    const std::pair<const char*, const char*> bad[] = {
        {"H_X(", "expected a value at column 5"},
        {"H_X(1", "expected ',' or ')' at column 6"},
        {"H_X('ab)", "unterminated string at column 9"},
        {"H_X() H_Y()", "expected ';' at column 7"},
        {"(1)", "expected a function name at column 1"},
    };
    for (auto [text, err] : bad) EXPECT_EQ(parse_calls(text).error, err) << text;
}

TEST_F(Rt, TranscriptShowsResultsAndWhatCallsStored) {
    r.define("H_GETRGB", [&] {
        for (int i = 1; i <= 3; ++i) r.rt_store_num(10 * i, 2, i);
    });
    r.define("H_INC", [&] { r.rt_store_num(r.rt_param_num(1) + 1, 1); r.rt_ret_num(1); });
    const auto p = parse_calls("H_GETRGB(1, {0, 0, 0}); h_inc(@4); H_NONE()");
    EXPECT_EQ(run_calls(r, p.calls), "H_GETRGB(1, {0, 0, 0}) -> NIL  [2] {10, 20, 30}\n"
                                     "h_inc(@4) -> 1  [1] 5\n"
                                     "H_NONE(): undefined function H_NONE\n");
}

} // namespace
