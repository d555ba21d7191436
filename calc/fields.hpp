#pragma once
// The texts the calculators read from their fields and the numbers they write into fields and
// drawings.
#include <optional>
#include <string>

#include "runtime/numeric/text_number.hpp"

namespace calc {

// The String of the control with this Tag, wherever it is; empty when there is none.
std::string field_text(const char* tag);

// The field with this Tag as one number; an empty or unreadable text, or one holding several
// numbers, gives none.
std::optional<double> field_number(const char* tag);

// A number as the fields and drawings show it: printed with `format` ("%15.2f" unless told)
// and without the padding blanks. Inline, so that the chamber computations, which need no
// window, can use it without linking the window layer.
inline std::string format_value(double x, const char* format = "%15.2f") {
    return rt::trim(rt::num2str(x, format));
}

}  // namespace calc
