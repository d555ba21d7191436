// The input window: one layout per shape pair of piston crown and squish band, rebuilt whole
// whenever a shape popup changes.
#include "calc/head/head_platform.hpp"
#include "calc/head/operations.hpp"
#include "calc/platform.hpp"
#include "runtime/error.hpp"

namespace head {

namespace {

using rt::gfx::Handle;
using rt::gfx::Props;
using rt::gfx::Value;

// KK is a spherical crown with a spherical band, DK a spherical crown with a conical band, and DD
// a conical crown with a conical band.
enum class Pair { KK, DK, DD };

// The popup entries in order: a popup Value of 1 means spherical and 2 means conical, and head()
// reads these values back to choose the layout.
const std::vector<std::string> kShapes = {"Spherical", "Conical  "};

void frame(Handle fig, std::initializer_list<double> pos) {
    rt::gfx::uicontrol(fig, {{"Style", "frame"}, {"Position", Value(pos)}});
}

void label(Handle fig, std::initializer_list<double> pos, const std::string& text) {
    rt::gfx::uicontrol(fig, {{"Style", "text"},
                             {"Position", Value(pos)},
                             {"HorizontalAlignment", "left"},
                             {"String", text}});
}

void field(Handle fig, std::initializer_list<double> pos, const std::string& tag,
           const std::string& text) {
    rt::gfx::uicontrol(fig, {{"Style", "edit"},
                             {"Position", Value(pos)},
                             {"HorizontalAlignment", "right"},
                             {"Tag", tag},
                             {"String", text}});
}

void popup(Handle fig, std::initializer_list<double> pos, const std::string& tag, double value) {
    rt::gfx::uicontrol(fig, {{"Style", "popupmenu"},
                             {"HorizontalAlignment", "left"},
                             {"String", Value(kShapes)},
                             {"Callback", "head"},
                             {"Position", Value(pos)},
                             {"Tag", tag},
                             {"Value", value}});
}

// The window is cleared first, so switching pairs leaves no controls of the old layout behind.
// Default units become normalized before any control is made, so every position below is a
// fraction of the window.
void fill(Handle fig, Pair pair) {
    const bool kk = pair == Pair::KK, dd = pair == Pair::DD;
    rt::gfx::clf(fig);
    rt::gfx::set(rt::gfx::kRoot, {{"DefaultUicontrolUnits", "normalized"}});

    // Each panel is a large box plus a narrow title strip that overlaps its top edge: 0.59 + 0.34
    // = 0.93 lies inside the strip's 0.90 to 0.97.
    frame(fig, {0.03, 0.59, 0.43, 0.34});
    frame(fig, {0.03, 0.9, 0.43, 0.07});
    label(fig, {0.04, 0.92, 0.28, 0.03}, "Piston Data");
    // The popups are set to the pair just built: piston 2 only for DD and head 1 only for KK. A
    // later call of head() therefore reads back the same pair.
    popup(fig, {0.2, 0.91, 0.25, 0.05}, "popup_piston", dd ? 2 : 1);
    label(fig, {0.035, 0.86, 0.25, 0.03}, dd ? "Lower Diameter dl [mm]:" : "Diameter d [mm]:");
    // The tags depend on the pair: DD creates LowerDiameter and UpperDiameter, and the others
    // create Diameter and PistonRadius. Each CALCULATE routine meets only the tags of its own
    // layout.
    field(fig, {0.3, 0.85, 0.15, 0.05}, dd ? "LowerDiameter" : "Diameter", dd ? "57.5" : "63");
    label(fig, {0.035, 0.81, 0.25, 0.03}, dd ? "Upper Diameter du [mm]:" : "Radius r1 [mm]:");
    field(fig, {0.3, 0.8, 0.15, 0.05}, dd ? "UpperDiameter" : "PistonRadius", dd ? "20" : "125.8");
    // For a spherical crown, radius, angle and dome height are alternatives, which gives two "Or"
    // labels. The conical crown offers only angle or height, which gives one.
    if (!dd) label(fig, {0.035, 0.76, 0.25, 0.03}, "Or");
    label(fig, {0.035, 0.71, 0.25, 0.03}, "Angle a1 [deg]:");
    field(fig, {0.3, 0.7, 0.15, 0.05}, "PistonAngle", dd ? "6" : "14.5");
    label(fig, {0.035, 0.66, 0.25, 0.03}, "Or");
    label(fig, {0.035, 0.61, 0.25, 0.03}, "Height of Dome hd [mm]:");
    field(fig, {0.3, 0.6, 0.15, 0.05}, "DomeHeight", "4");

    frame(fig, {0.03, 0.21, 0.43, 0.34});
    frame(fig, {0.03, 0.52, 0.43, 0.07});
    label(fig, {0.04, 0.54, 0.28, 0.03}, "Head Data");
    popup(fig, {0.2, 0.53, 0.25, 0.05}, "popup_head", kk ? 1 : 2);
    label(fig, {0.035, 0.48, 0.25, 0.03}, "Squish Clearance x [mm]:");
    field(fig, {0.3, 0.47, 0.15, 0.05}, "SquishClearance", kk ? "1.2" : dd ? "1.3" : "1.5");
    label(fig, {0.035, 0.43, 0.25, 0.03}, kk ? "Squish Radius r2 [mm]:" : "Head Diameter dh [mm]:");
    field(fig, {0.3, 0.42, 0.15, 0.05}, kk ? "SquishRadius" : "HeadDiameter",
          kk   ? ""
          : dd ? "58.3"
               : "63");
    // Only the spherical band offers its radius or its angle as alternatives. The other pairs ask
    // for the head diameter instead.
    if (kk) label(fig, {0.035, 0.38, 0.25, 0.03}, "Or");
    label(fig, {0.035, 0.33, 0.25, 0.03}, "Squish Angle a2 [deg]:");
    // Default clearance and squish angle: KK 1.2 mm and 2 degrees, DD 1.3 mm and 2 degrees, DK 1.5
    // mm and 0 degrees.
    field(fig, {0.3, 0.32, 0.15, 0.05}, "SquishAngle", kk ? "2" : dd ? "2" : "0");
    label(fig, {0.035, 0.28, 0.25, 0.03}, "Squish Area [%]:");
    field(fig, {0.3, 0.27, 0.15, 0.05}, "SquishArea", dd ? "46" : "50");
    label(fig, {0.035, 0.23, 0.25, 0.03}, "Head Volume [ccm]:");
    field(fig, {0.3, 0.22, 0.15, 0.05}, "HeadVolume", dd ? "10" : "14");

    frame(fig, {0.03, 0.09, 0.43, 0.11});
    frame(fig, {0.03, 0.15, 0.43, 0.05});
    label(fig, {0.04, 0.16, 0.28, 0.03}, "Print into File");
    // get_pdf_file finds this field by its PrintFile tag and replaces its text with the path the
    // user chooses.
    field(fig, {0.035, 0.1, 0.365, 0.05}, "PrintFile", "head_print.bmp");
    rt::gfx::uicontrol(fig, {{"Style", "pushbutton"},
                             {"String", "..."},
                             {"Callback", "get_pdf_file;"},
                             {"Position", Value({0.41, 0.1, 0.04, 0.05})}});
    // The callback string names the calculation of the pair shown, and the operation table maps
    // calc_kk, calc_dd and calc_dk to functions.
    rt::gfx::uicontrol(fig, {{"Style", "pushbutton"},
                             {"String", "CALCULATE"},
                             {"HorizontalAlignment", "center"},
                             {"Callback", kk   ? "calc_kk;"
                                          : dd ? "calc_dd;"
                                               : "calc_dk;"},
                             {"Position", Value({0.03, 0.025, 0.43, 0.05})}});

    // The sketch of the shape pair, read from the working folder; the window works without it.
    const char* picture = kk   ? "kugelQS_kugelKO.bmp"
                          : dd ? "dachQS_dachKO.bmp"
                               : "dachQS_kugelKO.bmp";
    // The file names are the ones make_pictures writes for the three pairs.
    calc::show_picture(fig, picture, {0.47, 0.1, 0.52, 0.85});
}

}  // namespace

// The paper and unit defaults are set before any figure is created, so a new window takes them.
void head() {
    rt::gfx::set(rt::gfx::kRoot, {{"DefaultFigurePaperType", "A3"},
                                  {"DefaultFigureUnits", "centimeters"},
                                  {"DefaultFigurePaperUnits", "centimeters"}});
    // The window is found by its Name. When none exists, a new one gets the DK layout, which makes
    // DK the starting pair.
    const std::vector<Handle> found = rt::gfx::findobj({{"Name", "Head Calculation"}});
    if (found.empty()) {
        const Handle fig = rt::gfx::figure(
            {{"NumberTitle", "off"}, {"Name", "Head Calculation"}, {"Tag", "Main Figure"}});
        head_dachqs_kugelko(fig);
        return;
    }
    const Handle fig = found.front();
    rt::gfx::tree().set_current_figure(fig);
    // A missing popup reads as 0. That matches no pair and ends at the warning.
    const auto value = [](const char* tag) -> double {
        const auto h = rt::gfx::findobj({{"Tag", tag}});
        return h.empty() ? 0 : rt::gfx::get(h.front(), "Value").number();
    };
    const double ppp = value("popup_piston");
    const double hhh = value("popup_head");
    // Piston 2 with head 1 (a conical crown with a spherical band) has no layout. It gets the
    // warning, and the window's fields stay as they were.
    if (hhh == 1 && ppp == 1)
        head_kugelqs_kugelko(fig);
    else if (hhh == 2 && ppp == 1)
        head_dachqs_kugelko(fig);
    else if (hhh == 2 && ppp == 2)
        head_dachqs_dachko(fig);
    else
        warning_dialog("Combination not supported yet.");
}

void head_kugelqs_kugelko(Handle fig) {
    fill(fig, Pair::KK);
}
void head_dachqs_kugelko(Handle fig) {
    fill(fig, Pair::DK);
}
void head_dachqs_dachko(Handle fig) {
    fill(fig, Pair::DD);
}

}  // namespace head
