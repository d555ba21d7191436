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

// An input given, or an error naming the operation (fewer inputs are allowed by the table,
// and tested here).
const Value& input(const Args& in, std::size_t k, const char* op) {
    if (k >= in.size()) throw rt::Error(std::string("Not enough input arguments for ") + op + ".");
    return in[k];
}

// A shape pair's filler: the window to fill.
OpFn window_filler(void (*op)(rt::gfx::Handle), const char* name) {
    return [op, name](const Args& in, int) {
        op(input(in, 0, name).number());
        return Outs{};
    };
}

}  // namespace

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
             return Outs{
                 Value(vol_min(input(in, 0, "vol_min").number(), input(in, 1, "vol_min").number(),
                               input(in, 2, "vol_min").number()))};
         }},
        {"print_fig", 3, 0,
         [](const Args& in, int) {
             print_fig(input(in, 0, "print_fig").text(), input(in, 1, "print_fig").numbers(),
                       input(in, 2, "print_fig").numbers());
             return Outs{};
         }},
        {"head_kugelqs_kugelko", 1, 0, window_filler(head_kugelqs_kugelko, "head_kugelqs_kugelko")},
        {"head_dachqs_dachko", 1, 0, window_filler(head_dachqs_dachko, "head_dachqs_dachko")},
        {"head_dachqs_kugelko", 1, 0, window_filler(head_dachqs_kugelko, "head_dachqs_kugelko")},
        {"calc_kk", 0, 0, plain(calc_kk)},
        {"calc_dd", 0, 0, plain(calc_dd)},
        {"calc_dk", 0, 0, plain(calc_dk)},
        {"writedxf", 4, 0,
         [](const Args& in, int) {
             writedxf(input(in, 0, "writedxf").text(), input(in, 1, "writedxf").numbers(),
                      input(in, 2, "writedxf").numbers(), input(in, 3, "writedxf").numbers());
             return Outs{};
         }},
        rt::script::platform_operation("isdir"),
        rt::script::platform_operation("clf"),
        rt::script::platform_operation("imagesc"),
        rt::script::imread_operation(rt::ui::imread),
    };
    return table;
}

}  // namespace head
