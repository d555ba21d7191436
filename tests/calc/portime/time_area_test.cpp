#include "calc/portime/time_area.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/error.hpp"
#include "runtime/numeric/text_number.hpp"

namespace {

using portime::PortInput;

std::string f2(double v) {
    return rt::num2str(v, "%.2f");
}

struct Case {
    const char* name;
    PortInput in;
    const char* area;
    const char* exhaust_ta;
    const char* blowdown_ta;
};

PortInput with(auto change) {
    PortInput in;
    change(in);
    return in;
}

// The figures a tuner reads in the result block, as printed with two decimals.
TEST(TimeArea, PrintedResultsOfTheKnownPorts) {
    const Case cases[] = {
        {"defaults", PortInput{}, "1051.84", "15.73", "12.16"},
        {"rounding 5", with([](PortInput& p) { p.rounding = 5; }), "1037.16", "15.42", "11.62"},
        {"equal widths", with([](PortInput& p) { p.width_top = 43; }), "1036.97", "15.49", "11.91"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = portime::compute_time_area(c.in);
        EXPECT_EQ(f2(r.total_area()), c.area);
        EXPECT_EQ(f2(r.TAA), c.exhaust_ta);
        EXPECT_EQ(f2(r.TAV), c.blowdown_ta);
        EXPECT_FALSE(portime::check_results(r));
    }
    // The rounding narrows only the roof: the widest place stays.
    EXPECT_DOUBLE_EQ(portime::compute_time_area(cases[1].in).xm,
                     portime::compute_time_area(cases[0].in).xm);
}

TEST(TimeArea, DefaultsGiveTheKnownTimingsAndWidth) {
    const auto r = portime::compute_time_area(PortInput{});
    EXPECT_EQ(f2(r.ccm), "187.03");
    EXPECT_EQ(f2(r.st1 * 180 / M_PI), "87.78");
    EXPECT_EQ(f2(r.st2 * 180 / M_PI), "119.71");
    EXPECT_DOUBLE_EQ(r.st3, M_PI);  // the port reaches down to bottom dead centre
    EXPECT_EQ(f2(r.exhaust_timing_deg()), "184.45");
    EXPECT_EQ(f2(r.transfer_timing_deg()), "120.57");
    EXPECT_EQ(f2(2 * r.xm), "43.90");
    ASSERT_EQ(r.X.size(), 10000u);
    ASSERT_EQ(r.AA.size(), 9999u);
    for (double x : r.X) ASSERT_FALSE(std::isnan(x));
    EXPECT_DOUBLE_EQ(r.Y.front(), 27.0);
    EXPECT_DOUBLE_EQ(r.Y.back(), 0.0);
}

}  // namespace

namespace {

TEST(TimeArea, TopNarrowerThanTransferIsRefusedEqualPasses) {
    try {
        portime::compute_time_area(
            with([](PortInput& p) { p.width_top = 43, p.width_transfer = 45; }));
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "x1 has to be larger than x2");
    }
    const PortInput equal = with([](PortInput& p) { p.width_top = p.width_transfer = 43; });
    EXPECT_DOUBLE_EQ(portime::port_outline(equal).a, 0.0);
    EXPECT_FALSE(portime::check_geometry(equal));
}

TEST(TimeArea, InputOutsideTheGeometryIsNamed) {
    struct Bad {
        PortInput in;
        const char* message;
    };
    const Bad cases[] = {
        {with([](PortInput& p) { p.bore = 0; }), "'Bore' must be a positive number."},
        {with([](PortInput& p) { p.rpm = -7500; }), "'Target RPM' must be a positive number."},
        {with([](PortInput& p) { p.rod = 30; }), "'Rod' must be longer than half the stroke."},
        {with([](PortInput& p) { p.exhaust_closing = 61; }),
         "'Exhaust Closeing' must lie within the stroke (0 to 60 mm)."},
        {with([](PortInput& p) { p.exhaust_opening = -1; }),
         "'Exhaust Opening' must lie within the stroke (0 to 60 mm)."},
        {with([](PortInput& p) { p.transfer_opening = 30; }),
         "'Exhaust Opening' must be smaller than 'Transfer Opening'."},
        {with([](PortInput& p) { p.radius_down = -1; }),
         "'Lower Radius (r2)' must not be negative."},
        // a corner wider than the roof or the floor
        {with([](PortInput& p) { p.radius_up = 25; }), "The radii are too large for the port."},
        {with([](PortInput& p) { p.radius_down = 40; }), "The radii are too large for the port."},
        {with([](PortInput& p) { p.width_transfer = 10, p.radius_down = 0; }),
         "The port's sides meet above its bottom edge."},
        {with([](PortInput& p) { p.width_top = 70, p.width_transfer = 65; }),
         "The port must not be wider than the bore."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto m = portime::check_geometry(c.in);
        ASSERT_TRUE(m);
        EXPECT_EQ(*m, c.message);
    }
    // Sound ports pass and give real results: a port down to bottom dead centre and one that
    // closes above it; a port with square corners; corners that overlap on a shorter port (22
    // mm high with radii of 8 and 15), and upper corners so large that they overlap the lower
    // ones far: the width rules still give every height a width inside the port.
    for (const auto& in :
         {PortInput{}, with([](PortInput& p) { p.exhaust_closing = 55, p.radius_down = 10; }),
          with([](PortInput& p) { p.radius_up = p.radius_down = 0; }),
          with([](PortInput& p) { p.exhaust_closing = 55; }),
          with([](PortInput& p) { p.radius_up = 20; })}) {
        EXPECT_EQ(portime::check_geometry(in).value_or(""), "");
        const auto r = portime::compute_time_area(in);
        EXPECT_FALSE(portime::check_results(r));
        for (std::size_t i = 0; i < r.X.size(); ++i) {
            ASSERT_TRUE(r.X[i] >= 0 && r.X[i] <= r.port.x1) << i;
            ASSERT_TRUE(std::isfinite(r.xxx[i])) << i;
        }
    }
}

}  // namespace
