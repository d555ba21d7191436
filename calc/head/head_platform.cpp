#include "calc/head/head_platform.hpp"

#include "runtime/render/plot.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/event_loop.hpp"
#include "runtime/ui/output.hpp"

namespace head {

void error_dialog(const std::string& message) { rt::ui::errordlg(message); }

void warning_dialog(const std::string& message) { rt::ui::warndlg(message); }

void show_picture(rt::gfx::Handle fig, const std::string& file,
                  const std::array<double, 4>& position) {
    const rt::gfx::Picture picture = rt::ui::imread(file);
    const rt::gfx::Handle ax = rt::gfx::axes(fig);
    rt::render::imagesc(ax, rt::gfx::Value(std::make_shared<const rt::gfx::Picture>(picture)));
    rt::gfx::set(ax, {{"XTick", rt::gfx::Value(std::vector<double>{})},
                      {"YTick", rt::gfx::Value(std::vector<double>{})},
                      {"Position", rt::gfx::Value({position[0], position[1], position[2], position[3]})}});
}

void drawnow() { rt::ui::drawnow(); }

}  // namespace head
