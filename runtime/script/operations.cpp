/*
 * Maps operation names to functions with declared input and output counts, checks those counts on
 * each call, and then invokes the function. run_program records the table in a global that
 * program_table() returns, calls the first entry, and hands control to the event loop.
 * run_callback and run_program catch every exception and pass it to report_error, which writes the
 * message to the console and then to the registered display. quote and number_text produce text in
 * the form the callback parser reads back.
 */
#include "runtime/script/operations.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <system_error>

#include "runtime/error.hpp"

namespace rt::script {

namespace {

const OperationTable* g_program_table = nullptr;
ErrorDisplay g_error_display = nullptr;

std::string count_error(std::string_view name, const char* what, int count) {
    const std::string n(name);
    return "Run-time Error: File: " + n + " Line: 1 Column: 1 The function \"" + n +
           "\" was called with " + what + " (" + std::to_string(count) + ").";
}

}  // namespace

// Wraps a function that takes nothing. It ignores the inputs and the output count and returns no
// outputs.
OpFn plain(void (*op)()) {
    return [op](const Args&, int) {
        op();
        return Outs{};
    };
}

// Entries keep their given order. An entry without a function is refused when the table is built.
OperationTable::OperationTable(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) {
        if (!e.fn) throw Fault(std::string("the operation ") + e.name + " has no function");
        ops_.push_back({e.name, e.fn, e.inputs, e.outputs, e.required});
    }
}

// The first entry is the program's starting operation.
const Operation& OperationTable::start() const {
    if (ops_.empty()) throw Error("The operation table is empty.");
    return ops_.front();
}

// A linear search, so when names repeat, the first entry wins.
const Operation* OperationTable::find(std::string_view name) const {
    for (const auto& op : ops_)
        if (op.name == name) return &op;
    return nullptr;
}

Outs OperationTable::call(std::string_view name, const Args& in, int nargout) const {
    const Operation* op = find(name);
    if (!op) throw Error("Undefined function '" + std::string(name) + "'.");
    // A negative declared count means there is no limit.
    if (op->outputs >= 0 && nargout > op->outputs)
        throw Error(count_error(op->name, "more than the declared number of outputs", op->outputs));
    if (op->inputs >= 0 && int(in.size()) > op->inputs)
        throw Error(count_error(op->name, "more than the declared number of inputs", op->inputs));
    require_inputs(op->name, in, op->required);
    return op->fn(in, nargout);
}

void require_inputs(std::string_view name, const Args& in, int required) {
    if (int(in.size()) < required)
        throw Error(count_error(name, "fewer than the required number of inputs", required));
}

const OperationTable& program_table() {
    if (!g_program_table) throw Error("No program is running.");
    return *g_program_table;
}

void set_program_table(const OperationTable* table) {
    g_program_table = table;
}

// If user_message yields no message, nothing is shown at all.
void report_error(const std::exception& e) noexcept {
    try {
        const auto message = user_message(e);
        if (!message) return;
        std::cerr << *message << std::endl;
        if (g_error_display) g_error_display(*message);
    } catch (...) {  // the display failed: the console has the message
    }
}

void set_error_display(ErrorDisplay display) {
    g_error_display = display;
}

bool run_callback(std::string_view callback, const OperationTable& table) noexcept {
    try {
        evaluate(callback, table);
        return true;
    } catch (const std::exception& e) {
        report_error(e);
    } catch (...) {
        report_error(Fault("an exception of unknown type"));
    }
    return false;
}

// Doubles each quote, so it's becomes it''s. No surrounding quotes are added.
std::string quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

// NaN and Inf are spelled the way the parser reads them. to_chars writes the shortest text that
// reads back to the same double.
std::string number_text(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Inf" : "-Inf";
    char buf[32];  // the longest shortest form of a double has 24 characters
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
    if (ec != std::errc()) throw Fault("A number could not be written into a callback string.");
    return std::string(buf, end);
}

// Numbers are joined by two spaces, which the vector parser accepts as separators.
std::string number_text(const std::vector<double>& row) {
    std::string out;
    for (double x : row) {
        if (!out.empty()) out += "  ";
        out += number_text(x);
    }
    return out;
}

// An error in the starting operation is reported, but the event loop still runs. The loop's result
// is returned.
int run_program(const OperationTable& table, EventLoop& loop) {
    set_program_table(&table);
    try {
        table.call(table.start().name, {}, 0);
    } catch (const std::exception& e) {
        report_error(e);
    } catch (...) {
        report_error(Fault("an exception of unknown type"));
    }
    return loop.exec();
}

}  // namespace rt::script
