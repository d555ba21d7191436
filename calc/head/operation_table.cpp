/*
 * Builds the head calculator's operation table once, under the names its callback strings use.
 * Each entry pairs an input and output count with a function that turns script values into a call
 * of a head routine and wraps any result as Values. The table is a function-local static, so the
 * first call builds it and every later call gets the same object. The three window fillers share
 * one adapter that turns the first input into the window handle.
 */
#include "calc/head/operation_table.hpp"

#include "calc/head/chamber.hpp"
#include "calc/head/dxf.hpp"
#include "calc/head/operations.hpp"
#include "calc/print_file.hpp"
#include "runtime/error.hpp"
#include "runtime/script/platform_routines.hpp"
#include "runtime/ui/output.hpp"

namespace head {

namespace {

using rt::gfx::Value;
using rt::script::Args;
using rt::script::OpFn;
using rt::script::Outs;
using rt::script::plain;

// A shape pair's filler: the window to fill.
OpFn window_filler(void (*op)(rt::gfx::Handle)) {
    // The first input's number is passed as the window's Handle, and nothing is returned.
    return [op](const Args& in, int) {
        op(in[0].number());
        return Outs{};
    };
}

}  // namespace

// The static is initialised on the first call only. The reference stays valid for the rest of the
// program.
const rt::script::OperationTable& operation_table() {
    static const rt::script::OperationTable table{
        {"head", 0, 0, plain(head)},
        {"get_pdf_file", 0, 0,
         [](const Args&, int) {
             calc::get_pdf_file(calc::print_file_filters(true));
             return Outs{};
         }},
        {"vol_min", 3, 1,
         [](const Args& in, int) {
             // The numbers are read by position, and the single result is wrapped as one Value.
             return Outs{Value(vol_min(in[0].number(), in[1].number(), in[2].number()))};
         },
         3},
        {"print_fig", 3, 0,
         [](const Args& in, int) {
             print_fig(in[0].text(), in[1].numbers(), in[2].numbers());
             return Outs{};
         },
         3},
        {"head_kugelqs_kugelko", 1, 0, window_filler(head_kugelqs_kugelko), 1},
        {"head_dachqs_dachko", 1, 0, window_filler(head_dachqs_dachko), 1},
        {"head_dachqs_kugelko", 1, 0, window_filler(head_dachqs_kugelko), 1},
        {"calc_kk", 0, 0, plain(calc_kk)},
        {"calc_dd", 0, 0, plain(calc_dd)},
        {"calc_dk", 0, 0, plain(calc_dk)},
        {"writedxf", 4, 0,
         [](const Args& in, int) {
             writedxf(in[0].text(), in[1].numbers(), in[2].numbers(), in[3].numbers());
             return Outs{};
         },
         4},
        rt::script::platform_operation("isdir"),
        rt::script::platform_operation("clf"),
        rt::script::platform_operation("imagesc"),
        rt::script::imread_operation(rt::ui::imread),
    };
    return table;
}

}  // namespace head
