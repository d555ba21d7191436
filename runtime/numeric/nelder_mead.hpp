#pragma once
// Nelder-Mead simplex minimisation with the classic rules and defaults: reflection 1,
// expansion 2, contraction 0.5, shrink 0.5; an initial simplex of 5 % steps; stop when both
// the simplex and its values have shrunk below the tolerances or the budget is spent.
#include <functional>
#include <vector>

namespace rt::numeric {

using Objective = std::function<double(const std::vector<double>&)>;

struct NelderMeadOptions {
    double tol_x = 1e-4;
    double tol_fun = 1e-4;
    int max_iterations = 0;   // 0: 200 times the number of unknowns
    int max_evaluations = 0;  // 0: 200 times the number of unknowns
};

struct NelderMeadResult {
    std::vector<double> x;  // best point found
    double value = 0;       // objective at x
    int iterations = 0;
    int evaluations = 0;
};

// Minimises f from x0 (at least one unknown; an empty x0 throws rt::Fault).
NelderMeadResult nelder_mead(const Objective& f, const std::vector<double>& x0,
                             const NelderMeadOptions& options = {});

}  // namespace rt::numeric
