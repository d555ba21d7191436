#include "runtime/graphics/object_tree.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "runtime/error.hpp"
#include "runtime/graphics/schema.hpp"
#include "runtime/numeric/text_number.hpp"

namespace rt::gfx {

namespace {

const char* kTypeNames[] = {"root", "figure", "axes",  "uicontrol",
                            "line", "text",   "image", "patch"};
// Spelling of the type inside root default names ("DefaultUicontrolUnits").
const char* kDefaultTypeNames[] = {"Root", "Figure", "Axes",  "Uicontrol",
                                   "Line", "Text",   "Image", "Patch"};

const std::pair<Unit, const char*> kUnitNames[] = {
    {Unit::Pixels, "pixels"}, {Unit::Normalized, "normalized"},
    {Unit::Inches, "inches"}, {Unit::Centimeters, "centimeters"},
    {Unit::Points, "points"}, {Unit::Characters, "characters"}};

std::string lower(std::string_view s) {
    return rt::to_lower(s);
}

// Splits "DefaultFigurePaperType" into the type and the property name that follows it.
std::optional<std::pair<Type, std::string_view>> split_default(std::string_view name) {
    if (name.size() <= 7 || lower(name.substr(0, 7)) != "default") return std::nullopt;
    std::string_view rest = name.substr(7);
    for (int t = 1; t < 8; ++t) {
        std::string tn = lower(kDefaultTypeNames[t]);
        if (rest.size() > tn.size() && lower(rest.substr(0, tn.size())) == tn)
            return std::make_pair(Type(t), rest.substr(tn.size()));
    }
    return std::nullopt;
}

double nice_step(double range) {
    if (!(range > 0) || !std::isfinite(range)) return 1;
    double raw = range / 10.0;
    double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        double step = m * mag;
        if (range / step <= 10.0 + 1e-9) return step;
    }
    return 10 * mag;
}

std::array<double, 4> as_rect(const Value& v) {
    std::array<double, 4> r{0, 0, 0, 0};
    const auto& n = v.numbers();
    for (std::size_t i = 0; i < 4 && i < n.size(); ++i) r[i] = n[i];
    return r;
}

double unit_per_inch(Unit u, double ppi) {
    switch (u) {
        case Unit::Pixels:
            return ppi;
        case Unit::Inches:
            return 1.0;
        case Unit::Centimeters:
            return 2.54;
        case Unit::Points:
            return 72.0;
        case Unit::Characters:
            return ppi / 7.0;  // a character cell about 7 pixels wide
        default:
            return ppi;
    }
}

// An enumerated value in its own spelling, a colour letter or name as [r g b]; throws for a
// value the property does not take.
Value checked_value(const PropSpec& spec, const Value& v) {
    if (!spec.choices.empty()) {
        if (!v.is_text()) throw Error("Bad property value for property " + spec.name + ".");
        return Value(resolve_choice(spec, v.text()));
    }
    if (spec.color && v.is_text()) {
        if (auto c = color_from(v)) return Value{(*c)[0], (*c)[1], (*c)[2]};
        std::string t = lower(v.text());
        if (t != "none" && t != "auto" && t != "flat" && t != "interp")
            throw Error("Bad color value '" + v.text() + "' for property " + spec.name + ".");
        return Value(t);
    }
    return v;
}

}  // namespace

std::string type_name(Type t) {
    return kTypeNames[int(t)];
}

std::optional<Unit> unit_from_name(std::string_view name) {
    std::string n = lower(name);
    for (const auto& [unit, spelled] : kUnitNames)
        if (n == spelled) return unit;
    return std::nullopt;
}

std::string unit_name(Unit u) {
    for (const auto& [unit, spelled] : kUnitNames)
        if (unit == u) return spelled;
    return "pixels";
}

