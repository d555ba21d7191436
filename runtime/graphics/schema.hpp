#pragma once
// The properties each kind of object has, with their factory values and, for enumerated
// properties, the values they take.
#include <string>
#include <vector>

#include "runtime/graphics/object_tree.hpp"

namespace rt::gfx {

struct PropSpec {
    std::string name;
    Value initial;
    std::vector<std::string> choices;  // empty: any value
    bool color = false;                // accepts colour letters and names, stored as [r g b]
    bool computed = false;             // read from the tree's state, not stored
};

const std::vector<PropSpec>& schema(Type t);
// Index into schema(t) for a name: exact (any case) match first, else a unique prefix.
// Throws rt::Error for unknown or ambiguous names.
const PropSpec& find_spec(Type t, std::string_view name);
const PropSpec* find_spec_or_null(Type t, std::string_view name);
// A choice by exact (any case) match or unique prefix; throws rt::Error otherwise.
std::string resolve_choice(const PropSpec& spec, std::string_view value);

// The default colour map: jet with 64 rows.
Matrix jet(int n = 64);

}  // namespace rt::gfx
