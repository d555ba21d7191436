#pragma once
// What a property is: the properties each kind of object has, their factory values, the
// values an enumerated property takes, and the rules of those whose setting or reading does
// more than keep a checked value. The tree applies them; this is the one place that says them.
// The rules read the object store; the one thing a rule changes is the object it is given.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/graphics/object_store.hpp"
#include "runtime/graphics/value.hpp"

namespace rt::gfx {

struct PropSpec;
// Stores a checked value into the object, with whatever else setting the property does to it.
using StoreRule = void (*)(const ObjectStore& s, Object& o, const PropSpec& spec, const Value& v);
// The value the property reads as, from the object and the others in the store.
using ReadRule = Value (*)(const ObjectStore& s, const Object& o, const PropSpec& spec);

struct PropSpec {
    std::string name;
    Value initial;
    std::vector<std::string> choices;  // empty: any value
    bool color = false;                // accepts colour letters and names, stored as [r g b]
    bool computed = false;             // not kept with the object: read by `read`
    bool read_only = false;            // setting it is refused
    StoreRule store = nullptr;         // none: the checked value is kept as it is
    ReadRule read = nullptr;           // none: reads as the value kept
};

const std::vector<PropSpec>& schema(Type t);
// Index into schema(t) for a name: exact (any case) match first, else a unique prefix.
// Throws rt::Error for unknown or ambiguous names.
const PropSpec& find_spec(Type t, std::string_view name);
const PropSpec* find_spec_or_null(Type t, std::string_view name);
// A choice by exact (any case) match or unique prefix; throws rt::Error otherwise.
std::string resolve_choice(const PropSpec& spec, std::string_view value);
// An enumerated value in its own spelling, a colour letter or name as [r g b]; throws
// rt::Error for a value the property does not take.
Value checked_value(const PropSpec& spec, const Value& v);

// A default kept by the root ("DefaultFigurePaperType", any case): the type and the property
// name that follows it; nothing when the name is not a default's.
std::optional<std::pair<Type, std::string_view>> split_default(std::string_view name);
// The canonical name of the default of a type's property ("DefaultUicontrolUnits").
std::string default_name(Type t, const PropSpec& spec);

// What a new object's properties become once the defaults and the given properties are set:
// a list (popup menu, list box) shows its first row unless a Value was given.
void complete_new_object(Object& o, const Props& given);

// The default colour map: jet with 64 rows.
Matrix jet(int n = 64);

}  // namespace rt::gfx