std::optional<std::array<double, 3>> color_from(const Value& v) {
    if (v.is_numbers() && v.numbers().size() >= 3) {
        const auto& n = v.numbers();
        return std::array<double, 3>{n[0], n[1], n[2]};
    }
    if (!v.is_text()) return std::nullopt;
    static const std::pair<const char*, std::array<double, 3>> names[] = {
        {"y", {1, 1, 0}}, {"yellow", {1, 1, 0}}, {"m", {1, 0, 1}}, {"magenta", {1, 0, 1}},
        {"c", {0, 1, 1}}, {"cyan", {0, 1, 1}},   {"r", {1, 0, 0}}, {"red", {1, 0, 0}},
        {"g", {0, 1, 0}}, {"green", {0, 1, 0}},  {"b", {0, 0, 1}}, {"blue", {0, 0, 1}},
        {"w", {1, 1, 1}}, {"white", {1, 1, 1}},  {"k", {0, 0, 0}}, {"black", {0, 0, 0}}};
    std::string t = lower(v.text());
    for (const auto& [n, c] : names)
        if (t == n) return c;
    return std::nullopt;
}

Tree::Tree() {
    reset();
}

void Tree::reset() {
    for (Handle f : exists(kRoot) ? figures() : std::vector<Handle>{}) {
        std::vector<std::pair<Handle, Type>> gone;
        remove_recursive(f, gone);
        for (auto& [h, t] : gone)
            for (auto* o : observers_) o->deleted(h, t);
    }
    objects_.clear();
    next_window_ = 1;
    next_other_ = 2147483648.0;
    Object root;
    root.handle = kRoot;
    root.type = Type::Root;
    for (const auto& spec : schema(Type::Root))
        if (!spec.computed) root.props[spec.name] = spec.initial;
    root.props["CurrentFigure"] = Value();
    objects_[kRoot] = std::move(root);
}

Object& Tree::obj(Handle h) {
    auto it = objects_.find(h);
    if (it == objects_.end()) throw Error("Invalid handle.");
    return it->second;
}

const Object& Tree::object(Handle h) const {
    auto it = objects_.find(h);
    if (it == objects_.end()) throw Error("Invalid handle.");
    return it->second;
}

bool Tree::exists(Handle h) const {
    return objects_.count(h) > 0;
}
Type Tree::type_of(Handle h) const {
    return object(h).type;
}

Handle Tree::create(Type type, Handle parent, const Props& props) {
    if (type == Type::Root) throw Error("The root cannot be created.");
    const Object& p = object(parent);
    bool parent_ok =
        (type == Type::Figure && p.type == Type::Root) ||
        ((type == Type::Axes || type == Type::UIControl) && p.type == Type::Figure) ||
        ((type == Type::Line || type == Type::Text || type == Type::Image || type == Type::Patch) &&
         p.type == Type::Axes);
    if (!parent_ok)
        throw Error("A " + type_name(type) + " cannot be a child of a " + type_name(p.type) + ".");

    Handle h = type == Type::Figure ? next_window_++ : next_other_++;
    Object o;
    o.handle = h;
    o.type = type;
    o.parent = parent;
    for (const auto& spec : schema(type))
        if (!spec.computed) o.props[spec.name] = spec.initial;
    if (type == Type::Axes) {
        o.props["XLim"] = Value{0, 1};
        o.props["YLim"] = Value{0, 1};
        o.props["XTick"] = Value(std::vector<double>{});
        o.props["YTick"] = Value(std::vector<double>{});
        o.props["Title"] = Value();
        o.props["XLabel"] = Value();
        o.props["YLabel"] = Value();
    }
    if (type == Type::Figure) o.props["CurrentAxes"] = Value();
    objects_[h] = std::move(o);
    Object& parent_obj = obj(parent);
    parent_obj.children.insert(parent_obj.children.begin(), h);

    Object& me = obj(h);
    // Defaults set on the root apply first, in the order they were set; then the caller's.
    const auto& root_defaults = object(kRoot).props;
    std::vector<std::pair<std::string, Value>> defaults;
    for (const auto& [key, value] : root_defaults) {
        auto d = split_default(key);
        if (d && d->first == type) defaults.emplace_back(std::string(d->second), value);
    }
    // Units first, so that positions given as defaults are read in them.
    std::stable_sort(defaults.begin(), defaults.end(), [](const auto& a, const auto& b) {
        return lower(a.first).find("units") != std::string::npos &&
               lower(b.first).find("units") == std::string::npos;
    });
    try {
        for (const auto& [name, value] : defaults) apply(me, find_spec(type, name).name, value);
        for (const auto& [name, value] : props) apply(me, find_spec(type, name).name, value);
    } catch (...) {
        std::vector<std::pair<Handle, Type>> gone;
        remove_recursive(h, gone);
        throw;
    }
    if (type == Type::UIControl) {
        std::string style = me.props["Style"].text();
        bool value_given = std::any_of(props.begin(), props.end(), [&](const auto& p) {
            return find_spec(type, p.first).name == "Value";
        });
        // a list shows its first row until told otherwise
        if ((style == "popupmenu" || style == "listbox") && !value_given)
            me.props["Value"] = Value(1.0);
    }
    if (type == Type::Figure) {
        set_current_figure(h);
    } else if (type == Type::Axes) {
        obj(parent).props["CurrentAxes"] = Value(h);
    }
    notify_created(h);
    return h;
}

