#include "calc/head/head_platform.hpp"

#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/event_loop.hpp"
#include "runtime/ui/output.hpp"

namespace head {

void error_dialog(const std::string& message) {
    rt::ui::errordlg(message);
}

void warning_dialog(const std::string& message) {
    rt::ui::warndlg(message);
}

void show_picture(rt::gfx::Handle fig, const std::string& file,
                  const std::array<double, 4>& position) {
    const auto picture = std::make_shared<const rt::gfx::Picture>(rt::ui::imread(file));
    const rt::gfx::Handle ax = rt::gfx::axes(fig);
    show_image(ax, rt::gfx::Value(picture));
    rt::gfx::set(
        ax, {{"XTick", rt::gfx::Value(std::vector<double>{})},
             {"YTick", rt::gfx::Value(std::vector<double>{})},
             {"Position", rt::gfx::Value({position[0], position[1], position[2], position[3]})}});
}

rt::gfx::Handle show_image(rt::gfx::Handle ax, const rt::gfx::Value& cdata) {
    using rt::gfx::Value;
    double w = 0, h = 0;
    if (cdata.is_picture() && cdata.picture()) {
        w = cdata.picture()->width;
        h = cdata.picture()->height;
    } else {
        w = double(cdata.matrix().cols);
        h = double(cdata.matrix().rows);
    }
    const rt::gfx::Handle img = rt::gfx::image(ax, {{"CData", cdata},
                                                    {"CDataMapping", "scaled"},
                                                    {"XData", Value({1.0, w})},
                                                    {"YData", Value({1.0, h})}});
    // Upright, with the picture filling the axes.
    rt::gfx::set(
        ax,
        {{"YDir", "reverse"}, {"XLim", Value({0.5, w + 0.5})}, {"YLim", Value({0.5, h + 0.5})}});
    return img;
}

void drawnow() {
    rt::ui::drawnow();
}

}  // namespace head
