#pragma once
// Named variables in MAT files (version 5): double scalars and rows, and character rows that
// may hold any Unicode text. A save writes the whole file atomically.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt::files {

// A number row (a scalar is a row of one) or a text (UTF-8).
using MatValue = std::variant<std::vector<double>, std::string>;

struct MatVariable {
    std::string name;
    MatValue value;
};

// Writes the variables, in their order, as a new file that replaces path once it reads back
// as written. Throws rt::Error naming the file when it cannot be written; the old file stays.
void save_mat(const std::string& path, const std::vector<MatVariable>& variables);

// Reads the named variables, in the order of names (the first of a name counts). The whole
// file is checked first: it must hold only real dense two-dimensional doubles (in any numeric
// storage) and character rows, each complete and with a size its data fills exactly, whether
// stored plainly or compressed. Throws rt::Error naming the file when it cannot be read or is
// cut off, or naming the variable when it is missing, of another kind, cut off or damaged.
// Numeric arrays come back with all their elements in column order, converted to double.
std::vector<MatValue> load_mat(const std::string& path, const std::vector<std::string>& names);

// Every variable of a file's bytes, in file order, with the checks of load_mat; `path` only
// names the file in errors.
std::vector<MatVariable> parse_mat(std::string_view file, const std::string& path);

// Every variable of the file at path, in file order, with the checks of load_mat.
std::vector<MatVariable> load_mat_file(const std::string& path);

// The first variable of that name among variables read from path; throws rt::Error naming the
// variable, as load_mat does, when there is none.
const MatValue& find_mat_variable(const std::vector<MatVariable>& variables,
                                  const std::string& path, const std::string& name);

// One variable; the same rules as load_mat.
MatValue load_mat_variable(const std::string& path, const std::string& name);

// Convenience for the common single-number variable: the first element of a numeric variable.
// Throws rt::Error naming the variable when it is text or empty.
double mat_scalar(const MatValue& value, const std::string& name);

}  // namespace rt::files