void Tree::apply(Object& o, const std::string& canon, const Value& v) {
    const PropSpec& spec = find_spec(o.type, canon);
    if (o.type == Type::Root) {
        if (canon == "CurrentFigure") {
            if (v.is_empty()) {
                o.props[canon] = Value();
            } else {
                Handle f = v.number();
                if (!exists(f) || type_of(f) != Type::Figure) throw Error("Invalid figure handle.");
                set_current_figure(f);
            }
            return;
        }
    }
    if (spec.computed) {
        if (o.type == Type::Figure && canon == "CurrentAxes") {
            Handle a = v.number();
            if (!exists(a) || type_of(a) != Type::Axes || object(a).parent != o.handle)
                throw Error("CurrentAxes must be axes of this figure.");
            o.props[canon] = Value(a);
            return;
        }
        if (o.type == Type::Axes && (canon == "XLim" || canon == "YLim")) {
            const auto& n = v.numbers();
            if (n.size() != 2 || !(n[0] < n[1]))
                throw Error("Bad value for axes property: '" + canon +
                            "'. Values must be increasing and non-NaN.");
            o.props[canon] = v;
            o.props[canon + "Mode"] = Value("manual");
            return;
        }
        if (o.type == Type::Axes && (canon == "XTick" || canon == "YTick")) {
            std::vector<double> n = v.is_numbers() ? v.numbers() : std::vector<double>{};
            o.props[canon] = Value(n);
            o.props[canon + "Mode"] = Value("manual");
            return;
        }
        throw Error("The '" + canon + "' property of the '" + type_name(o.type) +
                    "' class is read-only.");
    }
    Value stored = checked_value(spec, v);
    if (canon == "Units" &&
        (o.type == Type::Figure || o.type == Type::Axes || o.type == Type::UIControl)) {
        auto from = unit_from_name(o.props["Units"].text());
        auto to = unit_from_name(stored.text());
        if (from && to && *from != *to) {
            auto pos = convert_position(o, as_rect(o.props["Position"]), *from, *to);
            o.props["Position"] = Value{pos[0], pos[1], pos[2], pos[3]};
        }
    }
    if (canon == "PaperUnits" && o.type == Type::Figure) {
        std::string from = o.props["PaperUnits"].text(), to = stored.text();
        if (from != to) {
            auto size = paper_size_inches(o.handle);
            auto pos = as_rect(o.props["PaperPosition"]);
            auto to_in = [&](const std::string& u, double x, int axis) {
                if (u == "normalized") return x * size[std::size_t(axis)];
                if (u == "centimeters") return x / 2.54;
                if (u == "points") return x / 72.0;
                return x;
            };
            auto from_in = [&](const std::string& u, double x, int axis) {
                if (u == "normalized") return x / size[std::size_t(axis)];
                if (u == "centimeters") return x * 2.54;
                if (u == "points") return x * 72.0;
                return x;
            };
            for (int i = 0; i < 4; ++i)
                pos[std::size_t(i)] = from_in(to, to_in(from, pos[std::size_t(i)], i % 2), i % 2);
            o.props["PaperPosition"] = Value{pos[0], pos[1], pos[2], pos[3]};
        }
    }
    if ((canon == "Position" || canon == "PaperPosition") && o.type != Type::Text) {
        if (!v.is_numbers() || v.numbers().size() != 4)
            throw Error("Bad value for " + type_name(o.type) + " property: '" + canon +
                        "'. Value must be a 4 element vector.");
    }
    o.props[canon] = stored;
}

