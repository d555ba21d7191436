/*
 * Builds table rows for a few platform routines: platform_operation picks a row from a fixed list
 * by name, and imread_operation wraps a supplied picture reader into one.
 */
#include "runtime/script/platform_routines.hpp"

#include <memory>
#include <utility>

#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/graphics/plot.hpp"

namespace rt::script {

namespace {

// No input, or an input that is not text, gives 0 rather than an error.
Outs op_isdir(const Args& in, int) {
    const bool dir = !in.empty() && in[0].is_text() && files::is_folder(in[0].text());
    return {Value(dir ? 1.0 : 0.0)};
}

Outs op_clf(const Args& in, int) {
    // Without an input the current figure is cleared; the cleared handle is returned either way.
    const gfx::Handle fig = in.empty() ? gfx::gcf() : in[0].number();
    gfx::clf(fig);
    return {Value(fig)};
}

Outs op_imagesc(const Args& in, int) {
    // Only the last input is read; the row's required count of 1 ensures there is one.
    return {Value(gfx::imagesc(0, in.back()))};
}

Outs op_subplot(const Args& in, int) {
    return {Value(gfx::subplot(0, int(in[0].number()), int(in[1].number()), int(in[2].number())))};
}

}  // namespace

Entry platform_operation(std::string_view name) {
    static const Entry routines[] = {
        {"isdir", 1, 1, op_isdir},
        {"clf", -1, 1, op_clf},
        {"imagesc", -1, 1, op_imagesc, 1},
        {"subplot", 4, 1, op_subplot, 3},
    };
    for (const Entry& e : routines)
        if (name == e.name) return e;
    throw Error("No platform routine named '" + std::string(name) + "'.");
}

Entry imread_operation(PictureReader read) {
    auto fn = [read = std::move(read)](const Args& in, int nargout) {
        if (!in[0].is_text()) throw Error("imread needs a file name.");
        Outs out{Value(std::make_shared<const gfx::Picture>(read(in[0].text())))};
        // Each further output asked for is an empty value.
        for (int i = 1; i < nargout; ++i) out.emplace_back();
        return out;
    };
    return {"imread", -1, 3, std::move(fn), 1};
}

}  // namespace rt::script
