// The operation table of `portime`: its own operations and the platform routines that
// callback strings may name.
#include "calc/portime/operations.hpp"

#include "runtime/error.hpp"
#include "runtime/script/platform_routines.hpp"
#include "runtime/ui/output.hpp"

namespace portime {

namespace {

using rt::script::Args;
using rt::script::Operation;
using rt::script::Outs;

// Adapts a function without arguments or results to an operation: it runs the function and returns
// no outputs.
Outs none(void (*fn)()) {
    fn();
    return {};
}

Outs op_print_fig(const Args& in, int) {
    // Checks for an empty argument list before in[0] is touched, so a call without a name ends in
    // the same sentence.
    if (in.empty() || !in[0].is_text()) throw rt::Error("print_fig needs the print file name.");
    print_fig(in[0].text());
    return {};
}

}  // namespace

const rt::script::OperationTable& operation_table() {
    // Built once, on first call, as a static; the order of the entries makes the first one,
    // portime, the start operation.
    static const rt::script::OperationTable table(std::vector<Operation>{
        {"portime", [](const Args&, int) { return none(&portime); }, 0, 0},
        {"calc_auslass", [](const Args&, int) { return none(&calc_auslass); }, 0, 0},
        {"get_pdf_file", [](const Args&, int) { return none(&get_pdf_file); }, 0, 0},
        {"print_fig", op_print_fig, 1, 0},
        rt::script::platform_operation("imagesc"),
        rt::script::imread_operation(rt::ui::imread),
        rt::script::platform_operation("clf"),
        rt::script::platform_operation("subplot"),
        rt::script::platform_operation("isdir"),
    });
    return table;
}

}  // namespace portime
