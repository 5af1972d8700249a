/*
 * Turns call text into a list of calls, then runs such a list on the runtime and writes a
 * transcript. One position moves forward through the text; the reading methods return false after
 * storing a reason, and the outermost loop adds the column. A syntax error empties the list, so a
 * mistake in the last call keeps the earlier ones from running too.
 */
#include "libs/menu_runtime/call_text.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace rt {

namespace {

// Recursive descent: call reads each argument through value, and array calls value again for its
// elements, so arrays nest. It keeps only a view, so the text must outlive it.
class Parser {
  public:
    explicit Parser(std::string_view t) : t_(t) {}

    ParsedCalls all() {
        ParsedCalls out;
        for (;;) {
            skip();
            if (done()) break;
            CallText c;
            if (!call(c)) {
                // The position stays where reading stopped and counts from 0: "F(" ends at
                // position 2 and reports column 3.
                out.error = error_ + " at column " + std::to_string(pos_ + 1);
                out.calls.clear();
                return out;
            }
            out.calls.push_back(std::move(c));
            skip();
            // The ';' separates calls but may also end the text: "A();" gives one call, while
            // "A();;" fails for want of a name.
            if (peek() == ';')
                ++pos_;
            else if (!done()) {
                out.error = "expected ';' at column " + std::to_string(pos_ + 1);
                out.calls.clear();
                return out;
            }
        }
        return out;
    }

  private:
    bool done() const { return pos_ >= t_.size(); }
    char peek() const { return done() ? '\0' : t_[pos_]; }
    void skip() {
        while (!done() && std::isspace(static_cast<unsigned char>(t_[pos_])))
            ++pos_;
    }
    bool fail(const char* why) {
        error_ = why;
        return false;
    }

    bool call(CallText& c) {
        while (!done() && (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_'))
            c.name += t_[pos_++];
        if (c.name.empty()) return fail("expected a function name");
        skip();
        if (peek() != '(') return fail("expected '('");
        ++pos_;
        skip();
        // The empty list is settled before the loop, because the loop demands a value after each
        // comma: "F(1,)" is an error.
        if (peek() == ')') {
            ++pos_;
            return true;
        }
        for (;;) {
            skip();
            bool ref = false;
            if (peek() == '@') {
                ref = true;
                ++pos_;
            }
            Item v;
            if (!value(v)) return false;
            c.args.push_back(std::move(v));
            c.by_ref.push_back(ref);
            skip();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ')') {
                ++pos_;
                return true;
            }
            return fail("expected ',' or ')'");
        }
    }

    bool value(Item& v) {
        skip();
        const char c = peek();
        if (c == '"' || c == '\'') return string(v);
        if (c == '{') return array(v);
        if (c == '.') {
            const std::string_view w = t_.substr(pos_, 3);
            // Both dots are required, so ".5" falls through to the number reader.
            if (w.size() == 3 && w[2] == '.' && std::strchr("TtFfYyNn", w[1])) {
                v = Item(bool(std::strchr("TtYy", w[1])));
                pos_ += 3;
                return true;
            }
        }
        if (t_.substr(pos_, 3) == "NIL" || t_.substr(pos_, 3) == "nil") {
            pos_ += 3;
            v = Item{};
            return true;
        }
        // Dates come before numbers, since strtod would take the 0 and leave the "d". In
        // 0d19991231 the divisions give 1999, 12 and 31.
        if (t_.substr(pos_, 2) == "0d" && pos_ + 10 <= t_.size()) {
            const std::string d(t_.substr(pos_ + 2, 8));
            if (d.find_first_not_of("0123456789") == std::string::npos) {
                const int n = std::atoi(d.c_str());
                v = Item(Date::from_ymd(n / 10000, n / 100 % 100, n % 100));
                pos_ += 10;
                return true;
            }
        }
        return number(v);
    }

    bool number(Item& v) {
        // strtod needs a terminating zero, which a view doesn't promise, hence the copy; the
        // length used there moves the position here.
        const std::string rest(t_.substr(pos_));
        char* end = nullptr;
        const double d = std::strtod(rest.c_str(), &end);
        if (end == rest.c_str()) return fail("expected a value");
        pos_ += std::size_t(end - rest.c_str());
        v = Item(d);
        return true;
    }

    bool string(Item& v) {
        const char q = t_[pos_++];
        std::string s;
        while (!done() && t_[pos_] != q) {
            // A backslash takes the next character as it stands, so \n gives the letter n and not
            // a line break.
            if (t_[pos_] == '\\' && pos_ + 1 < t_.size()) ++pos_;
            s += t_[pos_++];
        }
        if (done()) return fail("unterminated string");
        ++pos_;
        v = Item(std::move(s));
        return true;
    }

    bool array(Item& v) {
        ++pos_;
        Array a;
        skip();
        if (peek() == '}') {
            ++pos_;
            v = Item::array();
            return true;
        }
        for (;;) {
            Item e;
            if (!value(e)) return false;
            a.push_back(std::move(e));
            skip();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == '}') {
                ++pos_;
                v = Item::array(std::move(a));
                return true;
            }
            return fail("expected ',' or '}'");
        }
    }

    std::string_view t_;
    std::size_t pos_ = 0;
    std::string error_;
};

} // namespace

ParsedCalls parse_calls(std::string_view text) {
    return Parser(text).all();
}

std::string run_calls(MenuRuntime& rt, const std::vector<CallText>& calls, int* failures) {
    std::string out;
    for (const CallText& c : calls) {
        // By-reference parameters are bound to these elements, so the vector must not grow or
        // shrink until the results are printed below.
        std::vector<Item> refs = c.args; // the caller's variables
        std::vector<Param> params;
        std::string shown = c.name + "(";
        for (std::size_t k = 0; k < c.args.size(); ++k) {
            // The parameters are put into words before the call, so the transcript shows them as
            // passed even if the call changes them.
            shown += (k ? ", " : "") + std::string(c.by_ref[k] ? "@" : "") + to_text(c.args[k]);
            params.push_back(c.by_ref[k] ? Param::by_ref(refs[k]) : Param{refs[k]});
        }
        shown += ")";
        const CallResult r = rt.call(c.name, std::move(params));
        // A failed call leaves its error in the transcript and the next call still runs.
        if (!r.error.empty()) {
            out += shown + ": " + r.error + "\n";
            if (failures) ++*failures;
            continue;
        }
        out += shown + " -> " + to_text(r.value);
        for (std::size_t k = 0; k < refs.size(); ++k)
            if (c.by_ref[k] || refs[k].elements())
                out += "  [" + std::to_string(k + 1) + "] " + to_text(refs[k]);
        out += "\n";
    }
    return out;
}

} // namespace rt
