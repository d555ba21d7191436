// The input window of `portime`: barrel data, port data and the print file on the left, the
// dimension picture on the right.
#include <string>
#include <vector>

#include "calc/platform.hpp"
#include "calc/portime/operations.hpp"
#include "runtime/graphics/object_tree.hpp"

namespace portime {

namespace {

using rt::gfx::Handle;
using rt::gfx::Props;
using rt::gfx::Value;

// One control of the input window: style, normalized position, a Tag (empty for none) and the
// shown text (null for frames, which get no String).
struct Control {
    const char* style;
    std::vector<double> position;
    const char* tag;
    const char* string;
};

// In creation order: frames first, so that they lie beneath the labels and fields on them.
const Control kControls[] = {
    {"frame", {0.03, 0.69, 0.43, 0.24}, "", nullptr},
    {"frame", {0.03, 0.9, 0.43, 0.05}, "", nullptr},
    {"text", {0.04, 0.91, 0.28, 0.03}, "", "Barrel Data"},
    {"text", {0.035, 0.86, 0.25, 0.03}, "", "Bore:"},
    {"edit", {0.3, 0.85, 0.15, 0.05}, "Bore", "63"},
    {"text", {0.035, 0.81, 0.25, 0.03}, "", "Stroke:"},
    {"edit", {0.3, 0.8, 0.15, 0.05}, "Stroke", "60"},
    {"text", {0.035, 0.76, 0.25, 0.03}, "", "Rod:"},
    {"edit", {0.3, 0.75, 0.15, 0.05}, "Rod", "110"},
    {"text", {0.035, 0.71, 0.25, 0.03}, "", "Target RPM:"},
    {"edit", {0.3, 0.7, 0.15, 0.05}, "RPM", "7500"},
    {"frame", {0.03, 0.21, 0.43, 0.44}, "", nullptr},
    {"frame", {0.03, 0.62, 0.43, 0.05}, "", nullptr},
    {"text", {0.04, 0.63, 0.28, 0.03}, "", "Port Data"},
    {"text", {0.035, 0.58, 0.25, 0.03}, "", "Exhaust Opening:"},
    {"edit", {0.3, 0.57, 0.15, 0.05}, "ExhaustOpening", "33"},
    {"text", {0.035, 0.53, 0.25, 0.03}, "", "Exhaust Closeing:"},
    {"edit", {0.3, 0.52, 0.15, 0.05}, "ExhaustCloseing", "60"},
    {"text", {0.035, 0.48, 0.25, 0.03}, "", "Transfer Opening:"},
    {"edit", {0.3, 0.47, 0.15, 0.05}, "TransferOpening", "48"},
    {"text", {0.035, 0.43, 0.25, 0.03}, "", "Width at Top:"},
    {"edit", {0.3, 0.42, 0.15, 0.05}, "Width@Top", "45"},
    {"text", {0.035, 0.38, 0.25, 0.03}, "", "Width at Transfer:"},
    {"edit", {0.3, 0.37, 0.15, 0.05}, "Width@Transfer", "43"},
    {"text", {0.035, 0.33, 0.25, 0.03}, "", "Upper Radius (r1):"},
    {"edit", {0.3, 0.32, 0.15, 0.05}, "RadiusUp", "8"},
    {"text", {0.035, 0.28, 0.25, 0.03}, "", "Lower Radius (r2):"},
    {"edit", {0.3, 0.27, 0.15, 0.05}, "RadiusDown", "15"},
    {"text", {0.035, 0.23, 0.25, 0.03}, "", "Rounding (r3):"},
    {"edit", {0.3, 0.22, 0.15, 0.05}, "UpperRounding", "0"},
    {"frame", {0.03, 0.09, 0.43, 0.11}, "", nullptr},
    {"frame", {0.03, 0.15, 0.43, 0.05}, "", nullptr},
    {"text", {0.04, 0.16, 0.28, 0.03}, "", "Print into File"},
    {"edit", {0.035, 0.1, 0.365, 0.05}, "PrintFile", "portime.ps"},
};

}  // namespace

// Root defaults are set before the window is made, so it takes A4 paper and centimetre units; the
// uicontrol default is set before the controls, so their positions read as fractions of the
// window.
void portime() {
    namespace gfx = rt::gfx;
    gfx::set(gfx::kRoot, {{"DefaultFigurePaperType", "A4"},
                          {"DefaultFigureUnits", "centimeters"},
                          {"DefaultFigurePaperUnits", "centimeters"}});
    // Closing every window also removes an old plot window, so the next CALCULATE makes a new one.
    gfx::close_all();
    const Handle fig = gfx::figure(
        {{"NumberTitle", "off"}, {"Name", "Exhaust Time Area"}, {"Tag", "Main Figure"}});
    gfx::set(gfx::kRoot, {{"DefaultUIcontrolUnits", "normalized"}});

    for (const Control& c : kControls) {
        Props p{{"Style", c.style}, {"Position", Value(c.position)}};
        const std::string style = c.style;
        // Labels align left and fields right, so the numbers line up against the field's right
        // edge.
        if (style == "text") p.push_back({"HorizontalAlignment", "left"});
        if (style == "edit") p.push_back({"HorizontalAlignment", "right"});
        // Empty tags are skipped, so only the edit fields get a Tag, which is how CALCULATE finds
        // them.
        if (*c.tag) p.push_back({"Tag", c.tag});
        // Frames have a null string and get no String property.
        if (c.string) p.push_back({"String", c.string});
        gfx::uicontrol(fig, p);
    }
    // The "..." button sits just right of the print field, which ends at 0.4; its callback string
    // names get_pdf_file in the operation table.
    gfx::uicontrol(fig, {{"Style", "pushbutton"},
                         {"Position", {0.41, 0.1, 0.04, 0.05}},
                         {"String", "..."},
                         {"Callback", "get_pdf_file;"}});
    // The callback is a string run by name, so calc_auslass must stay in the operation table under
    // this name.
    gfx::uicontrol(fig, {{"Style", "pushbutton"},
                         {"HorizontalAlignment", "center"},
                         {"Position", {0.03, 0.025, 0.43, 0.05}},
                         {"String", "CALCULATE"},
                         {"Callback", "calc_auslass;"}});

    // The dimension sketch; without it the window works all the same.
    calc::show_picture(fig, "auslassmassen.bmp", {0.47, 0.1, 0.52, 0.85});
}

}  // namespace portime
