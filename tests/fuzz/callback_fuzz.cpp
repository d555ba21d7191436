// Callback strings on any text: parsed and run against a small window (a figure with axes and
// a few controls) and a table of operations that only take their arguments. Every failure is
// an exception that the event loop reports; nothing else may happen.
#include <cstdint>
#include <exception>
#include <string_view>

#include "runtime/graphics/object_tree.hpp"
#include "runtime/script/operations.hpp"

namespace {

const rt::script::OperationTable& table() {
    static const rt::script::OperationTable t = [] {
        rt::script::OperationTable ops;
        for (const char* name : {"start", "adj_par", "meanvis", "ch_color", "calc_kk"})
            ops.add({name, [](const rt::script::Args&, int) { return rt::script::Outs{}; }, -1, 0});
        ops.add({"two_in", [](const rt::script::Args&, int) { return rt::script::Outs{}; }, 2, 0});
        return ops;
    }();
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace gfx = rt::gfx;
    gfx::tree().reset();
    const gfx::Handle fig = gfx::figure({{"Tag", "main"}, {"Name", "Main"}});
    gfx::axes(fig, {{"Tag", "plot"}});
    gfx::uicontrol(fig, {{"Style", "edit"}, {"Tag", "total_mass"}, {"String", "115"}});
    gfx::uicontrol(fig, {{"Style", "popupmenu"},
                         {"Tag", "popup_sig_ch1"},
                         {"String", std::vector<std::string>{"a", "b"}}});
    try {
        rt::script::evaluate(std::string_view(reinterpret_cast<const char*>(data), size), table());
    } catch (const std::exception&) {
    }
    return 0;
}
