/*
 * Builds the name table once, on first use, and returns the same table on every call: portime's
 * three operations without arguments, print_fig with one text input, and the platform routines
 * that callback strings may reach.
 */
#include "calc/portime/operation_table.hpp"

#include "calc/portime/operations.hpp"
#include "runtime/error.hpp"
#include "runtime/script/platform_routines.hpp"
#include "runtime/ui/output.hpp"

namespace portime {

namespace {

using rt::script::Args;
using rt::script::Outs;
using rt::script::plain;

}  // namespace

const rt::script::OperationTable& operation_table() {
    static const rt::script::OperationTable table{
        {"portime", 0, 0, plain(portime)},
        {"calc_auslass", 0, 0, plain(calc_auslass)},
        {"get_pdf_file", 0, 0, plain(get_pdf_file)},
        {"print_fig", 1, 0,
         [](const Args& in, int) {
             // A non-text argument is refused with a sentence the user reads.
             if (!in[0].is_text()) throw rt::Error("print_fig needs the print file name.");
             print_fig(in[0].text());
             return Outs{};
         },
         1},
        rt::script::platform_operation("imagesc"),
        rt::script::imread_operation(rt::ui::imread),
        rt::script::platform_operation("clf"),
        rt::script::platform_operation("subplot"),
        rt::script::platform_operation("isdir"),
    };
    return table;
}

}  // namespace portime
