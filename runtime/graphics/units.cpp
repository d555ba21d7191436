// Unit names and the one conversion between them.
#include "runtime/graphics/units.hpp"

#include <string>
#include <utility>

#include "runtime/numeric/text_number.hpp"

namespace rt::gfx {

namespace {

// Names are compared after lowercasing, so "Pixels" and "PIXELS" both match.
const std::pair<Unit, const char*> kUnitNames[] = {
    {Unit::Pixels, "pixels"}, {Unit::Normalized, "normalized"},
    {Unit::Inches, "inches"}, {Unit::Centimeters, "centimeters"},
    {Unit::Points, "points"}, {Unit::Characters, "characters"}};

}  // namespace

std::optional<Unit> unit_from_name(std::string_view name) {
    const std::string n = rt::to_lower(name);
    for (const auto& [unit, spelled] : kUnitNames)
        if (n == spelled) return unit;
    return std::nullopt;
}

// Pixels fall through to ppi itself; Normalized also returns ppi, but convert_length never asks
// for it. At 96 ppi a character unit is 96/7, about 13.7 per inch.
double units_per_inch(Unit u, double ppi) {
    switch (u) {
        case Unit::Inches:
            return 1.0;
        case Unit::Centimeters:
            return 2.54;
        case Unit::Points:
            return 72.0;
        case Unit::Characters:
            return ppi / 7.0;
        case Unit::Pixels:
        case Unit::Normalized:
            break;
    }
    return ppi;
}

double convert_length(double x, Unit from, Unit to, double whole, double ppi) {
    if (from == to) return x;
    // At 96 ppi, 2 centimetres become 2/2.54*96 ≈ 75.6 pixels, and 0.5 normalized with a whole of
    // 800 becomes 400 pixels.
    const double px = from == Unit::Normalized ? x * whole : x / units_per_inch(from, ppi) * ppi;
    if (to == Unit::Normalized) return whole > 0 ? px / whole : 0;
    // Continuing, 96 pixels at 96 ppi become 96/96*72 = 72 points.
    return px / ppi * units_per_inch(to, ppi);
}

}  // namespace rt::gfx
