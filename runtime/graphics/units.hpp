#pragma once
// Units of positions and paper: their names and the one conversion between them.
#include <optional>
#include <string_view>

namespace rt::gfx {

enum class Unit { Pixels, Normalized, Inches, Centimeters, Points, Characters };
std::optional<Unit> unit_from_name(std::string_view name);

// How many of a unit make an inch, with `ppi` pixels per inch; a character cell is about 7
// pixels wide. Normalized has no length of its own: it is a fraction of a whole.
double units_per_inch(Unit u, double ppi);

// A length given in `from` as a length in `to`, by way of pixels at `ppi` pixels per inch.
// Normalized lengths are fractions of `whole` pixels (a zero whole gives 0). The same unit on
// both sides gives the length unchanged.
double convert_length(double x, Unit from, Unit to, double whole, double ppi);

}  // namespace rt::gfx
