#include "calc/platform.hpp"

#include <memory>

#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"
#include "runtime/graphics/plot.hpp"
#include "runtime/ui/output.hpp"

namespace calc {

namespace {

namespace gfx = rt::gfx;
using gfx::Value;
using rt::script::Args;
using rt::script::Outs;

Outs op_isdir(const Args& in, int) {
    const bool dir = !in.empty() && in[0].is_text() && rt::files::is_folder(in[0].text());
    return {Value(dir ? 1.0 : 0.0)};
}

Outs op_clf(const Args& in, int) {
    const gfx::Handle fig = in.empty() ? gfx::gcf() : in[0].number();
    gfx::clf(fig);
    return {Value(fig)};
}

Outs op_imagesc(const Args& in, int) {
    if (in.empty()) throw rt::Error("imagesc needs the picture.");
    return {Value(rt::gfx::imagesc(0, in.back()))};
}

Outs op_imread(const Args& in, int nargout) {
    if (in.empty() || !in[0].is_text()) throw rt::Error("imread needs a file name.");
    Outs out{Value(std::make_shared<const gfx::Picture>(rt::ui::imread(in[0].text())))};
    // No colour map and no transparency: the pictures are true colour.
    for (int i = 1; i < nargout; ++i) out.emplace_back();
    return out;
}

Outs op_subplot(const Args& in, int) {
    if (in.size() < 3) throw rt::Error("subplot needs the rows, the columns and the cell.");
    return {
        Value(rt::gfx::subplot(0, int(in[0].number()), int(in[1].number()), int(in[2].number())))};
}

}  // namespace

void show_picture(gfx::Handle fig, const std::string& file, const std::array<double, 4>& position) {
    const Value picture(std::make_shared<const gfx::Picture>(rt::ui::imread(file)));
    const gfx::Handle ax = gfx::axes(fig);
    rt::gfx::imagesc(ax, picture);
    gfx::set(ax, {{"XTick", Value(std::vector<double>{})},
                  {"YTick", Value(std::vector<double>{})},
                  {"Position", Value({position[0], position[1], position[2], position[3]})}});
}

rt::script::Operation platform_operation(std::string_view name) {
    if (name == "isdir") return {"isdir", op_isdir, 1, 1};
    if (name == "clf") return {"clf", op_clf, -1, 1};
    if (name == "imagesc") return {"imagesc", op_imagesc, -1, 1};
    if (name == "imread") return {"imread", op_imread, -1, 3};
    if (name == "subplot") return {"subplot", op_subplot, 4, 1};
    throw rt::Error("No platform routine named '" + std::string(name) + "'.");
}

}  // namespace calc
