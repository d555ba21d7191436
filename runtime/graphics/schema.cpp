#include "runtime/graphics/schema.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/error.hpp"
#include "runtime/numeric/text_number.hpp"

namespace rt::gfx {

namespace {

const std::vector<std::string> kOnOff{"on", "off"};
const std::vector<std::string> kUnits{"pixels",      "normalized", "inches",
                                      "centimeters", "points",     "characters"};
const std::vector<std::string> kPaperUnits{"inches", "centimeters", "normalized", "points"};
const std::vector<std::string> kPaperTypes{"usletter", "uslegal", "A3",      "A4",   "A5",
                                           "a4letter", "letter",  "tabloid", "legal"};
const std::vector<std::string> kPointers{
    "arrow",  "watch", "custom", "crosshair", "fullcrosshair", "ibeam", "fleur", "hand",  "cross",
    "circle", "topl",  "topr",   "botl",      "botr",          "left",  "top",   "right", "bottom"};
const std::vector<std::string> kLineStyles{"-", "--", ":", "-.", "none"};
const std::vector<std::string> kMarkers{".", "o",    "x",      "+",       "*",         "s",
                                        "d", "v",    "^",      "<",       ">",         "p",
                                        "h", "none", "square", "diamond", "pentagram", "hexagram"};
const std::vector<std::string> kEraseModes{"normal", "none", "xor", "background"};
const std::vector<std::string> kNextPlot{"add", "replace", "replacechildren"};
const std::vector<std::string> kFontUnits{"points", "pixels", "normalized", "inches",
                                          "centimeters"};
const std::vector<std::string> kFontWeights{"normal", "bold", "light", "demi"};
const std::vector<std::string> kHAlign{"left", "center", "right"};

PropSpec P(std::string n, Value v, std::vector<std::string> c = {}) {
    return PropSpec{std::move(n), std::move(v), std::move(c), false, false};
}
PropSpec C(std::string n, Value v) {
    return PropSpec{std::move(n), std::move(v), {}, true, false};
}
PropSpec Computed(std::string n) {
    return PropSpec{std::move(n), Value(), {}, false, true};
}

std::vector<PropSpec> common() {
    return {P("Tag", ""),
            P("UserData", Value()),
            P("Visible", "on", kOnOff),
            Computed("Type"),
            Computed("Parent"),
            Computed("Children"),
            P("ButtonDownFcn", ""),
            P("HandleVisibility", "on", {"on", "off", "callback"})};
}

std::vector<PropSpec> build(Type t) {
    std::vector<PropSpec> s;
    if (t != Type::Root) s = common();
    auto add = [&](std::initializer_list<PropSpec> list) { s.insert(s.end(), list); };
    switch (t) {
        case Type::Root:
            add({Computed("Type"), Computed("Children"), Computed("CurrentFigure"),
                 P("ScreenSize", {1, 1, 1920, 1080}), P("ScreenPixelsPerInch", 96.0),
                 P("Units", "pixels", kUnits), P("Tag", ""), P("UserData", Value()),
                 P("ShowHiddenHandles", "off", kOnOff)});
            break;
        case Type::Figure:
            add({P("Name", ""), P("NumberTitle", "on", kOnOff),
                 P("MenuBar", "figure", {"figure", "none"}),
                 P("Toolbar", "auto", {"auto", "figure", "none"}), P("Units", "pixels", kUnits),
                 // 20 x 14 cm at 96 pixels per inch: room for the calculators' longest
                 // labels in the controls' font
                 P("Position", {232, 258, 756, 529}), P("Pointer", "arrow", kPointers),
                 P("PointerShapeCData", Matrix(16, 16, 1.0)), P("PointerShapeHotSpot", {1, 1}),
                 P("WindowButtonDownFcn", ""), P("WindowButtonMotionFcn", ""),
                 P("WindowButtonUpFcn", ""), P("CloseRequestFcn", ""),
                 P("PaperType", "usletter", kPaperTypes), P("PaperUnits", "inches", kPaperUnits),
                 P("PaperOrientation", "portrait", {"portrait", "landscape", "rotated"}),
                 P("PaperPosition", {0.25, 2.5, 8, 6}), Computed("PaperSize"),
                 P("PaperPositionMode", "manual", {"auto", "manual"}),
                 P("Renderer", "painters", {"painters", "zbuffer", "opengl", "None"}),
                 P("RendererMode", "auto", {"auto", "manual"}), Computed("CurrentAxes"),
                 P("Colormap", jet()), C("Color", {0.8, 0.8, 0.8}), P("NextPlot", "add", kNextPlot),
                 P("Resize", "on", kOnOff), P("IntegerHandle", "on", kOnOff),
                 P("DoubleBuffer", "on", kOnOff)});
            break;
        case Type::Axes:
            add({P("Units", "normalized", kUnits),
                 P("Position", {0.13, 0.11, 0.775, 0.815}),
                 P("NextPlot", "replace", kNextPlot),
                 Computed("XLim"),
                 Computed("YLim"),
                 P("XLimMode", "auto", {"auto", "manual"}),
                 P("YLimMode", "auto", {"auto", "manual"}),
                 Computed("XTick"),
                 Computed("YTick"),
                 P("XTickMode", "auto", {"auto", "manual"}),
                 P("YTickMode", "auto", {"auto", "manual"}),
                 P("XTickLabel", Value()),
                 P("YTickLabel", Value()),
                 P("XTickLabelMode", "auto", {"auto", "manual"}),
                 P("YTickLabelMode", "auto", {"auto", "manual"}),
                 P("XMinorTick", "off", kOnOff),
                 P("YMinorTick", "off", kOnOff),
                 P("XMinorGrid", "off", kOnOff),
                 P("YMinorGrid", "off", kOnOff),
                 P("XGrid", "off", kOnOff),
                 P("YGrid", "off", kOnOff),
                 P("Box", "off", kOnOff),
                 P("FontSize", 10.0),
                 P("FontName", "Helvetica"),
                 P("FontWeight", "normal", kFontWeights),
                 P("XDir", "normal", {"normal", "reverse"}),
                 P("YDir", "normal", {"normal", "reverse"}),
                 C("Color", {1, 1, 1}),
                 C("XColor", {0, 0, 0}),
                 C("YColor", {0, 0, 0}),
                 P("LineWidth", 0.5),
                 P("CurrentPoint", Matrix(2, 3, 0.0)),
                 P("DataAspectRatio", {1, 1, 1}),
                 P("DataAspectRatioMode", "auto", {"auto", "manual"}),
                 P("PlotBoxAspectRatioMode", "auto", {"auto", "manual"}),
                 Computed("Title"),
                 Computed("XLabel"),
                 Computed("YLabel"),
                 P("XAxisLocation", "bottom", {"bottom", "top"}),
                 P("YAxisLocation", "left", {"left", "right"}),
                 P("TickDir", "in", {"in", "out"}),
                 P("Layer", "bottom", {"bottom", "top"}),
                 P("DrawMode", "normal", {"normal", "fast"})});
            break;
        case Type::UIControl:
            add({P("Style", "pushbutton",
                   {"pushbutton", "togglebutton", "radiobutton", "checkbox", "edit", "text",
                    "slider", "frame", "listbox", "popupmenu"}),
                 P("String", ""),
                 P("Value", 0.0),
                 P("Max", 1.0),
                 P("Min", 0.0),
                 P("Units", "pixels", kUnits),
                 P("Position", {20, 20, 60, 20}),
                 P("HorizontalAlignment", "center", kHAlign),
                 P("Callback", ""),
                 P("Enable", "on", {"on", "off", "inactive"}),
                 C("BackgroundColor", {0.8, 0.8, 0.8}),
                 C("ForegroundColor", {0, 0, 0}),
                 P("FontName", "Helvetica"),
                 P("FontUnits", "points", kFontUnits),
                 P("FontSize", 8.0),
                 P("FontWeight", "normal", kFontWeights),
                 P("FontAngle", "normal", {"normal", "italic", "oblique"}),
                 P("TooltipString", ""),
                 P("ListboxTop", 1.0),
                 P("SliderStep", {0.01, 0.1})});
            break;
        case Type::Line:
            add({P("XData", Value(std::vector<double>{})), P("YData", Value(std::vector<double>{})),
                 P("ZData", Value(std::vector<double>{})), C("Color", {0, 0, 1}),
                 P("LineStyle", "-", kLineStyles), P("LineWidth", 0.5),
                 P("Marker", "none", kMarkers), P("MarkerSize", 6.0), C("MarkerFaceColor", "none"),
                 C("MarkerEdgeColor", "auto"), P("EraseMode", "normal", kEraseModes)});
            break;
        case Type::Text:
            add({P("String", ""), P("Position", {0, 0, 0}), P("Rotation", 0.0),
                 P("HorizontalAlignment", "left", kHAlign),
                 P("VerticalAlignment", "middle", {"top", "cap", "middle", "baseline", "bottom"}),
                 P("FontSize", 10.0), P("FontWeight", "normal", kFontWeights),
                 P("FontName", "Helvetica"),
                 P("FontAngle", "normal", {"normal", "italic", "oblique"}), C("Color", {0, 0, 0}),
                 C("BackgroundColor", "none"), C("EdgeColor", "none"),
                 P("Interpreter", "tex", {"tex", "none", "latex"}),
                 P("Units", "data",
                   {"data", "normalized", "pixels", "centimeters", "inches", "points"}),
                 P("EraseMode", "normal", kEraseModes), P("Clipping", "off", kOnOff)});
            break;
        case Type::Image:
            add({P("CData", Value()), P("XData", Value()), P("YData", Value()),
                 P("CDataMapping", "direct", {"direct", "scaled"}),
                 P("EraseMode", "normal", kEraseModes)});
            break;
        case Type::Patch:
            add({P("XData", Value(std::vector<double>{})), P("YData", Value(std::vector<double>{})),
                 C("FaceColor", {0, 0, 0}), C("EdgeColor", {0, 0, 0}),
                 P("LineStyle", "-", kLineStyles), P("LineWidth", 0.5), P("FaceAlpha", 1.0),
                 P("EraseMode", "normal", kEraseModes)});
            break;
    }
    return s;
}

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && rt::to_lower(a) == rt::to_lower(b);
}
bool iprefix(std::string_view prefix, std::string_view full) {
    return prefix.size() <= full.size() &&
           rt::to_lower(full.substr(0, prefix.size())) == rt::to_lower(prefix);
}

}  // namespace

