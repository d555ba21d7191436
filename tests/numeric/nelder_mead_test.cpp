/*
 * Checks the Nelder–Mead minimiser against fixed runs. Each case pins the point, value, iteration
 * count and evaluation count it must reach from a given start, so any change to the simplex steps
 * or the stopping rule shows up here. Further tests cover the head-calculator use, the evaluation
 * budget, the fault on an empty start and objectives that return NaN.
 */
#include "runtime/numeric/nelder_mead.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "runtime/error.hpp"

namespace {

using rt::numeric::nelder_mead;
using rt::numeric::NelderMeadResult;

// The head calculator's objective: how far a spherical cap of depth h (cm) over the diameter
// db misses the volume V (ccm).
double cap_residual(double h, double db, double V) {
    // r is the radius of the sphere whose cap of depth h spans the diameter db: (r - h)^2 +
    // (db/2)^2 = r^2 gives r = h/2 + db^2/(8h); h = 0 divides by zero.
    const double r = h / 2 + db * db / (8 * h);
    // The cap volume is pi/3 * h^2 * (3r - h), and the absolute difference makes the residual
    // non-negative, so its minimum is where the cap holds exactly V.
    return std::fabs(V - std::numbers::pi / 3 * h * h * (3 * r - h));
}

// One pinned run: the objective, its start point x0, and the point, value and counts the minimiser
// must return.
struct MinimiseCase {
    const char* name;
    rt::numeric::Objective f;
    std::vector<double> x0;
    std::vector<double> x;
    double value;
    int iterations, evaluations;
};

TEST(NelderMead, ClassicPathsAndCounts) {
    // The counts are compared exactly, so the cases pin the search's whole path and not only where
    // it ends. In "cap -1" the target volume is negative, and the pinned result is a small
    // negative depth.
    const MinimiseCase cases[] = {
        {"cap 11.14",
         [](const std::vector<double>& x) { return cap_residual(x[0], 4.455, 11.14); },
         {1},
         {1.2863281250000007},
         4.341909736638172e-05,
         16,
         32},
        {"cap -1",
         [](const std::vector<double>& x) { return cap_residual(x[0], 4.455, -1); },
         {1},
         {-0.128173828125001},
         7.7633394856224669e-05,
         19,
         38},
        {"Rosenbrock",
         [](const std::vector<double>& x) {
             // Rosenbrock's valley from the usual start (-1.2, 1); its minimum is 0 at (1, 1).
             return 100 * std::pow(x[1] - x[0] * x[0], 2) + std::pow(1 - x[0], 2);
         },
         {-1.2, 1},
         {1.0000220217835696, 1.0000422197517715},
         8.177661197416674e-10,
         85,
         159},
        {"parabola",
         [](const std::vector<double>& x) { return (x[0] - 3) * (x[0] - 3); },
         {0},
         {3.0000000000000031},
         9.6635460889573946e-30,
         28,
         56},
    };
    for (const MinimiseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No options are passed, so these runs pin the default tolerances and budget.
        const NelderMeadResult r = nelder_mead(c.f, c.x0);
        EXPECT_EQ(r.iterations, c.iterations);
        EXPECT_EQ(r.evaluations, c.evaluations);
        ASSERT_EQ(r.x.size(), c.x.size());
        // A coordinate tolerance of 1e-12 lets only rounding noise through; a run that takes other
        // steps lands elsewhere.
        for (std::size_t i = 0; i < c.x.size(); ++i) EXPECT_NEAR(r.x[i], c.x[i], 1e-12);
        // The tolerance is 1e-12 plus 1e-9 of the expected value, so the tiny parabola value near
        // 1e-29 is checked absolutely and the larger ones relatively.
        EXPECT_NEAR(r.value, c.value, 1e-12 + 1e-9 * c.value);
    }
}

TEST(NelderMead, HeadCalculatorDefaultsGiveBowlDepth) {
    // Default head: 11.14 ccm in a bowl of 44.55 mm diameter; the depth is 12.86 mm.
    const NelderMeadResult r = nelder_mead(
        [](const std::vector<double>& x) { return cap_residual(x[0], 4.455, 11.14); }, {1});
    // x is in cm, so times 10 gives mm: 1.2863 cm is 12.863 mm, within 0.005 of 12.86.
    EXPECT_NEAR(10 * r.x[0], 12.86, 0.005);
    // The volume is missed by less than 0.014 ccm.
    EXPECT_LT(r.value, 14.0 / 1000);
}

TEST(NelderMead, StopsAtTheEvaluationBudget) {
    rt::numeric::NelderMeadOptions options;
    options.max_evaluations = 10;
    int calls = 0;
    const NelderMeadResult r = nelder_mead(
        [&](const std::vector<double>& x) {
            ++calls;
            return 100 * std::pow(x[1] - x[0] * x[0], 2) + std::pow(1 - x[0], 2);
        },
        {-1.2, 1}, options);
    // The run may end up to two evaluations past the budget of 10; the test allows that overshoot.
    EXPECT_GE(r.evaluations, 10);
    EXPECT_LE(r.evaluations, 10 + 2);
    // Every evaluation in the result passed through the objective, so the count matches the calls.
    EXPECT_EQ(calls, r.evaluations);
    // An empty start vector is refused with rt::Fault.
    EXPECT_THROW(nelder_mead([](const std::vector<double>&) { return 0.0; }, {}), rt::Fault);
}

TEST(NelderMead, NaNValuesRankLast) {
    // An objective undefined on part of the line still leads the simplex to the minimum.
    const NelderMeadResult r = nelder_mead(
        [](const std::vector<double>& x) { return x[0] < 0 ? NAN : (x[0] - 2) * (x[0] - 2); }, {1});
    // From x = 1 the minimum at 2 is found even though every x below 0 yields NaN.
    EXPECT_NEAR(r.x[0], 2, 1e-3);
}

}  // namespace