void Tree::set(Handle h, const Props& props) {
    Object& o = obj(h);
    for (const auto& [name, value] : props) {
        std::string canon;
        if (o.type == Type::Root) {
            if (auto d = split_default(name)) {
                const PropSpec& spec = find_spec(d->first, d->second);
                canon = std::string("Default") + kDefaultTypeNames[int(d->first)] + spec.name;
                if (value.is_text() && lower(value.text()) == "remove") {
                    o.props.erase(canon);
                } else {
                    // Checked now: a bad default would otherwise break every later creation.
                    o.props[canon] = checked_value(spec, value);
                }
                continue;
            }
        }
        canon = find_spec(o.type, name).name;
        apply(o, canon, value);
        notify_changed(h, canon);
        if (!exists(h)) return;
    }
}

std::string Tree::canonical(Handle h, std::string_view name) const {
    const Object& o = object(h);
    if (o.type == Type::Root) {
        if (auto d = split_default(name))
            return std::string("Default") + kDefaultTypeNames[int(d->first)] +
                   find_spec(d->first, d->second).name;
    }
    return find_spec(o.type, name).name;
}

bool Tree::has_property(Handle h, std::string_view name) const {
    const Object& o = object(h);
    if (o.type == Type::Root && split_default(name)) return true;
    return find_spec_or_null(o.type, name) != nullptr;
}

Value Tree::get(Handle h, std::string_view name) const {
    const Object& o = object(h);
    std::string canon = canonical(h, name);
    return get_canonical(o, canon);
}

Value Tree::get_canonical(const Object& o, const std::string& canon) const {
    if (canon == "Type") return Value(type_name(o.type));
    if (canon == "Parent") return Value(o.parent);
    if (canon == "Children") {
        std::vector<double> kids;
        for (Handle c : o.children)
            if (!object(c).label) kids.push_back(c);
        Matrix m(kids.size(), kids.empty() ? 0 : 1);
        m.data = kids;
        return Value(m);
    }
    if (o.type == Type::Root && canon.rfind("Default", 0) == 0 && canon != "Default") {
        auto it = o.props.find(canon);
        if (it != o.props.end()) return it->second;
        auto d = split_default(canon);
        if (d) return find_spec(d->first, d->second).initial;
    }
    if (o.type == Type::Figure && canon == "PaperSize") {
        auto s = paper_size_inches(o.handle);
        std::string u = o.props.at("PaperUnits").text();
        double f = u == "centimeters" ? 2.54 : u == "points" ? 72.0 : 1.0;
        if (u == "normalized") return Value{1, 1};
        return Value{s[0] * f, s[1] * f};
    }
    if (o.type == Type::Axes && (canon == "XLim" || canon == "YLim")) {
        auto l = limits(o.handle, canon[0]);
        return Value{l[0], l[1]};
    }
    if (o.type == Type::Axes && (canon == "XTick" || canon == "YTick")) {
        return Value(ticks(o.handle, canon[0]));
    }
    auto it = o.props.find(canon);
    if (it == o.props.end()) return Value();
    return it->second;
}

void Tree::remove_recursive(Handle h, std::vector<std::pair<Handle, Type>>& gone) {
    auto it = objects_.find(h);
    if (it == objects_.end()) return;
    std::vector<Handle> kids = it->second.children;
    for (Handle c : kids) remove_recursive(c, gone);
    it = objects_.find(h);
    Handle parent = it->second.parent;
    Type type = it->second.type;
    objects_.erase(it);
    auto pit = objects_.find(parent);
    if (pit != objects_.end()) {
        auto& ch = pit->second.children;
        ch.erase(std::remove(ch.begin(), ch.end(), h), ch.end());
        if (pit->second.type == Type::Figure && type == Type::Axes) {
            auto& cur = pit->second.props["CurrentAxes"];
            if (!cur.is_empty() && cur.number() == h) {
                Handle next = 0;
                for (Handle c : pit->second.children)
                    if (objects_.at(c).type == Type::Axes) {
                        next = c;
                        break;
                    }
                cur = next ? Value(next) : Value();
            }
        }
        if (pit->second.type == Type::Axes) {
            for (const char* lbl : {"Title", "XLabel", "YLabel"}) {
                auto& v = pit->second.props[lbl];
                if (!v.is_empty() && v.number() == h) v = Value();
            }
        }
    }
    gone.emplace_back(h, type);
}

