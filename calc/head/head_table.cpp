// The operation table of `head` and the print step it shares with the port calculator.
#include <cmath>

#include "calc/head/chamber.hpp"
#include "calc/head/dxf.hpp"
#include "calc/head/head_platform.hpp"
#include "calc/head/operations.hpp"
#include "calc/print_file.hpp"
#include "runtime/error.hpp"
#include "runtime/script/platform_routines.hpp"
#include "runtime/ui/output.hpp"

namespace head {

namespace {

using rt::gfx::Value;
using rt::script::Args;
using rt::script::Outs;

// An input given, or an error naming the operation (fewer inputs are allowed by the table,
// and tested here).
const Value& input(const Args& in, std::size_t k, const char* op) {
    // Index k is zero-based, so vol_min called with only two inputs fails at k = 2 with "Not
    // enough input arguments for vol_min."
    if (k >= in.size()) throw rt::Error(std::string("Not enough input arguments for ") + op + ".");
    return in[k];
}

Outs none() {
    return {};
}

}  // namespace

// The DXF writer goes to the shared print step as a callback, so x and y are used only when pf
// selects the DXF format.
void print_fig(const std::string& pf, const std::vector<double>& x, const std::vector<double>& y) {
    calc::PrintOptions options;
    options.write_dxf = [&](const std::string& file) {
        // Z is X times 0: zeros, with NaN where X breaks.
        std::vector<double> z(x.size());
        // Multiplying instead of writing 0 carries each break through: x[i] = NaN gives NaN and
        // 5.2 gives 0, so dxf_text skips the same pairs in all three rows.
        for (std::size_t i = 0; i < x.size(); ++i) z[i] = x[i] * 0;
        writedxf(file, x, y, z);
    };
    calc::print_fig(pf, options);
}

// The two trailing numbers of each entry match the inputs it reads and the outputs it returns, for
// example 3 and 1 for vol_min and 4 and 0 for writedxf.
rt::script::OperationTable head_table() {
    rt::script::OperationTable t;
    // The comma operator runs head() first and then yields the empty output list, which lets a
    // void call fit a lambda that returns Outs.
    t.add({"head", [](const Args&, int) { return head(), none(); }, 0, 0});
    t.add({"get_pdf_file",
           [](const Args&, int) {
               return calc::get_pdf_file(calc::print_file_filters(true)), none();
           },
           0, 0});
    t.add({"vol_min",
           [](const Args& in, int) -> Outs {
               // The three inputs must each hold a number; they are passed in order, and the one
               // result is returned as a single Value.
               return {
                   Value(vol_min(input(in, 0, "vol_min").number(), input(in, 1, "vol_min").number(),
                                 input(in, 2, "vol_min").number()))};
           },
           3, 1});
    t.add({"print_fig",
           [](const Args& in, int) {
               print_fig(input(in, 0, "print_fig").text(), input(in, 1, "print_fig").numbers(),
                         input(in, 2, "print_fig").numbers());
               return none();
           },
           3, 0});
    t.add({"head_kugelqs_kugelko",
           [](const Args& in, int) {
               return head_kugelqs_kugelko(input(in, 0, "head_kugelqs_kugelko").number()), none();
           },
           1, 0});
    t.add({"head_dachqs_dachko",
           [](const Args& in, int) {
               return head_dachqs_dachko(input(in, 0, "head_dachqs_dachko").number()), none();
           },
           1, 0});
    t.add({"head_dachqs_kugelko",
           [](const Args& in, int) {
               return head_dachqs_kugelko(input(in, 0, "head_dachqs_kugelko").number()), none();
           },
           1, 0});
    t.add({"calc_kk", [](const Args&, int) { return calc_kk(), none(); }, 0, 0});
    t.add({"calc_dd", [](const Args&, int) { return calc_dd(), none(); }, 0, 0});
    t.add({"calc_dk", [](const Args&, int) { return calc_dk(), none(); }, 0, 0});
    t.add({"writedxf",
           [](const Args& in, int) {
               writedxf(input(in, 0, "writedxf").text(), input(in, 1, "writedxf").numbers(),
                        input(in, 2, "writedxf").numbers(), input(in, 3, "writedxf").numbers());
               return none();
           },
           4, 0});
    // isdir, clf and imagesc are taken over unchanged from the runtime's platform routines, not
    // implemented by head.
    for (const char* routine : {"isdir", "clf", "imagesc"})
        t.add(rt::script::platform_operation(routine));
    // imread is bound to the windowing layer's image reader.
    t.add(rt::script::imread_operation(rt::ui::imread));
    return t;
}

}  // namespace head
