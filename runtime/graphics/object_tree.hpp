#pragma once
// The object tree: the root (handle 0), windows (figures), axes, controls, lines, texts,
// images and patches, with their properties kept by name. Operations find what they need by
// Tag or Name each time; the tree is the only state the programs keep. It knows nothing of
// Qt or Cairo: a realization follows it through the observer interface. The tree makes and
// changes the objects of its store by the schema's rules; reading them is the store's.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/graphics/object_store.hpp"
#include "runtime/graphics/value.hpp"

namespace rt::gfx {

// Told about every change so that windows on screen can follow the tree.
class TreeObserver {
  public:
    virtual ~TreeObserver() = default;
    virtual void created(Handle) {}
    virtual void deleted(Handle, Type) {}
    // `property` is the canonical property name.
    virtual void changed(Handle, const std::string& /*property*/) {}
    // A window is to be shown on top of the others.
    virtual void raised(Handle) {}
};

struct PropSpec;

class Tree : public ObjectStore {
  public:
    Tree();
    // Starts anew: every object but the root is gone, the root has its factory values.
    void reset();

    Handle create(Type type, Handle parent, const Props& props = {});

    void set(Handle h, const Props& props);
    void set(Handle h, std::string_view name, const Value& value) {
        set(h, Props{{std::string(name), value}});
    }
    Value get(Handle h, std::string_view name) const;
    // The canonical spelling of a property of this object's type; throws when unknown or
    // ambiguous.
    std::string canonical(Handle h, std::string_view name) const;

    // Keeps the program's data under name in the object, or lets go of it; observers hear
    // nothing of either.
    void set_appdata(Handle h, const std::string& name, Value v);
    void remove_appdata(Handle h, const std::string& name);

    // Deletes objects with everything under them; handles are never reused.
    void remove(Handle h);
    std::vector<Handle> figures() const;  // newest first

    std::vector<Handle> find(std::optional<Handle> start, const Props& criteria) const;

    Handle current_figure() const;  // 0 when there is none
    void set_current_figure(Handle fig);
    // Makes a window current and asks for it to be shown on top.
    void raise(Handle fig);

    void add_observer(TreeObserver* o);
    void remove_observer(TreeObserver* o);

  private:
    void notify_created(Handle h);
    void notify_changed(Handle h, const std::string& prop);
    // Sets one property by the schema's rules.
    void apply(Object& o, const PropSpec& spec, const Value& v);
    // Reads one property by the schema's rules.
    Value read(const Object& o, const PropSpec& spec) const;
    void remove_recursive(Handle h, std::vector<std::pair<Handle, Type>>& gone);

    std::vector<TreeObserver*> observers_;
    double next_window_ = 1;
    double next_other_ = 2147483648.0;  // far above any window number
};

// The one tree of the program.
Tree& tree();

// Convenience operations on the one tree, with the names the programs use.
Handle figure(const Props& props = {});               // a new window, made current
void figure(Handle fig);                              // make current and raise it
Handle gcf();                                         // current window, a new one if there is none
Handle gca();                                         // its current axes, new ones if it has none
Handle axes(Handle parent, const Props& props = {});  // parent 0: the current window
Handle uicontrol(Handle parent, const Props& props = {});
Handle line(Handle parent, const Props& props = {});  // parent 0: the current axes
Handle text(Handle parent, const Props& props = {});
Handle image(Handle parent, const Props& props = {});
Handle patch(Handle parent, const Props& props = {});
void set(Handle h, const Props& props);
void set(const std::vector<Handle>& hs, const Props& props);
Value get(Handle h, std::string_view name);
std::vector<Value> get(const std::vector<Handle>& hs, std::string_view name);
std::vector<Handle> findobj(const Props& criteria);
std::vector<Handle> findobj(Handle start, const Props& criteria);
// The program's data kept in an object by name (an empty value when there is none).
void setappdata(Handle h, const std::string& name, Value v);
Value getappdata(Handle h, const std::string& name);
void rmappdata(Handle h, const std::string& name);
void remove(const std::vector<Handle>& hs);
void close(Handle fig);
void close_all();
void clf(Handle fig);
void hold(Handle ax, bool on);
bool is_held(Handle ax);
// Title and axis labels of axes: created on first use, then updated.
Handle title(Handle ax, const std::string& text, const Props& props = {});
Handle xlabel(Handle ax, const std::string& text, const Props& props = {});
Handle ylabel(Handle ax, const std::string& text, const Props& props = {});
// Sets the Position of a figure, axes or control from pixels, converting to its Units.
void set_pixel_position(Tree& t, Handle h, const std::array<double, 4>& px);

}  // namespace rt::gfx