void Tree::remove(Handle h) {
    if (h == kRoot) throw Error("The root cannot be deleted.");
    if (!exists(h)) return;
    std::vector<std::pair<Handle, Type>> gone;
    remove_recursive(h, gone);
    Object& root = obj(kRoot);
    Value& cur = root.props["CurrentFigure"];
    if (!cur.is_empty() && !exists(cur.number())) {
        auto figs = figures();
        cur = figs.empty() ? Value() : Value(figs.front());
    }
    for (auto& [g, t] : gone)
        for (auto* o : std::vector<TreeObserver*>(observers_)) o->deleted(g, t);
}

std::vector<Handle> Tree::figures() const {
    std::vector<Handle> out;
    for (Handle c : object(kRoot).children) out.push_back(c);
    return out;
}

std::vector<Handle> Tree::find(std::optional<Handle> start, const Props& criteria) const {
    std::vector<Handle> out;
    std::deque<Handle> queue;
    if (start) {
        if (!exists(*start)) return out;
        queue.push_back(*start);
    } else {
        queue.push_back(kRoot);
    }
    while (!queue.empty()) {
        Handle h = queue.front();
        queue.pop_front();
        const Object& o = object(h);
        bool match = true;
        for (const auto& [name, want] : criteria) {
            const PropSpec* spec = o.type == Type::Root ? nullptr : find_spec_or_null(o.type, name);
            if (!spec) {
                match = false;
                break;
            }
            Value have = get_canonical(o, spec->name);
            if (want.is_text() && have.is_text()) {
                if (have.text() != want.text()) match = false;
            } else if (!(have == want)) {
                match = false;
            }
            if (!match) break;
        }
        if (match && !(o.type == Type::Root && !criteria.empty())) out.push_back(h);
        for (Handle c : o.children)
            if (!object(c).label) queue.push_back(c);
    }
    return out;
}

Handle Tree::current_figure() const {
    const Value& v = object(kRoot).props.at("CurrentFigure");
    return v.is_empty() ? 0 : v.number();
}

void Tree::set_current_figure(Handle fig) {
    if (!exists(fig) || type_of(fig) != Type::Figure) throw Error("Invalid figure handle.");
    obj(kRoot).props["CurrentFigure"] = Value(fig);
}

void Tree::raise(Handle fig) {
    set_current_figure(fig);
    for (auto* o : std::vector<TreeObserver*>(observers_)) o->raised(fig);
}

