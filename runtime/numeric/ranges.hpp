#pragma once
// Ranges a:d:b as the programs have always built them: the count tolerates the rounding of
// (b - a) / d, so that -14.5:0.1:14.5 has 291 points and a range whose end is a whole
// number of steps away ends exactly at that end.
#include <cstddef>
#include <vector>

namespace rt::numeric {

// Number of points of a:d:b; 0 when the range is empty (d = 0, d pointing away from b, or a
// value that is not finite).
std::size_t range_count(double a, double d, double b);

// The points a, a + d, a + 2d, ... up to b (within the tolerance). The last point is b itself
// when the count reaches it within the tolerance.
std::vector<double> range(double a, double d, double b);

// a:b with step 1.
inline std::vector<double> range(double a, double b) {
    return range(a, 1.0, b);
}

}  // namespace rt::numeric
