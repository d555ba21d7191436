#pragma once
// Operation tables and callback strings. A program names its operations in a table; the
// callback strings kept by buttons, popups and window mouse handlers reach them by name.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/graphics/value.hpp"

namespace rt::script {

using gfx::Value;
using Args = std::vector<Value>;
using Outs = std::vector<Value>;
// An operation receives the inputs it was given (possibly fewer than declared) and the
// number of outputs asked for, and returns its outputs.
using OpFn = std::function<Outs(const Args& in, int nargout)>;

struct Operation {
    std::string name;
    OpFn fn;
    int inputs = 0;    // -n: n-1 fixed inputs, then any number more; -1: any number
    int outputs = 0;   // likewise
    int required = 0;  // the inputs it cannot do without; fewer are refused before it runs
};

// One row of a program's table as the programs write it: the name, the declared numbers of
// inputs and outputs, the function, and the number of inputs it cannot do without (none when
// left out).
struct Entry {
    const char* name;
    int inputs, outputs;
    OpFn fn;
    int required = 0;
};

// The function of a row for an operation without inputs or outputs.
OpFn plain(void (*op)());

class OperationTable {
  public:
    OperationTable() = default;
    // The rows in their order; the first is the start operation.
    OperationTable(std::initializer_list<Entry> entries);
    void add(Operation op) { ops_.push_back(std::move(op)); }
    // The first entry: run once before the first event is served.
    const Operation& start() const;
    const Operation* find(std::string_view name) const;
    const std::vector<Operation>& operations() const { return ops_; }
    // Calls an entry by name after checking the counts; throws rt::Error with the program's
    // run-time error text when more inputs or outputs are given than declared, or fewer inputs
    // than required, or when no entry has that name.
    Outs call(std::string_view name, const Args& in = {}, int nargout = 0) const;

  private:
    std::vector<Operation> ops_;
};

// The check of the required inputs, for an operation whose later inputs become required by
// what the earlier ones say: throws the same error as the table.
void require_inputs(std::string_view name, const Args& in, int required);

// The table of the program that is running (set by run_program; tests may set their own).
const OperationTable& program_table();
void set_program_table(const OperationTable* table);

// Evaluates one callback string against the table; an error ends it and propagates.
void evaluate(std::string_view callback, const OperationTable& table);
// As evaluate, but an error that ends the callback is reported (report_error) and swallowed:
// what the event loop does with every callback. Returns false when an error ended it.
bool run_callback(std::string_view callback, const OperationTable& table) noexcept;

// What happens to an error that ends a callback, also for an operation that catches errors to
// report them the same way: the sentence for the user (rt::user_message) is printed on stderr
// and handed to the error display; rt::AlreadyReported says nothing at all.
void report_error(const std::exception& e) noexcept;
// The error display the window layer installs (a modal error dialog); without one (no windows,
// as in the script tests) stderr is all.
using ErrorDisplay = void (*)(const std::string& message);
void set_error_display(ErrorDisplay display);

// Text inserted between quotes in a callback string: every apostrophe doubled.
std::string quote(std::string_view text);

// A number written into a callback string, so that the string reads back the very same double:
// the shortest such text ("2", "0.3333333333333333", "1e-07"; "NaN", "Inf", "-Inf"). The
// default number text keeps five significant digits and would change, say, a band factor.
std::string number_text(double x);
// A row of them for the brackets of a vector, separated by two blanks as the default number
// text separates a row.
std::string number_text(const std::vector<double>& row);

// The loop that serves events once the start operation has run.
class EventLoop {
  public:
    virtual ~EventLoop() = default;
    // Serves events until no window is left; returns the exit code.
    virtual int exec() = 0;
};

// Program entry: runs the start operation once (an error in it is printed like any
// callback's), then serves events until no window is left.
int run_program(const OperationTable& table, EventLoop& loop);

}  // namespace rt::script