void Tree::add_observer(TreeObserver* o) {
    observers_.push_back(o);
}
void Tree::remove_observer(TreeObserver* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

void Tree::notify_created(Handle h) {
    for (auto* o : std::vector<TreeObserver*>(observers_)) o->created(h);
}
void Tree::notify_changed(Handle h, const std::string& prop) {
    for (auto* o : std::vector<TreeObserver*>(observers_)) {
        if (!exists(h)) return;
        o->changed(h, prop);
    }
}

double Tree::screen_ppi() const {
    return object(kRoot).props.at("ScreenPixelsPerInch").number();
}

std::array<double, 2> Tree::reference_size_pixels(const Object& o) const {
    if (o.type == Type::Figure) {
        auto s = as_rect(object(kRoot).props.at("ScreenSize"));
        return {s[2], s[3]};
    }
    Handle f = o.parent;
    while (exists(f) && type_of(f) != Type::Figure) f = object(f).parent;
    if (!exists(f)) return {1, 1};
    auto px = pixel_position(f);
    return {px[2], px[3]};
}

std::array<double, 4> Tree::convert_position(const Object& o, const std::array<double, 4>& pos,
                                             Unit from, Unit to) const {
    if (from == to) return pos;
    auto ref = reference_size_pixels(o);
    double ppi = screen_ppi();
    std::array<double, 4> px;
    for (int i = 0; i < 4; ++i) {
        double r = ref[std::size_t(i % 2)];
        px[std::size_t(i)] = from == Unit::Normalized
                                 ? pos[std::size_t(i)] * r
                                 : pos[std::size_t(i)] / unit_per_inch(from, ppi) * ppi;
    }
    std::array<double, 4> out;
    for (int i = 0; i < 4; ++i) {
        double r = ref[std::size_t(i % 2)];
        out[std::size_t(i)] = to == Unit::Normalized
                                  ? (r > 0 ? px[std::size_t(i)] / r : 0)
                                  : px[std::size_t(i)] / ppi * unit_per_inch(to, ppi);
    }
    return out;
}

std::array<double, 4> Tree::pixel_position(Handle h) const {
    const Object& o = object(h);
    auto unit = unit_from_name(o.props.at("Units").text()).value_or(Unit::Pixels);
    return convert_position(o, as_rect(o.props.at("Position")), unit, Unit::Pixels);
}

void Tree::set_pixel_position(Handle h, const std::array<double, 4>& px) {
    Object& o = obj(h);
    auto unit = unit_from_name(o.props.at("Units").text()).value_or(Unit::Pixels);
    auto pos = convert_position(o, px, Unit::Pixels, unit);
    o.props["Position"] = Value{pos[0], pos[1], pos[2], pos[3]};
    notify_changed(h, "Position");
}

std::array<double, 2> Tree::paper_size_inches(Handle fig) const {
    const Object& o = object(fig);
    std::string t = o.props.at("PaperType").text();
    std::array<double, 2> s{8.5, 11};
    if (t == "A4")
        s = {21.0 / 2.54, 29.7 / 2.54};
    else if (t == "A3")
        s = {29.7 / 2.54, 42.0 / 2.54};
    else if (t == "A5")
        s = {14.8 / 2.54, 21.0 / 2.54};
    else if (t == "a4letter")
        s = {21.0 / 2.54, 11.0};
    else if (t == "uslegal" || t == "legal")
        s = {8.5, 14};
    else if (t == "tabloid")
        s = {11, 17};
    if (o.props.at("PaperOrientation").text() != "portrait") std::swap(s[0], s[1]);
    return s;
}

std::array<double, 4> Tree::paper_position_inches(Handle fig) const {
    const Object& o = object(fig);
    auto pos = as_rect(o.props.at("PaperPosition"));
    std::string u = o.props.at("PaperUnits").text();
    auto size = paper_size_inches(fig);
    for (int i = 0; i < 4; ++i) {
        double& x = pos[std::size_t(i)];
        if (u == "centimeters")
            x /= 2.54;
        else if (u == "points")
            x /= 72.0;
        else if (u == "normalized")
            x *= size[std::size_t(i % 2)];
    }
    return pos;
}

std::array<double, 2> Tree::data_range(Handle axes, char axis) const {
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    const Object& a = object(axes);
    auto take = [&](double v) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    for (Handle c : a.children) {
        const Object& o = object(c);
        if (o.label) continue;
        std::string key = axis == 'X' ? "XData" : "YData";
        if (o.type == Type::Line || o.type == Type::Patch) {
            for (double v : o.props.at(key).numbers()) take(v);
        } else if (o.type == Type::Image) {
            const Value& cd = o.props.at("CData");
            std::size_t n = 0;
            if (cd.is_picture())
                n = std::size_t(axis == 'X' ? cd.picture()->width : cd.picture()->height);
            else
                n = axis == 'X' ? cd.matrix().cols : cd.matrix().rows;
            if (n == 0) continue;
            const auto& d = o.props.at(key).numbers();
            double first = d.empty() ? 1 : d.front(), last = d.empty() ? double(n) : d.back();
            double half = n > 1 ? (last - first) / double(n - 1) / 2 : 0.5;
            take(std::min(first, last) - half);
            take(std::max(first, last) + half);
        }
    }
    if (lo > hi) return {0, 1};
    return {lo, hi};
}

namespace {

char axis_letter(char axis) {
    if (axis == 'x' || axis == 'X') return 'X';
    if (axis == 'y' || axis == 'Y') return 'Y';
    throw Error(std::string("Invalid axis '") + axis + "'.");
}

}  // namespace

std::array<double, 2> Tree::own_limits(Handle axes, char axis) const {
    axis = axis_letter(axis);
    const Object& a = object(axes);
    std::string lim = std::string(1, axis) + "Lim";
    if (a.props.at(lim + "Mode").text() == "manual") {
        const auto& n = a.props.at(lim).numbers();
        return {n[0], n[1]};
    }
    auto r = data_range(axes, axis);
    if (r[0] == r[1]) return {r[0] - 1, r[1] + 1};
    bool has_image = std::any_of(a.children.begin(), a.children.end(),
                                 [&](Handle c) { return object(c).type == Type::Image; });
    if (has_image) return r;  // pictures fill their axes exactly
    double step = nice_step(r[1] - r[0]);
    double lo = std::floor(r[0] / step + 1e-9) * step, hi = std::ceil(r[1] / step - 1e-9) * step;
    return {lo, hi};
}

std::array<double, 2> Tree::limits(Handle axes, char axis) const {
    axis = axis_letter(axis);
    const Object& a = object(axes);
    if (a.props.at("DataAspectRatioMode").text() != "manual") return own_limits(axes, axis);
    // the axes' box in the window, as the window draws it
    auto px = pixel_position(axes);
    const auto& dar = a.props.at("DataAspectRatio").numbers();
    std::array<double, 2> aspect{dar.size() > 0 && dar[0] > 0 ? dar[0] : 1,
                                 dar.size() > 1 && dar[1] > 0 ? dar[1] : 1};
    auto fit = fit_equal_units(own_limits(axes, 'X'), own_limits(axes, 'Y'), {0, 0, px[2], px[3]},
                               aspect, a.props.at("XLimMode").text() != "manual",
                               a.props.at("YLimMode").text() != "manual");
    return axis == 'X' ? fit.x : fit.y;
}

std::vector<double> Tree::ticks(Handle axes, char axis) const {
    axis = axis_letter(axis);
    const Object& a = object(axes);
    std::string t = std::string(1, axis) + "Tick";
    if (a.props.at(t + "Mode").text() == "manual") return a.props.at(t).numbers();
    auto l = limits(axes, axis);
    return nice_ticks(l[0], l[1]);
}

std::vector<double> nice_ticks(double lo, double hi) {
    std::vector<double> out;
    if (!(hi > lo) || !std::isfinite(hi - lo)) return out;
    double step = nice_step(hi - lo);
    for (double k = std::ceil(lo / step - 1e-9);; k += 1) {
        double v = k * step;
        if (v > hi + step * 1e-9) break;
        out.push_back(std::fabs(v) < step * 1e-12 ? 0.0 : v);
        if (out.size() > 1000) break;
    }
    return out;
}

EqualUnits fit_equal_units(std::array<double, 2> x, std::array<double, 2> y,
                           const std::array<double, 4>& box, std::array<double, 2> aspect,
                           bool x_auto, bool y_auto) {
    EqualUnits f{x, y, box};
    double w = box[2], h = box[3];
    if (!(w > 0) || !(h > 0) || !(x[1] > x[0]) || !(y[1] > y[0])) return f;
    // data units per box unit along each axis, in aspect-ratio units
    double sx = (x[1] - x[0]) / aspect[0] / w, sy = (y[1] - y[0]) / aspect[1] / h;
    if (sx > sy && y_auto) {
        double mid = (y[0] + y[1]) / 2, half = sx * aspect[1] * h / 2;
        f.y = {mid - half, mid + half};
    } else if (sy > sx && x_auto) {
        double mid = (x[0] + x[1]) / 2, half = sy * aspect[0] * w / 2;
        f.x = {mid - half, mid + half};
    } else if (sx > sy) {
        double nh = h * sy / sx;
        f.box[1] += (h - nh) / 2;
        f.box[3] = nh;
    } else if (sy > sx) {
        double nw = w * sx / sy;
        f.box[0] += (w - nw) / 2;
        f.box[2] = nw;
    }
    return f;
}

// ---- the one tree and the operations on it ----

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

Handle gcf() {
    Handle f = tree().current_figure();
    return f ? f : figure();
}

Handle gca() {
    Handle f = gcf();
    Value cur = tree().get(f, "CurrentAxes");
    if (!cur.is_empty()) return cur.number();
    return tree().create(Type::Axes, f);
}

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
void remove(const std::vector<Handle>& hs) {
    for (Handle h : hs) tree().remove(h);
}
void close(Handle fig) {
    if (!tree().exists(fig) || tree().type_of(fig) != Type::Figure) return;
    tree().remove(fig);
}
void close_all() {
    for (Handle f : tree().figures()) tree().remove(f);
}
void clf(Handle fig) {
    std::vector<Handle> kids = tree().object(fig).children;
    for (Handle c : kids) tree().remove(c);
}
void hold(Handle ax, bool on) {
    tree().set(ax, "NextPlot", on ? "add" : "replace");
}
bool is_held(Handle ax) {
    return tree().get(ax, "NextPlot").text() != "replace";
}

namespace {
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

}  // namespace rt::gfx
