// The objects of the tree as stored, and read access to them by handle.
#include "runtime/graphics/object_store.hpp"

#include <utility>

#include "runtime/error.hpp"

namespace rt::gfx {

namespace {

// Listed in the order of the Type enumerators, because type_name indexes this array by the
// enumerator's value.
const char* kTypeNames[] = {"root", "figure", "axes",  "uicontrol",
                            "line", "text",   "image", "patch"};

}  // namespace

std::string type_name(Type t) {
    return kTypeNames[int(t)];
}

bool ObjectStore::exists(Handle h) const {
    return objects_.count(h) > 0;
}

Type ObjectStore::type_of(Handle h) const {
    return object(h).type;
}

// Every access by handle goes through here, so an unknown handle throws instead of adding an
// entry.
const Object& ObjectStore::object(Handle h) const {
    auto it = objects_.find(h);
    if (it == objects_.end()) throw Error("Invalid handle.");
    return it->second;
}

Value ObjectStore::appdata(Handle h, const std::string& name) const {
    const Object& o = object(h);
    const auto it = o.appdata.find(name);
    return it == o.appdata.end() ? Value() : it->second;
}

// Reuses the throwing const lookup. The const_cast is valid because this member runs on a
// non-const store.
Object& ObjectStore::obj(Handle h) {
    return const_cast<Object&>(std::as_const(*this).object(h));
}

}  // namespace rt::gfx
