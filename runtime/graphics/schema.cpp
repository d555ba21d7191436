/*
 * Describes, for each object type, the properties an object carries: initial value, allowed
 * choices, colour flag, and optional rules for storing and reading. These are built once into a
 * table indexed by type. Names are matched without regard to case, first exactly and then by a
 * unique prefix; a prefix match that is itself a prefix of every other match wins. checked_value
 * turns a given value into the stored one: a choice in its listed spelling, colour text in red,
 * green, blue form or as a lowered keyword. Store rules validate handles, switch limit and tick
 * modes to manual and convert positions between units. Read rules compute values from the store
 * when a property is read.
 */
#include "runtime/graphics/schema.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/error.hpp"
#include "runtime/graphics/axis_limits.hpp"
#include "runtime/graphics/paper.hpp"
#include "runtime/graphics/placement.hpp"
#include "runtime/graphics/units.hpp"
#include "runtime/numeric/text_number.hpp"

namespace rt::gfx {

namespace {

// Spelling of the type inside root default names ("DefaultUicontrolUnits").
const char* kDefaultTypeNames[] = {"Root", "Figure", "Axes",  "Uicontrol",
                                   "Line", "Text",   "Image", "Patch"};

// The choice lists give the spellings that are stored. resolve_choice accepts any case and any
// unique prefix, so "norm" becomes "normalized" while "p" is ambiguous between "pixels" and
// "points".
const std::vector<std::string> kOnOff{"on", "off"};
const std::vector<std::string> kUnits{"pixels",      "normalized", "inches",
                                      "centimeters", "points",     "characters"};
const std::vector<std::string> kPaperUnits{"inches", "centimeters", "normalized", "points"};
// "usletter" and "letter" are not in paper.cpp's sheet table, so paper_size_inches gives them its
// 8.5 by 11 inch default.
const std::vector<std::string> kPaperTypes{"usletter", "uslegal", "A3",      "A4",   "A5",
                                           "a4letter", "letter",  "tabloid", "legal"};
const std::vector<std::string> kPointers{
    "arrow",  "watch", "custom", "crosshair", "fullcrosshair", "ibeam", "fleur", "hand",  "cross",
    "circle", "topl",  "topr",   "botl",      "botr",          "left",  "top",   "right", "bottom"};
const std::vector<std::string> kLineStyles{"-", "--", ":", "-.", "none"};
// The single-letter markers are the ones parse_linespec produces. Because an exact match is tried
// first, "s" picks "s" and is not ambiguous with "square".
const std::vector<std::string> kMarkers{".", "o",    "x",      "+",       "*",         "s",
                                        "d", "v",    "^",      "<",       ">",         "p",
                                        "h", "none", "square", "diamond", "pentagram", "hexagram"};
const std::vector<std::string> kEraseModes{"normal", "none", "xor", "background"};
// "replace" matches exactly and so is not ambiguous with "replacechildren", but "rep" is.
const std::vector<std::string> kNextPlot{"add", "replace", "replacechildren"};
const std::vector<std::string> kFontUnits{"points", "pixels", "normalized", "inches",
                                          "centimeters"};
const std::vector<std::string> kFontWeights{"normal", "bold", "light", "demi"};
const std::vector<std::string> kHAlign{"left", "center", "right"};

// ---- what setting a property does besides keeping the value ----

// The root's current figure: one of its figures, or none.
void store_current_figure(const ObjectStore& s, Object& o, const PropSpec& spec, const Value& v) {
    // An empty value leaves the root with no current figure.
    if (v.is_empty()) {
        o.props[spec.name] = Value();
        return;
    }
    const Handle f = v.number();
    // The value must name an existing figure; any other handle throws and the old value stays.
    if (!s.exists(f) || s.type_of(f) != Type::Figure) throw Error("Invalid figure handle.");
    o.props[spec.name] = Value(f);
}

// A figure's current axes: axes of that figure.
void store_current_axes(const ObjectStore& s, Object& o, const PropSpec& spec, const Value& v) {
    const Handle a = v.number();
    // Only axes whose parent is this very figure are accepted.
    if (!s.exists(a) || s.type_of(a) != Type::Axes || s.object(a).parent != o.handle)
        throw Error("CurrentAxes must be axes of this figure.");
    o.props[spec.name] = Value(a);
}

// XLim, YLim: increasing limits, which turn the limit mode manual.
void store_limits(const ObjectStore&, Object& o, const PropSpec& spec, const Value& v) {
    const auto& n = v.numbers();
    // Written as !(n[0] < n[1]), the test also rejects equal limits such as {1, 1} and any NaN.
    if (n.size() != 2 || !(n[0] < n[1]))
        throw Error("Bad value for axes property: '" + spec.name +
                    "'. Values must be increasing and non-NaN.");
    o.props[spec.name] = v;
    // The mode name is the property name with "Mode" appended, so XLim sets XLimMode and YLim sets
    // YLimMode.
    o.props[spec.name + "Mode"] = Value("manual");
}

// XTick, YTick: the ticks given (anything but numbers: none), which turn the tick mode manual.
void store_ticks(const ObjectStore&, Object& o, const PropSpec& spec, const Value& v) {
    // Anything that is not numbers, such as an empty value, is stored as an empty list of ticks.
    o.props[spec.name] = Value(v.is_numbers() ? v.numbers() : std::vector<double>{});
    o.props[spec.name + "Mode"] = Value("manual");
}

// Units of a figure, axes or control: the Position keeps its place, expressed in the new units.
void store_units(const ObjectStore& s, Object& o, const PropSpec& spec, const Value& v) {
    // The old units are read before the new ones are stored. If either name is not a known unit,
    // only the name changes. For example, a figure at {232, 258, 756, 529} pixels on a 1920 by
    // 1080 screen becomes about {0.121, 0.239, 0.394, 0.490} normalized.
    const auto from = unit_from_name(o.props[spec.name].text()), to = unit_from_name(v.text());
    if (from && to && *from != *to) {
        const auto pos =
            gfx::convert_position(s, o.handle, as_rect(o.props["Position"]), *from, *to);
        o.props["Position"] = Value{pos[0], pos[1], pos[2], pos[3]};
    }
    o.props[spec.name] = v;
}

// PaperUnits: the PaperPosition keeps its place on the sheet, expressed in the new units.
void store_paper_units(const ObjectStore& s, Object& o, const PropSpec& spec, const Value& v) {
    // For example, the default {0.25, 2.5, 8, 6} inches on a portrait usletter sheet becomes about
    // {0.029, 0.227, 0.941, 0.545} normalized.
    const auto from = unit_from_name(o.props[spec.name].text()), to = unit_from_name(v.text());
    if (from && to && *from != *to) {
        const auto pos =
            gfx::convert_paper_rect(s, o.handle, as_rect(o.props["PaperPosition"]), *from, *to);
        o.props["PaperPosition"] = Value{pos[0], pos[1], pos[2], pos[3]};
    }
    o.props[spec.name] = v;
}

// Position and PaperPosition of figures, axes and controls: four numbers.
void store_rect(const ObjectStore&, Object& o, const PropSpec& spec, const Value& v) {
    // Only the count of numbers is checked; signs and sizes are not.
    if (!v.is_numbers() || v.numbers().size() != 4)
        throw Error("Bad value for " + type_name(o.type) + " property: '" + spec.name +
                    "'. Value must be a 4 element vector.");
    o.props[spec.name] = v;
}

// ---- what reading a property gives besides the value kept ----

Value read_type(const ObjectStore&, const Object& o, const PropSpec&) {
    return Value(type_name(o.type));
}

Value read_parent(const ObjectStore&, const Object& o, const PropSpec&) {
    return Value(o.parent);
}

// The children newest first, without the axes' title and labels; a column of handles.
Value read_children(const ObjectStore& s, const Object& o, const PropSpec&) {
    std::vector<double> kids;
    // Labels are left out here as in newplot, so a caller never sees the title or axis labels
    // among the children. No children gives a 0 by 0 matrix, otherwise an n by 1 column.
    for (Handle c : o.children)
        if (!s.object(c).label) kids.push_back(c);
    Matrix m(kids.size(), kids.empty() ? 0 : 1);
    m.data = kids;
    return Value(m);
}

// The sheet's width and height in the PaperUnits (normalized: 1 by 1).
Value read_paper_size(const ObjectStore& s, const Object& o, const PropSpec&) {
    // The size is converted as a rectangle {w, h, w, h}, so that width and height each use their
    // own axis of the sheet; only the first two numbers are returned. In normalized units this
    // gives {1, 1}.
    const auto size = gfx::paper_size_inches(s, o.handle);
    const Unit u = unit_from_name(o.props.at("PaperUnits").text()).value_or(Unit::Inches);
    const auto r =
        gfx::convert_paper_rect(s, o.handle, {size[0], size[1], size[0], size[1]}, Unit::Inches, u);
    return Value{r[0], r[1]};
}

// The limits as drawn: manual ones, or automatic ones from the data.
Value read_limits(const ObjectStore& s, const Object& o, const PropSpec& spec) {
    // The first letter of the canonical name, 'X' or 'Y', picks the axis, so the kept XLim is only
    // what manual mode shows.
    const auto l = gfx::limits(s, o.handle, spec.name[0]);
    return Value{l[0], l[1]};
}

Value read_ticks(const ObjectStore& s, const Object& o, const PropSpec& spec) {
    return Value(gfx::ticks(s, o.handle, spec.name[0]));
}

// ---- the properties ----

PropSpec P(std::string n, Value v, std::vector<std::string> c = {}) {
    PropSpec p;
    p.name = std::move(n);
    p.initial = std::move(v);
    p.choices = std::move(c);
    return p;
}
// A colour.
PropSpec C(std::string n, Value v) {
    PropSpec p = P(std::move(n), std::move(v));
    // The colour flag makes checked_value turn colour text into numbers or a keyword.
    p.color = true;
    return p;
}
// Read from the tree's state, never set.
PropSpec Computed(std::string n, ReadRule read) {
    PropSpec p = P(std::move(n), Value());
    // Computed properties keep no value, so their empty initial value is never read.
    p.computed = true;
    p.read_only = true;
    p.read = read;
    return p;
}
// Kept with the object, but changed only by the tree's own operations.
PropSpec ReadOnly(std::string n) {
    PropSpec p = P(std::move(n), Value());
    p.read_only = true;
    return p;
}
PropSpec Rule(PropSpec p, StoreRule store, ReadRule read = nullptr) {
    // The read rule is optional; without one the value kept is what reading gives.
    p.store = store;
    p.read = read;
    return p;
}

std::vector<PropSpec> common() {
    // These are given to every type but the root, which lists its own Type, Children, Tag and
    // UserData.
    return {P("Tag", ""),
            P("UserData", Value()),
            P("Visible", "on", kOnOff),
            Computed("Type", read_type),
            Computed("Parent", read_parent),
            Computed("Children", read_children),
            P("ButtonDownFcn", ""),
            P("HandleVisibility", "on", {"on", "off", "callback"})};
}

std::vector<PropSpec> build(Type t) {
    std::vector<PropSpec> s;
    if (t != Type::Root) s = common();
    auto add = [&](std::initializer_list<PropSpec> list) { s.insert(s.end(), list); };
    switch (t) {
        case Type::Root:
            // The screen size and pixels per inch are what normalized figure positions and
            // physical units are reckoned against.
            add({Computed("Type", read_type), Computed("Children", read_children),
                 Rule(P("CurrentFigure", Value()), store_current_figure),
                 P("ScreenSize", {1, 1, 1920, 1080}), P("ScreenPixelsPerInch", 96.0),
                 P("Units", "pixels", kUnits), P("Tag", ""), P("UserData", Value()),
                 P("ShowHiddenHandles", "off", kOnOff)});
            break;
        case Type::Figure:
            // Figures start with NextPlot "add", so newplot does not clear a figure unless this is
            // changed; axes start with "replace".
            add({P("Name", ""), P("NumberTitle", "on", kOnOff),
                 P("MenuBar", "figure", {"figure", "none"}),
                 P("Toolbar", "auto", {"auto", "figure", "none"}),
                 Rule(P("Units", "pixels", kUnits), store_units),
                 // 20 x 14 cm at 96 pixels per inch: room for the calculators' longest
                 // labels in the controls' font
                 Rule(P("Position", {232, 258, 756, 529}), store_rect),
                 P("Pointer", "arrow", kPointers), P("PointerShapeCData", Matrix(16, 16, 1.0)),
                 P("PointerShapeHotSpot", {1, 1}), P("WindowButtonDownFcn", ""),
                 P("WindowButtonMotionFcn", ""), P("WindowButtonUpFcn", ""),
                 P("CloseRequestFcn", ""), P("PaperType", "usletter", kPaperTypes),
                 Rule(P("PaperUnits", "inches", kPaperUnits), store_paper_units),
                 P("PaperOrientation", "portrait", {"portrait", "landscape", "rotated"}),
                 Rule(P("PaperPosition", {0.25, 2.5, 8, 6}), store_rect),
                 Computed("PaperSize", read_paper_size),
                 P("PaperPositionMode", "manual", {"auto", "manual"}),
                 P("Renderer", "painters", {"painters", "zbuffer", "opengl", "None"}),
                 P("RendererMode", "auto", {"auto", "manual"}),
                 Rule(P("CurrentAxes", Value()), store_current_axes), P("Colormap", jet()),
                 C("Color", {0.8, 0.8, 0.8}), P("NextPlot", "add", kNextPlot),
                 P("Resize", "on", kOnOff), P("IntegerHandle", "on", kOnOff),
                 P("DoubleBuffer", "on", kOnOff)});
            break;
        case Type::Axes:
            // The default axes Position is the area that subplot_position divides into cells.
            add({Rule(P("Units", "normalized", kUnits), store_units),
                 Rule(P("Position", {0.13, 0.11, 0.775, 0.815}), store_rect),
                 P("NextPlot", "replace", kNextPlot),
                 Rule(P("XLim", {0, 1}), store_limits, read_limits),
                 Rule(P("YLim", {0, 1}), store_limits, read_limits),
                 P("XLimMode", "auto", {"auto", "manual"}),
                 P("YLimMode", "auto", {"auto", "manual"}),
                 Rule(P("XTick", Value(std::vector<double>{})), store_ticks, read_ticks),
                 Rule(P("YTick", Value(std::vector<double>{})), store_ticks, read_ticks),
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
                 ReadOnly("Title"),
                 ReadOnly("XLabel"),
                 ReadOnly("YLabel"),
                 P("XAxisLocation", "bottom", {"bottom", "top"}),
                 P("YAxisLocation", "left", {"left", "right"}),
                 P("TickDir", "in", {"in", "out"}),
                 P("Layer", "bottom", {"bottom", "top"}),
                 P("DrawMode", "normal", {"normal", "fast"})});
            break;
        case Type::UIControl:
            // Value starts at 0; complete_new_object raises it to 1 for popup menus and list
            // boxes.
            add({P("Style", "pushbutton",
                   {"pushbutton", "togglebutton", "radiobutton", "checkbox", "edit", "text",
                    "slider", "frame", "listbox", "popupmenu"}),
                 P("String", ""),
                 P("Value", 0.0),
                 P("Max", 1.0),
                 P("Min", 0.0),
                 Rule(P("Units", "pixels", kUnits), store_units),
                 Rule(P("Position", {20, 20, 60, 20}), store_rect),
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
            // Lines are blue unless a colour is given. MarkerFaceColor "none" stays a keyword
            // through checked_value.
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
            // Images start with direct mapping; imagesc chooses scaled for matrices.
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
    // Comparing sizes first skips the lowercase copies when the lengths differ.
    return a.size() == b.size() && rt::to_lower(a) == rt::to_lower(b);
}
bool iprefix(std::string_view prefix, std::string_view full) {
    // Only the first prefix.size() characters of the full name are compared.
    return prefix.size() <= full.size() &&
           rt::to_lower(full.substr(0, prefix.size())) == rt::to_lower(prefix);
}

}  // namespace

const std::vector<PropSpec>& schema(Type t) {
    // Built on the first call and kept. The order must follow Type's numeric values, as
    // kDefaultTypeNames does, because both are indexed by int(t).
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
    // An empty name matches nothing, rather than every property.
    if (name.empty()) return found;
    for (const auto& p : schema(t))
        if (iprefix(name, p.name)) found.push_back(&p);
    if (found.size() > 1) {
        for (const PropSpec* cand : found) {
            // For example, "Rend" matches Renderer and RendererMode; Renderer is a prefix of both
            // and wins. "X" on axes matches many names, none covering all, so every match is
            // returned and the name is ambiguous.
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
    // An exact name is taken before any prefix scan. Zero or several prefix matches give null.
    for (const auto& p : schema(t))
        if (iequals(p.name, name)) return &p;
    auto found = prefix_matches(t, name);
    return found.size() == 1 ? found[0] : nullptr;
}

const PropSpec& find_spec(Type t, std::string_view name) {
    if (const PropSpec* p = find_spec_or_null(t, name)) return *p;
    // The matches are counted again only to choose between the ambiguous and unknown messages.
    if (prefix_matches(t, name).size() > 1)
        throw Error("Ambiguous " + type_name(t) + " property: '" + std::string(name) + "'.");
    throw Error("There is no '" + std::string(name) + "' property in the '" + type_name(t) +
                "' class.");
}

Value checked_value(const PropSpec& spec, const Value& v) {
    // Choice properties take only text and store the listed spelling. Colour text becomes three
    // numbers or one of four lowered keywords. Every other value, including numeric colours, is
    // returned unchanged.
    if (!spec.choices.empty()) {
        if (!v.is_text()) throw Error("Bad property value for property " + spec.name + ".");
        return Value(resolve_choice(spec, v.text()));
    }
    if (spec.color && v.is_text()) {
        if (auto c = color_from(v)) return Value{(*c)[0], (*c)[1], (*c)[2]};
        std::string t = rt::to_lower(v.text());
        if (t != "none" && t != "auto" && t != "flat" && t != "interp")
            throw Error("Bad color value '" + v.text() + "' for property " + spec.name + ".");
        return Value(t);
    }
    return v;
}

std::optional<std::pair<Type, std::string_view>> split_default(std::string_view name) {
    // The name needs more than the 7 letters of "Default", which are matched in any case.
    if (name.size() <= 7 || rt::to_lower(name.substr(0, 7)) != "default") return std::nullopt;
    std::string_view rest = name.substr(7);
    // Starting at 1 skips Root. The rest must be longer than the type name, so a property name
    // remains. For example, "DefaultUicontrolUnits" gives (UIControl, "Units") in the caller's
    // spelling.
    for (int t = 1; t < 8; ++t) {
        std::string tn = rt::to_lower(kDefaultTypeNames[t]);
        if (rest.size() > tn.size() && rt::to_lower(rest.substr(0, tn.size())) == tn)
            return std::make_pair(Type(t), rest.substr(tn.size()));
    }
    return std::nullopt;
}

std::string default_name(Type t, const PropSpec& spec) {
    // The reverse of split_default in canonical spelling: Axes and FontSize give
    // "DefaultAxesFontSize".
    return std::string("Default") + kDefaultTypeNames[int(t)] + spec.name;
}

void complete_new_object(Object& o, const Props& given) {
    // Only uicontrols need this. A popup menu or list box without a given Value gets 1 instead of
    // the schema's 0.
    if (o.type != Type::UIControl) return;
    const std::string style = o.props["Style"].text();
    const bool value_given = std::any_of(given.begin(), given.end(), [&](const auto& p) {
        // The given names go through find_spec, so an abbreviation such as "val" counts as giving
        // Value.
        return find_spec(o.type, p.first).name == "Value";
    });
    if ((style == "popupmenu" || style == "listbox") && !value_given) o.props["Value"] = Value(1.0);
}

std::string resolve_choice(const PropSpec& spec, std::string_view value) {
    // An exact match comes first, so "replace" is not taken as a prefix of "replacechildren". An
    // empty value never matches a prefix and throws.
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
    // Each channel is a ramp up, a flat top and a ramp down, clamped to 0..1, and the channels are
    // offset by 1 along x. With n=4 the rows are blue, cyan, yellow and red: at x=0.5 blue is
    // min(1, 2)=1 and red and green are clamped to 0.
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
