// The tree over the object store: objects made, properties set and read by name through the
// schema's rules, root defaults, deletion, search, the current figure and the observers that
// follow every change.
#include "runtime/graphics/object_tree.hpp"

#include <algorithm>
#include <deque>

#include "runtime/error.hpp"
#include "runtime/graphics/schema.hpp"
#include "runtime/numeric/text_number.hpp"

namespace rt::gfx {

Tree::Tree() {
    reset();
}

// Deletes each figure with its descendants and tells every observer of each deleted object,
// children before parents. The exists check is needed because the constructor calls this on an
// empty store, where figures() would throw for the missing root.
void Tree::reset() {
    for (Handle f : exists(kRoot) ? figures() : std::vector<Handle>{}) {
        std::vector<std::pair<Handle, Type>> gone;
        remove_recursive(f, gone);
        for (auto& [h, t] : gone)
            for (auto* o : observers_) o->deleted(h, t);
    }
    // The store is then rebuilt from nothing. Figures are numbered from 1 again and all other
    // objects from a separate, much larger start. The root gets the initial value of each
    // non-computed property; computed ones are produced on read.
    objects_.clear();
    next_window_ = 1;
    next_other_ = 2147483648.0;
    Object root;
    root.handle = kRoot;
    root.type = Type::Root;
    for (const auto& spec : schema(Type::Root))
        if (!spec.computed) root.props[spec.name] = spec.initial;
    objects_[kRoot] = std::move(root);
}

// Refuses the root, and any child its parent's type cannot hold. Figures go under the root, axes
// and uicontrols under a figure, and lines, texts, images and patches under axes.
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

    // Handles come from two counters and are not handed out again until reset. The new handle goes
    // to the front of the parent's children, which keeps them newest first.
    Handle h = type == Type::Figure ? next_window_++ : next_other_++;
    Object o;
    o.handle = h;
    o.type = type;
    o.parent = parent;
    for (const auto& spec : schema(type))
        if (!spec.computed) o.props[spec.name] = spec.initial;
    objects_[h] = std::move(o);
    Object& parent_obj = obj(parent);
    parent_obj.children.insert(parent_obj.children.begin(), h);

    Object& me = obj(h);
    // Defaults set on the root apply first, in the order they were set; then the caller's.
    const auto& root_defaults = object(kRoot).props;
    std::vector<std::pair<std::string, Value>> defaults;
    // Root defaults are stored under names that split_default maps to a type and a property; only
    // those for this type are gathered.
    for (const auto& [key, value] : root_defaults) {
        auto d = split_default(key);
        if (d && d->first == type) defaults.emplace_back(std::string(d->second), value);
    }
    // Units first, so that positions given as defaults are read in them.
    std::stable_sort(defaults.begin(), defaults.end(), [](const auto& a, const auto& b) {
        // A name counts as a units name if it contains "units" in any case. stable_sort keeps all
        // other names in the order gathered, so "Position" and "Units" apply as Units, then
        // Position.
        return rt::to_lower(a.first).find("units") != std::string::npos &&
               rt::to_lower(b.first).find("units") == std::string::npos;
    });
    // Defaults apply before the caller's props, so the caller's values win. If either step throws,
    // the half-made object is removed, which also drops it from its parent's children, and the
    // error propagates. Observers hear nothing, since the object was never announced.
    try {
        for (const auto& [name, value] : defaults) apply(me, find_spec(type, name), value);
        for (const auto& [name, value] : props) apply(me, find_spec(type, name), value);
    } catch (...) {
        std::vector<std::pair<Handle, Type>> gone;
        remove_recursive(h, gone);
        throw;
    }
    // Runs after every property is set. Making a figure current, or an axes its figure's
    // CurrentAxes, follows, and observers are told last so they see the finished object.
    complete_new_object(me, props);
    if (type == Type::Figure) {
        set_current_figure(h);
    } else if (type == Type::Axes) {
        obj(parent).props["CurrentAxes"] = Value(h);
    }
    notify_created(h);
    return h;
}

// Refuses read-only properties, then checks the value against the spec. A spec with its own store
// hook decides where the value lands; otherwise it is kept under the canonical name. Nothing is
// notified here; callers do that.
void Tree::apply(Object& o, const PropSpec& spec, const Value& v) {
    if (spec.read_only)
        throw Error("The '" + spec.name + "' property of the '" + type_name(o.type) +
                    "' class is read-only.");
    Value checked = checked_value(spec, v);
    if (spec.store)
        spec.store(*this, o, spec, checked);
    else
        o.props[spec.name] = std::move(checked);
}

void Tree::set_appdata(Handle h, const std::string& name, Value v) {
    obj(h).appdata[name] = std::move(v);
}

void Tree::remove_appdata(Handle h, const std::string& name) {
    obj(h).appdata.erase(name);
}

