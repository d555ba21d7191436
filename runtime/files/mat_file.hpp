#pragma once
// Named variables in MAT files (version 5): double scalars and rows, and character rows that
// may hold any Unicode text. A save writes the whole file atomically.
#include <string>
#include <variant>
#include <vector>

namespace rt::files {

// A number row (a scalar is a row of one) or a text (UTF-8).
using MatValue = std::variant<std::vector<double>, std::string>;

struct MatVariable {
    std::string name;
    MatValue value;
};

// Writes the variables, in their order, as a new file that replaces path. Throws rt::Error
// naming the file when it cannot be written.
void save_mat(const std::string& path, const std::vector<MatVariable>& variables);

// Reads the named variables, in the order of names. Throws rt::Error naming the file when it
// cannot be read, or naming the variable when it is missing or of a kind other than a real
// numeric array or a character array. Numeric arrays come back with all their elements in
// column order, converted to double.
std::vector<MatValue> load_mat(const std::string& path, const std::vector<std::string>& names);

// One variable; the same rules as load_mat.
MatValue load_mat_variable(const std::string& path, const std::string& name);

// Convenience for the common single-number variable: the first element of a numeric variable.
// Throws rt::Error naming the variable when it is text or empty.
double mat_scalar(const MatValue& value, const std::string& name);

}  // namespace rt::files
