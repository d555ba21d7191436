/*
 * Checks range and range_count, which build stepped sequences from a start, a step and an end. The
 * count and both end points must match a table that includes steps such as 0.1, whose rounding
 * could add or drop an end point. Descending, one-point, empty and NaN-bounded ranges are checked
 * separately.
 */
#include "runtime/numeric/ranges.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using rt::numeric::range;
using rt::numeric::range_count;

// One range a:d:b with its expected length and its exact final point.
struct RangeCase {
    double a, d, b;
    std::size_t count;
    double last;
};

// Counts and last points of the classic colon rule; the angle ranges are those the head
// calculator samples its arcs with.
const RangeCase kRangeCases[] = {
    {0, 0.10000000000000001, 1, 11, 1},
    {0, 0.10000000000000001, 0.29999999999999999, 4, 0.29999999999999999},
    {-14.5, 0.10000000000000001, 14.5, 291, 14.5},
    {-14.501032839564836, 0.10000000000000001, 14.501032839564836, 291, 14.498967160435164},
    {-60.012300000000003, 0.10000000000000001, 60.012300000000003, 1201, 59.987699999999997},
    {1.532, 0.00016097536289526884, 3.1415926535897931, 10000, 3.1415926535897931},
    {500, 10.333333333333334, 16000, 1501, 16000},
};

TEST(Ranges, ClassicCountsAndEnds) {
    for (const RangeCase& c : kRangeCases) {
        SCOPED_TRACE(testing::Message() << c.a << ":" << c.d << ":" << c.b);
        const std::vector<double> v = range(c.a, c.d, c.b);
        // range_count has to agree with the length that range actually builds.
        ASSERT_EQ(v.size(), c.count);
        EXPECT_EQ(range_count(c.a, c.d, c.b), c.count);
        EXPECT_EQ(v.front(), c.a);
        // The last point is compared exactly and need not equal b. For example,
        // -60.0123:0.1:60.0123 ends at 59.9877.
        EXPECT_EQ(v.back(), c.last);
        // The second point is a + d up to rounding, so the points are stepped from a.
        EXPECT_DOUBLE_EQ(v[1], c.a + c.d);
    }
}

TEST(Ranges, DescendingAndEmpty) {
    // A negative step counts down, and the two-argument form steps by 1; range(1, 1.5) stops at 1
    // because 2 would pass the end.
    EXPECT_EQ(range(5, -1, 1), (std::vector<double>{5, 4, 3, 2, 1}));
    EXPECT_EQ(range(1, 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(range(1, 1.5), (std::vector<double>{1}));
    // Empty results come from an end on the wrong side of the start, a zero step or a NaN end;
    // equal start and end give one point.
    EXPECT_TRUE(range(1, 0).empty());
    EXPECT_TRUE(range(0, -1, 1).empty());
    EXPECT_TRUE(range(0, 0, 1).empty());
    EXPECT_TRUE(range(0, 1, NAN).empty());
    EXPECT_EQ(range(2, 0.5, 2), (std::vector<double>{2}));
}

}  // namespace
