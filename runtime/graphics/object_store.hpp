#pragma once
// The objects of the tree as stored: handles, types, parents and children, and the properties
// each object keeps by their canonical names, with read access to them. It knows no rules: the
// schema says what a property is, and the tree above (object_tree) makes and changes objects
// by those rules and tells its observers. Whatever only reads objects (where they lie, their
// paper, their axis limits, the schema's rules) reads this store.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/graphics/value.hpp"

namespace rt::gfx {

using Handle = double;
constexpr Handle kRoot = 0;

enum class Type { Root, Figure, Axes, UIControl, Line, Text, Image, Patch };
std::string type_name(Type t);

// Name/value pairs, applied in order.
using Props = std::vector<std::pair<std::string, Value>>;

struct Object {
    Handle handle = 0;
    Type type = Type::Root;
    Handle parent = 0;
    std::vector<Handle> children;        // newest first
    std::map<std::string, Value> props;  // canonical names
    // What the program keeps in the object for itself, by its own names: not a property, so
    // nothing draws, searches or tells of it, and it goes with the object.
    std::map<std::string, Value> appdata;
    bool label = false;  // an axes' title or axis label: not among its Children
};

class ObjectStore {
  public:
    bool exists(Handle h) const;
    Type type_of(Handle h) const;
    // Throws rt::Error for a handle that is not in the store.
    const Object& object(Handle h) const;
    // The program's data kept under name; the empty value when there is none.
    Value appdata(Handle h, const std::string& name) const;

  protected:
    // The same for changing it, which only the tree above does.
    Object& obj(Handle h);

    std::map<Handle, Object> objects_;
};

}  // namespace rt::gfx
