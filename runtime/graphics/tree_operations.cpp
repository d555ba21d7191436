// The one tree of the program and the operations on it with the names the programs use:
// figure, gcf, gca, the object makers, set and get, findobj, close, clf, hold, title and
// axis labels; and setting a position in pixels.
#include "runtime/graphics/object_tree.hpp"
#include "runtime/graphics/placement.hpp"

namespace rt::gfx {

// A function-local static, so the tree is built on the first call and every operation in this file
// shares that one instance.
Tree& tree() {
    static Tree t;
    return t;
}

Handle figure(const Props& props) {
    return tree().create(Type::Figure, kRoot, props);
}

void figure(Handle fig) {
    tree().raise(fig);
}

// When there is no current figure, a new figure is made, so reading the current figure can itself
// create one.
Handle gcf() {
    Handle f = tree().current_figure();
    return f ? f : figure();
}

// If the current figure's CurrentAxes is empty, new axes are made under that figure, so a first
// call may create both a figure and axes.
Handle gca() {
    Handle f = gcf();
    Value cur = tree().get(f, "CurrentAxes");
    if (!cur.is_empty()) return cur.number();
    return tree().create(Type::Axes, f);
}

// A zero parent means the default: figures for axes and controls, the current axes for lines,
// text, images and patches, which may in turn create them.
Handle axes(Handle parent, const Props& props) {
    return tree().create(Type::Axes, parent ? parent : gcf(), props);
}
Handle uicontrol(Handle parent, const Props& props) {
    return tree().create(Type::UIControl, parent ? parent : gcf(), props);
}
Handle line(Handle parent, const Props& props) {
    return tree().create(Type::Line, parent ? parent : gca(), props);
}
Handle text(Handle parent, const Props& props) {
    return tree().create(Type::Text, parent ? parent : gca(), props);
}
Handle image(Handle parent, const Props& props) {
    return tree().create(Type::Image, parent ? parent : gca(), props);
}
Handle patch(Handle parent, const Props& props) {
    return tree().create(Type::Patch, parent ? parent : gca(), props);
}
void set(Handle h, const Props& props) {
    tree().set(h, props);
}
// Handles are set one at a time in order, so if a set throws, the handles before it keep their new
// values.
void set(const std::vector<Handle>& hs, const Props& props) {
    for (Handle h : hs) tree().set(h, props);
}
Value get(Handle h, std::string_view name) {
    return tree().get(h, name);
}
std::vector<Value> get(const std::vector<Handle>& hs, std::string_view name) {
    std::vector<Value> out;
    out.reserve(hs.size());
    for (Handle h : hs) out.push_back(tree().get(h, name));
    return out;
}
std::vector<Handle> findobj(const Props& criteria) {
    return tree().find(std::nullopt, criteria);
}
std::vector<Handle> findobj(Handle start, const Props& criteria) {
    return tree().find(start, criteria);
}
void setappdata(Handle h, const std::string& name, Value v) {
    tree().set_appdata(h, name, std::move(v));
}
Value getappdata(Handle h, const std::string& name) {
    return tree().appdata(h, name);
}
void rmappdata(Handle h, const std::string& name) {
    tree().remove_appdata(h, name);
}
void remove(const std::vector<Handle>& hs) {
    for (Handle h : hs) tree().remove(h);
}
// Anything that is not an existing figure is ignored rather than refused.
void close(Handle fig) {
    if (!tree().exists(fig) || tree().type_of(fig) != Type::Figure) return;
    tree().remove(fig);
}
void close_all() {
    for (Handle f : tree().figures()) tree().remove(f);
}
void clf(Handle fig) {
    // The children are copied first because removing each one can change the parent's list while
    // the loop walks it.
    std::vector<Handle> kids = tree().object(fig).children;
    for (Handle c : kids) tree().remove(c);
}
void hold(Handle ax, bool on) {
    tree().set(ax, "NextPlot", on ? "add" : "replace");
}
// Any NextPlot value other than "replace" counts as held, not only "add".
bool is_held(Handle ax) {
    return tree().get(ax, "NextPlot").text() != "replace";
}

namespace {
// Reuses the text whose handle the axes hold under `which` if it still exists and only changes its
// String; otherwise it makes centred text, marks it as a label and records its handle on the axes.
// The given props are applied last, so they override the centring and the YLabel rotation.
Handle label_text(Handle ax, const char* which, const std::string& s, const Props& props) {
    Tree& t = tree();
    Value cur = t.get(ax, which);
    Handle h;
    if (!cur.is_empty() && t.exists(cur.number())) {
        h = cur.number();
        t.set(h, "String", s);
    } else {
        h = t.create(Type::Text, ax, {{"String", s}, {"HorizontalAlignment", "center"}});
        // Not among the Children, as a caption belongs to the axes' frame, not its content.
        const_cast<Object&>(t.object(h)).label = true;
        // Written straight into the axes' props rather than through the tree's set.
        const_cast<Object&>(t.object(ax)).props[which] = Value(h);
        if (std::string(which) == "YLabel") t.set(h, "Rotation", 90.0);
    }
    if (!props.empty()) t.set(h, props);
    return h;
}
}  // namespace

Handle title(Handle ax, const std::string& s, const Props& props) {
    return label_text(ax, "Title", s, props);
}
Handle xlabel(Handle ax, const std::string& s, const Props& props) {
    return label_text(ax, "XLabel", s, props);
}
Handle ylabel(Handle ax, const std::string& s, const Props& props) {
    return label_text(ax, "YLabel", s, props);
}

// The pixel rectangle is converted to the object's own position units before it is stored, so
// Position keeps whatever units the object uses.
void set_pixel_position(Tree& t, Handle h, const std::array<double, 4>& px) {
    const auto pos = position_from_pixels(t, h, px);
    t.set(h, "Position", Value{pos[0], pos[1], pos[2], pos[3]});
}

}  // namespace rt::gfx
