// Callback strings: a small, closed grammar. Statements are operation names with literal
// arguments (numbers, quoted texts, vectors, and a Tag lookup); the platform commands set and
// close are built in. Quoted text is data only and never evaluated.
#include <cmath>

#include "runtime/error.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/script/operations.hpp"

namespace rt::script {

namespace {

// Arg is declared ahead because Call holds Args and an Arg can hold a Call, which makes nested
// calls recursive.
struct Arg;

// One parsed statement: an operation name and its arguments in source order. A name written
// without parentheses has no arguments.
struct Call {
    std::string name;
    std::vector<Arg> args;
};

// Either a literal Value, or a nested call held in call. argument() allows only findobj as a
// nested call, and evaluate_arg runs it when the statement runs, not while parsing.
struct Arg {
    enum class Kind { Value, Call } kind = Kind::Value;
    Value value;
    std::shared_ptr<Call> call;
};

class Parser {
  public:
    explicit Parser(std::string_view s) : s_(s) {}

    // Statements are separated by ';' or ',', and one trailing separator is allowed. A text made
    // only of a single separator yields nothing. For example, "a;;b" fails with "name expected",
    // because statement() meets the second ';'.
    std::vector<Call> parse() {
        std::vector<Call> stmts;
        ws();
        // A lone leading separator must be the whole text: ";" gives no statements, while "; a"
        // fails with "end of text expected".
        if (!at_end() && is_sep(peek())) {
            // no statement, only the closing separator: no action
            ++pos_;
            ws();
            if (!at_end()) fail("end of text expected");
        }
        if (at_end()) return stmts;
        stmts.push_back(statement());
        while (true) {
            ws();
            if (at_end()) break;
            if (!is_sep(peek())) fail("';' or ',' expected");
            ++pos_;
            ws();
            if (at_end()) break;  // a trailing separator ends the text
            stmts.push_back(statement());
        }
        return stmts;
    }

  private:
    static bool is_sep(char c) { return c == ';' || c == ','; }
    // ASCII only, whatever the locale: a name is letters, digits and "_".
    static bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool is_digit(char c) { return c >= '0' && c <= '9'; }
    static bool is_name_char(char c) { return is_letter(c) || is_digit(c) || c == '_'; }
    bool at_end() const { return pos_ >= s_.size(); }
    char peek() const { return at_end() ? '\0' : s_[pos_]; }
    void ws() {
        while (!at_end() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }
    // Reports whether any whitespace was skipped. vector() uses this to accept blanks in place of
    // commas.
    bool blanks() {
        std::size_t start = pos_;
        ws();
        return pos_ > start;
    }
    // The position is reported 1-based and points at the character where parsing stopped.
    [[noreturn]] void fail(const std::string& why) const {
        throw Error("Invalid callback string (" + why + " at character " +
                    std::to_string(pos_ + 1) + "): " + std::string(s_));
    }

    std::string name() {
        if (!is_letter(peek())) fail("name expected");
        std::size_t start = pos_;
        while (!at_end() && is_name_char(s_[pos_])) ++pos_;
        return std::string(s_.substr(start, pos_ - start));
    }

    // The Level guard decrements depth_ on every way out, including the exception thrown by
    // fail(), so depth_ counts only the statements still open.
    Call statement() {
        // Calls nest only through findobj inside an argument; the programs nest two deep. The
        // bound keeps a hostile string from exhausting the stack.
        struct Level {
            int& depth;
            ~Level() { --depth; }
        } level{depth_};
        if (++depth_ > kMaxNesting) fail("calls nested too deeply");
        Call c;
        c.name = name();
        // A name not followed by "(" is a call with no arguments, as in "close". The position goes
        // back to just after the name, so the caller handles the blanks it skipped.
        std::size_t save = pos_;
        ws();
        if (peek() != '(') {
            pos_ = save;
            return c;
        }
        ++pos_;
        ws();
        if (peek() == ')') {
            ++pos_;
            return c;
        }
        c.args.push_back(argument());
        while (true) {
            ws();
            if (peek() == ')') {
                ++pos_;
                return c;
            }
            if (peek() != ',') fail("',' or ')' expected");
            ++pos_;
            ws();
            c.args.push_back(argument());
        }
    }

    // The first character picks the kind of argument: a quote means text, "[" means a vector, a
    // letter means a nested call, and anything else means a number. "Inf" and "NaN" are numbers,
    // but "Info" is read as a call and then rejected unless it is findobj.
    Arg argument() {
        Arg a;
        char c = peek();
        if (c == '\'') {
            a.value = Value(text());
        } else if (c == '[') {
            a.value = Value(vector());
        } else if (is_letter(c) && !starts_number()) {
            Call inner = statement();
            if (inner.name != "findobj") fail("only findobj may be called inside arguments");
            a.kind = Arg::Kind::Call;
            a.call = std::make_shared<Call>(std::move(inner));
        } else {
            a.value = Value(number());
        }
        return a;
    }

    // Only whole words count, so "NaNx" and "Inf_1" are not numbers.
    bool starts_number() const {
        auto rest = s_.substr(pos_);
        auto word_is = [&](std::string_view w) {
            if (rest.substr(0, w.size()) != w) return false;
            char after = rest.size() > w.size() ? rest[w.size()] : '\0';
            return !is_name_char(after);
        };
        return word_is("NaN") || word_is("Inf");
    }

    // A doubled quote stands for one quote, so 'it''s' gives it's. No other escapes exist, and a
    // backslash is kept as typed.
    std::string text() {
        ++pos_;  // opening quote
        std::string out;
        while (true) {
            if (at_end()) fail("unterminated text");
            char c = s_[pos_++];
            if (c == '\'') {
                if (peek() == '\'') {
                    out += '\'';
                    ++pos_;
                    continue;
                }
                return out;
            }
            out += c;
        }
    }

    // Numbers are separated by commas, by blanks, or by both. "[1 2,3]" gives {1,2,3}. "[1,]"
    // fails because a number must follow the comma. "[1-2]" fails because neither a blank nor a
    // comma comes before "-".
    std::vector<double> vector() {
        ++pos_;  // [
        std::vector<double> out;
        ws();
        if (peek() == ']') {
            ++pos_;
            return out;
        }
        out.push_back(number());
        while (true) {
            bool had_blanks = blanks();
            if (peek() == ']') {
                ++pos_;
                return out;
            }
            if (peek() == ',') {
                ++pos_;
                ws();
            } else if (!had_blanks) {
                fail("blank or ',' expected between numbers");
            }
            out.push_back(number());
        }
    }

    // The characters are first scanned to check their shape. Then the whole span, sign included,
    // is converted by str2num. "1." and ".5" are accepted, while "." and "1e" fail. NaN and Inf
    // are returned directly, and any sign in front of NaN is ignored.
    double number() {
        std::size_t start = pos_;
        bool negative = false;
        if (peek() == '+' || peek() == '-') {
            negative = peek() == '-';
            ++pos_;
        }
        auto rest = s_.substr(pos_);
        if (rest.substr(0, 3) == "NaN") {
            pos_ += 3;
            return NAN;
        }
        if (rest.substr(0, 3) == "Inf") {
            pos_ += 3;
            return negative ? -INFINITY : INFINITY;
        }
        std::size_t digits = 0;
        while (is_digit(peek())) ++pos_, ++digits;
        if (peek() == '.') {
            ++pos_;
            while (is_digit(peek())) ++pos_, ++digits;
        }
        if (digits == 0) fail("number expected");
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            if (peek() == '+' || peek() == '-') ++pos_;
            std::size_t exp_digits = 0;
            while (is_digit(peek())) ++pos_, ++exp_digits;
            if (exp_digits == 0) fail("exponent expected");
        }
        // read as typed numbers are, which does not depend on the user's locale
        std::vector<double> value = rt::str2num(s_.substr(start, pos_ - start));
        // The scanned span must convert to exactly one number.
        if (value.size() != 1) fail("number expected");
        return value[0];
    }