const std::vector<PropSpec>& schema(Type t) {
    static const std::vector<PropSpec> all[] = {
        build(Type::Root), build(Type::Figure), build(Type::Axes),  build(Type::UIControl),
        build(Type::Line), build(Type::Text),   build(Type::Image), build(Type::Patch)};
    return all[int(t)];
}

namespace {

// Every property a prefix can mean; a match that is itself a prefix of all the others
// ("Renderer" among "Renderer" and "RendererMode") wins, as typing it out would pick it too.
std::vector<const PropSpec*> prefix_matches(Type t, std::string_view name) {
    std::vector<const PropSpec*> found;
    if (name.empty()) return found;
    for (const auto& p : schema(t))
        if (iprefix(name, p.name)) found.push_back(&p);
    if (found.size() > 1) {
        for (const PropSpec* cand : found) {
            bool covers_all = std::all_of(found.begin(), found.end(), [&](const PropSpec* o) {
                return iprefix(cand->name, o->name);
            });
            if (covers_all) return {cand};
        }
    }
    return found;
}

}  // namespace

const PropSpec* find_spec_or_null(Type t, std::string_view name) {
    for (const auto& p : schema(t))
        if (iequals(p.name, name)) return &p;
    auto found = prefix_matches(t, name);
    return found.size() == 1 ? found[0] : nullptr;
}

