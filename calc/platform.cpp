/*
 * Reads a picture file and shows it in new axes of a given window, placed at a normalized
 * rectangle with the tick marks removed.
 */
#include "calc/platform.hpp"

#include <memory>

#include "runtime/graphics/plot.hpp"
#include "runtime/ui/output.hpp"

namespace calc {

namespace gfx = rt::gfx;
using gfx::Value;

void show_picture(gfx::Handle fig, const std::string& file, const std::array<double, 4>& position) {
    // Reading comes first, so a failing file throws before any axes are added.
    const Value picture(std::make_shared<const gfx::Picture>(rt::ui::imread(file)));
    const gfx::Handle ax = gfx::axes(fig);
    rt::gfx::imagesc(ax, picture);
    gfx::set(ax, {{"XTick", Value(std::vector<double>{})},
                  {"YTick", Value(std::vector<double>{})},
                  {"Position", Value({position[0], position[1], position[2], position[3]})}});
}

}  // namespace calc
