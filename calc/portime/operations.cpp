// The operation table of `portime`: its own operations and the platform routines that
// callback strings may name.
#include "calc/portime/operations.hpp"

#include <filesystem>
#include <memory>

#include "runtime/graphics/object_tree.hpp"
#include "runtime/render/plot.hpp"
#include "runtime/ui/output.hpp"

namespace portime {

namespace {

namespace gfx = rt::gfx;
using gfx::Value;
using rt::script::Args;
using rt::script::Operation;
using rt::script::Outs;

Outs none(void (*fn)()) {
    fn();
    return {};
}

Outs op_print_fig(const Args& in, int) {
    if (in.empty() || !in[0].is_text()) throw rt::Error("print_fig needs the print file name.");
    print_fig(in[0].text());
    return {};
}

Outs op_imread(const Args& in, int nargout) {
    if (in.empty()) throw rt::Error("imread needs a file name.");
    Outs out{Value(std::make_shared<const gfx::Picture>(rt::ui::imread(in[0].text())))};
    // No colour map and no transparency: the pictures are true colour.
    for (int i = 1; i < nargout; ++i) out.emplace_back();
    return out;
}

Outs op_imagesc(const Args& in, int) {
    if (in.empty()) throw rt::Error("imagesc needs the picture.");
    return {Value(rt::render::imagesc(0, in.back()))};
}

Outs op_clf(const Args& in, int) {
    const gfx::Handle fig = in.empty() ? gfx::gcf() : in[0].number();
    gfx::clf(fig);
    return {Value(fig)};
}

Outs op_subplot(const Args& in, int) {
    if (in.size() < 3) throw rt::Error("subplot needs the rows, the columns and the cell.");
    return {Value(
        rt::render::subplot(0, int(in[0].number()), int(in[1].number()), int(in[2].number())))};
}

Outs op_isdir(const Args& in, int) {
    std::error_code ec;
    const bool dir =
        !in.empty() && in[0].is_text() && std::filesystem::is_directory(in[0].text(), ec);
    return {Value(dir ? 1.0 : 0.0)};
}

}  // namespace

const rt::script::OperationTable& operation_table() {
    static const rt::script::OperationTable table(std::vector<Operation>{
        {"portime", [](const Args&, int) { return none(&portime); }, 0, 0},
        {"calc_auslass", [](const Args&, int) { return none(&calc_auslass); }, 0, 0},
        {"get_pdf_file", [](const Args&, int) { return none(&get_pdf_file); }, 0, 0},
        {"print_fig", op_print_fig, 1, 0},
        {"imagesc", op_imagesc, -1, 1},
        {"imread", op_imread, -1, 3},
        {"clf", op_clf, -1, 1},
        {"subplot", op_subplot, 4, 1},
        {"isdir", op_isdir, 1, 1},
    });
    return table;
}

}  // namespace portime