// Applies the pairs in order, so a failure throws with the earlier ones already in place. On the
// root, a name that split_default accepts sets a default, or erases it when the value is the text
// "remove" in any case; neither notifies.
void Tree::set(Handle h, const Props& props) {
    Object& o = obj(h);
    for (const auto& [name, value] : props) {
        std::string canon;
        if (o.type == Type::Root) {
            if (auto d = split_default(name)) {
                const PropSpec& spec = find_spec(d->first, d->second);
                canon = default_name(d->first, spec);
                if (value.is_text() && rt::to_lower(value.text()) == "remove") {
                    o.props.erase(canon);
                } else {
                    // Checked now: a bad default would otherwise break every later creation.
                    o.props[canon] = checked_value(spec, value);
                }
                continue;
            }
        }
        const PropSpec& spec = find_spec(o.type, name);
        apply(o, spec, value);
        notify_changed(h, spec.name);
        // An observer may delete the object while being told of a change. Stopping here keeps the
        // loop away from the reference to the erased object.
        if (!exists(h)) return;
    }
}

std::string Tree::canonical(Handle h, std::string_view name) const {
    const Object& o = object(h);
    if (o.type == Type::Root) {
        if (auto d = split_default(name))
            return default_name(d->first, find_spec(d->first, d->second));
    }
    return find_spec(o.type, name).name;
}

Value Tree::get(Handle h, std::string_view name) const {
    const Object& o = object(h);
    if (o.type == Type::Root) {
        if (auto d = split_default(name)) {
            const PropSpec& spec = find_spec(d->first, d->second);
            auto it = o.props.find(default_name(d->first, spec));
            // A root default that was never set reads as the property's initial value.
            return it != o.props.end() ? it->second : spec.initial;
        }
    }
    return read(o, find_spec(o.type, name));
}

Value Tree::read(const Object& o, const PropSpec& spec) const {
    // Computed properties come from their read hook; a stored one that is missing reads as the
    // empty value.
    if (spec.read) return spec.read(*this, o, spec);
    auto it = o.props.find(spec.name);
    if (it == o.props.end()) return Value();
    return it->second;
}

void Tree::remove_recursive(Handle h, std::vector<std::pair<Handle, Type>>& gone) {
    auto it = objects_.find(h);
    if (it == objects_.end()) return;
    // Children are removed first, from a copy of the list, because each removal edits this
    // object's children. As a result, gone lists descendants before their ancestors.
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
        // When the deleted axes was its figure's CurrentAxes, the first remaining axes child (the
        // newest) takes over. If there is none, the value empties.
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
        // A deleted label is also cleared from the Title, XLabel or YLabel that held it.
        if (pit->second.type == Type::Axes) {
            for (const char* lbl : {"Title", "XLabel", "YLabel"}) {
                auto& v = pit->second.props[lbl];
                if (!v.is_empty() && v.number() == h) v = Value();
            }
        }
    }
    gone.emplace_back(h, type);
}

// Deleting the root throws; deleting something already gone does nothing.
void Tree::remove(Handle h) {
    if (h == kRoot) throw Error("The root cannot be deleted.");
    if (!exists(h)) return;
    std::vector<std::pair<Handle, Type>> gone;
    remove_recursive(h, gone);
    Object& root = obj(kRoot);
    Value& cur = root.props["CurrentFigure"];
    // When the current figure went with the deletion, the newest remaining figure becomes current,
    // or none.
    if (!cur.is_empty() && !exists(cur.number())) {
        auto figs = figures();
        cur = figs.empty() ? Value() : Value(figs.front());
    }
    // Observers hear of each deletion only after the tree is consistent. The list is copied, so an
    // observer may remove itself meanwhile.
    for (auto& [g, t] : gone)
        for (auto* o : std::vector<TreeObserver*>(observers_)) o->deleted(g, t);
}

std::vector<Handle> Tree::figures() const {
    std::vector<Handle> out;
    for (Handle c : object(kRoot).children) out.push_back(c);
    return out;
}

// Searches breadth-first from start, or from the root when no start is given; a start that does
// not exist gives an empty list. Each criterion must name a property of the object's type and
// equal its read value, with texts compared exactly. The root matches only when there are no
// criteria, and labels below an axes are never visited.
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
            Value have = read(o, *spec);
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
    // Returns 0 when no figure is current.
    return v.is_empty() ? 0 : v.number();
}

void Tree::set_current_figure(Handle fig) {
    // by the root's rule for its CurrentFigure, which refuses anything but a figure
    apply(obj(kRoot), find_spec(Type::Root, "CurrentFigure"), Value(fig));
}

// The figure becomes current before observers hear of the raise.
void Tree::raise(Handle fig) {
    set_current_figure(fig);
    for (auto* o : std::vector<TreeObserver*>(observers_)) o->raised(fig);
}

// Adding the same observer twice makes it hear everything twice; removal drops every occurrence.
void Tree::add_observer(TreeObserver* o) {
    observers_.push_back(o);
}
void Tree::remove_observer(TreeObserver* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

void Tree::notify_created(Handle h) {
    for (auto* o : std::vector<TreeObserver*>(observers_)) o->created(h);
}
// Iterates over a copy of the list, so observers can add or remove observers while being told.
// Once one of them deletes the object, the rest are not told.
void Tree::notify_changed(Handle h, const std::string& prop) {
    for (auto* o : std::vector<TreeObserver*>(observers_)) {
        if (!exists(h)) return;
        o->changed(h, prop);
    }
}

}  // namespace rt::gfx