const PropSpec& find_spec(Type t, std::string_view name) {
    if (const PropSpec* p = find_spec_or_null(t, name)) return *p;
    if (prefix_matches(t, name).size() > 1)
        throw Error("Ambiguous " + type_name(t) + " property: '" + std::string(name) + "'.");
    throw Error("There is no '" + std::string(name) + "' property in the '" + type_name(t) +
                "' class.");
}

std::string resolve_choice(const PropSpec& spec, std::string_view value) {
    for (const auto& c : spec.choices)
        if (iequals(c, value)) return c;
    const std::string* found = nullptr;
    if (!value.empty()) {
        for (const auto& c : spec.choices) {
            if (iprefix(value, c)) {
                if (found)
                    throw Error("Ambiguous value '" + std::string(value) + "' for property " +
                                spec.name + ".");
                found = &c;
            }
        }
    }
    if (!found)
        throw Error("Bad property value '" + std::string(value) + "' for property " + spec.name +
                    ".");
    return *found;
}

Matrix jet(int n) {
    Matrix m(std::size_t(n), 3);
    for (int i = 0; i < n; ++i) {
        double x = (i + 0.5) / n * 4.0;  // 0..4 across the map
        auto ramp = [](double v) { return std::clamp(v, 0.0, 1.0); };
        m(std::size_t(i), 0) = ramp(std::min(x - 1.5, -x + 4.5));
        m(std::size_t(i), 1) = ramp(std::min(x - 0.5, -x + 3.5));
        m(std::size_t(i), 2) = ramp(std::min(x + 0.5, -x + 2.5));
    }
    return m;
}

}  // namespace rt::gfx