    // Limits how many statement() calls may be open at once; the count is checked on entry.
    static constexpr int kMaxNesting = 100;
    std::string_view s_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

// Literals are returned unchanged. For findobj, each pair is evaluated recursively (names must be
// text) into search criteria. The found handles come back as a column: three matches give a 3x1
// matrix, and none give 0x0.
Value evaluate_arg(const Arg& a) {
    if (a.kind == Arg::Kind::Value) return a.value;
    const Call& c = *a.call;  // findobj('Prop', value, ...)
    if (c.args.size() % 2 != 0) throw Error("findobj takes property name and value pairs.");
    gfx::Props criteria;
    for (std::size_t i = 0; i < c.args.size(); i += 2) {
        Value name = evaluate_arg(c.args[i]);
        if (!name.is_text()) throw Error("findobj takes property name and value pairs.");
        criteria.emplace_back(name.text(), evaluate_arg(c.args[i + 1]));
    }
    auto found = gfx::findobj(criteria);
    gfx::Matrix m(found.size(), found.empty() ? 0 : 1);
    m.data = found;
    return Value(m);
}

// The first argument holds one or more handles, followed by name and value pairs. The handles are
// processed in order, and each is checked just before it is set, so handles before an invalid one
// have already been changed when the error is thrown.
void run_set(const std::vector<Value>& args) {
    if (args.empty() || !args[0].is_numbers()) throw Error("set needs a handle.");
    if ((args.size() - 1) % 2 != 0) throw Error("set takes property name and value pairs.");
    gfx::Props props;
    for (std::size_t i = 1; i < args.size(); i += 2) {
        if (!args[i].is_text()) throw Error("set takes property name and value pairs.");
        props.emplace_back(args[i].text(), args[i + 1]);
    }
    for (double h : args[0].numbers()) {
        if (!gfx::tree().exists(h)) throw Error("Invalid handle.");
        gfx::set(h, props);
    }
}

// With no arguments, closes the current figure if there is one. The text "all" closes everything,
// and any other text closes the objects whose Name equals it. Numbers must each be an existing
// figure.
void run_close(const std::vector<Value>& args) {
    if (args.empty()) {
        gfx::Handle f = gfx::tree().current_figure();
        if (f) gfx::close(f);
        return;
    }
    if (args[0].is_text()) {
        if (args[0].text() == "all") {
            gfx::close_all();
            return;
        }
        for (gfx::Handle f : gfx::findobj({{"Name", args[0].text()}})) gfx::close(f);
        return;
    }
    for (double h : args[0].numbers()) {
        if (!gfx::tree().exists(h) || gfx::tree().type_of(h) != gfx::Type::Figure)
            throw Error("Invalid figure handle.");
        gfx::close(h);
    }
}

}  // namespace

// The whole string is parsed before anything runs, so a syntax error anywhere runs no statement.
// The arguments of each statement are evaluated just before it runs, so findobj sees the effects
// of the statements before it.
void evaluate(std::string_view callback, const OperationTable& table) {
    std::string copy(callback);  // the string may belong to an object that a statement deletes
    std::vector<Call> stmts = Parser(copy).parse();
    for (const Call& c : stmts) {
        std::vector<Value> args;
        for (const Arg& a : c.args) args.push_back(evaluate_arg(a));
        if (c.name == "set") {
            run_set(args);
        } else if (c.name == "close") {
            run_close(args);
        } else {
            // Any other name is dispatched through the table, asking for no outputs.
            table.call(c.name, args, 0);
        }
    }
}

}  // namespace rt::script
