// Stand-in for the callback evaluator until it is in the tree: statements are bare operation
// names separated by ";" or ",". Only the windows' own tests rely on it.
#include <iostream>

#include "runtime/error.hpp"
#include "runtime/script/operations.hpp"

namespace rt::script {

namespace {
// Null until set_program_table; program_table then falls back to an empty table.
const OperationTable* g_table = nullptr;
std::string trim(std::string_view s) {
    auto b = s.find_first_not_of(" \t\r\n");
    // All-whitespace input yields an empty string, which evaluate skips.
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}
}  // namespace

const Operation& OperationTable::start() const {
    if (ops_.empty()) throw Error("The operation table is empty.");
    return ops_.front();
}

// A linear search; with duplicate names the first entry wins.
const Operation* OperationTable::find(std::string_view name) const {
    for (const auto& op : ops_)
        if (op.name == name) return &op;
    return nullptr;
}

Outs OperationTable::call(std::string_view name, const Args& in, int nargout) const {
    const Operation* op = find(name);
    if (!op) throw Error("Undefined function '" + std::string(name) + "'.");
    return op->fn(in, nargout);
}

const OperationTable& program_table() {
    static const OperationTable empty;
    return g_table ? *g_table : empty;
}
void set_program_table(const OperationTable* table) { g_table = table; }

void evaluate(std::string_view callback, const OperationTable& table) {
    std::size_t start = 0;
    // Running to i == size closes the last statement; "a; ,b" calls a then b, and an error stops
    // the statements after it and propagates.
    for (std::size_t i = 0; i <= callback.size(); ++i) {
        if (i == callback.size() || callback[i] == ';' || callback[i] == ',') {
            std::string name = trim(callback.substr(start, i - start));
            if (!name.empty()) table.call(name);
            start = i + 1;
        }
    }
}

// Reports the error on stderr and returns false; statements that ran before the failing one keep
// their effects.
bool run_callback(std::string_view callback, const OperationTable& table) noexcept {
    try {
        evaluate(callback, table);
        return true;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return false;
    }
}

// Doubles each single quote ("it's" becomes "it''s") but adds no surrounding quotes.
std::string quote(std::string_view text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

int run_program(const OperationTable& table, EventLoop& loop) {
    // Installed before the start operation runs, so callbacks it triggers find the table through
    // program_table.
    set_program_table(&table);
    run_callback(table.start().name, table);
    return loop.exec();
}

}  // namespace rt::script
