/*
 * Builds the program's main window once at start: it sets root figure defaults, closes every open
 * figure, creates the main window with its controls and a hidden cache axes placed outside the
 * window, lets adj_par settle the parameter controls, then loads the start configuration from the
 * working folder when that file exists.
 */
#include "vado/program_start.hpp"

#include <iostream>
#include <string>

#include "runtime/files/file_helpers.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "vado/channel_lists.hpp"
#include "vado/main_window.hpp"
#include "vado/parameter_files.hpp"
#include "vado/text_table.hpp"

namespace vado {

namespace gfx = rt::gfx;

void qor_vado() {
    gfx::set(gfx::kRoot, {{"DefaultFigurePaperType", "A4"}});
    gfx::set(gfx::kRoot, {{"DefaultFigureUnits", "centimeters"}});
    gfx::set(gfx::kRoot, {{"DefaultFigurePaperUnits", "centimeters"}});
    gfx::close_all();
    const auto& p = kMainWindowPosition;
    const gfx::Handle fig = gfx::figure({{"NumberTitle", "off"},
                                         {"Name", std::string(kProgramTitle)},
                                         {"Tag", std::string(kMainWindowTag)},
                                         {"MenuBar", "none"},
                                         {"UserData", 1},
                                         {"Position", gfx::Value{p[0], p[1], p[2], p[3]}}});
    // Set after the figure exists but before uicontrols_main, so the controls it creates take
    // normalized units by default.
    gfx::set(gfx::kRoot, {{"DefaultUIcontrolUnits", "normalized"}});
    uicontrols_main(fig);
    const gfx::Handle cache = gfx::axes(
        fig, {{"Position", gfx::Value{-10, -10, 0.1, 0.1}}, {"Tag", std::string(kCacheAxesTag)}});
    gfx::hold(cache, true);
    adj_par();
    const std::string start(kStartConfiguration);
    if (rt::files::is_file(start)) {
        load_par(start);
        std::cout << "loading " << start << std::endl;
    }
}

}  // namespace vado
