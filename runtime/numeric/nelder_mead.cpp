/*
 * Minimises a function by moving a simplex of n + 1 vertices, each kept with its value. After
 * setup and after every iteration the vertices are sorted best first, so s[0] is the best and s[n]
 * the worst. Each iteration replaces only the worst vertex by a reflected, expanded or contracted
 * point, or else shrinks the others towards the best.
 */
#include "runtime/numeric/nelder_mead.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/error.hpp"

namespace rt::numeric {

namespace {

struct Vertex {
    std::vector<double> x;
    double f;
};

// Stable order by value; NaN counts as worse than every number.
void sort_simplex(std::vector<Vertex>& simplex) {
    // Returning false for a NaN left side and true for a NaN right side sorts every NaN vertex to
    // the end, so it is the first to be replaced.
    std::stable_sort(simplex.begin(), simplex.end(), [](const Vertex& l, const Vertex& r) {
        if (std::isnan(l.f)) return false;
        if (std::isnan(r.f)) return true;
        return l.f < r.f;
    });
}

// wc * c + wp * p: the trial points are weighted sums of the centroid and the worst vertex.
std::vector<double> combine(double wc, const std::vector<double>& c, double wp,
                            const std::vector<double>& p) {
    std::vector<double> out(c.size());
    for (std::size_t i = 0; i < c.size(); ++i) out[i] = wc * c[i] + wp * p[i];
    return out;
}

// Spread is measured from the best vertex: the largest value difference and the largest single
// coordinate difference over the others, and each must be at most its tolerance.
bool converged(const std::vector<Vertex>& s, double tol_x, double tol_fun) {
    double df = 0, dx = 0;
    for (std::size_t j = 1; j < s.size(); ++j) {
        df = std::max(df, std::fabs(s[0].f - s[j].f));
        for (std::size_t i = 0; i < s[0].x.size(); ++i)
            dx = std::max(dx, std::fabs(s[j].x[i] - s[0].x[i]));
    }
    return df <= tol_fun && dx <= tol_x;
}

}  // namespace

NelderMeadResult nelder_mead(const Objective& f, const std::vector<double>& x0,
                             const NelderMeadOptions& options) {
    const std::size_t n = x0.size();
    if (n == 0) throw rt::Fault("nelder_mead needs at least one unknown");
    const int max_iter = options.max_iterations > 0 ? options.max_iterations : 200 * int(n);
    const int max_eval = options.max_evaluations > 0 ? options.max_evaluations : 200 * int(n);
    constexpr double rho = 1, chi = 2, psi = 0.5, sigma = 0.5;

    std::vector<Vertex> s;
    s.reserve(n + 1);
    s.push_back({x0, f(x0)});
    for (std::size_t j = 0; j < n; ++j) {
        std::vector<double> y = x0;
        // Vertex j moves coordinate j by 5 %, or to 0.00025 when it is zero; x0 = [2, 0] gives
        // [2.1, 0] and [2, 0.00025].
        y[j] = y[j] != 0 ? 1.05 * y[j] : 0.00025;
        const double fy = f(y);
        s.push_back({std::move(y), fy});
    }
    sort_simplex(s);
    // The setup counts as the first iteration, and its n + 1 evaluations are counted here.
    int iterations = 1;
    int evaluations = int(n) + 1;

    // The budget is checked only here, so one iteration, above all a shrink, can end with
    // evaluations past max_eval.
    while (evaluations < max_eval && iterations < max_iter) {
        if (converged(s, options.tol_x, options.tol_fun)) break;
        std::vector<double> xbar(n, 0.0);
        for (std::size_t j = 0; j < n; ++j)
            for (std::size_t i = 0; i < n; ++i) xbar[i] += s[j].x[i];
        for (double& c : xbar) c /= double(n);
        Vertex& worst = s[n];

        // The result is xbar + rho * (xbar - worst): the worst vertex mirrored through the
        // centroid of the other n.
        std::vector<double> xr = combine(1 + rho, xbar, -rho, worst.x);
        const double fxr = f(xr);
        ++evaluations;
        bool shrink = false;
        if (fxr < s[0].f) {
            std::vector<double> xe = combine(1 + rho * chi, xbar, -rho * chi, worst.x);
            const double fxe = f(xe);
            ++evaluations;
            if (fxe < fxr)
                worst = {std::move(xe), fxe};
            else
                worst = {std::move(xr), fxr};
        } else if (fxr < s[n - 1].f) {
            worst = {std::move(xr), fxr};
        } else if (fxr < worst.f) {
            std::vector<double> xc = combine(1 + psi * rho, xbar, -psi * rho, worst.x);
            const double fxc = f(xc);
            ++evaluations;
            if (fxc <= fxr)
                worst = {std::move(xc), fxc};
            else
                shrink = true;
        } else {
            // This is the inside contraction halfway between xbar and the worst vertex; a NaN
            // reflection also lands here because every comparison with it is false.
            std::vector<double> xcc = combine(1 - psi, xbar, psi, worst.x);
            const double fxcc = f(xcc);
            ++evaluations;
            if (fxcc < worst.f)
                worst = {std::move(xcc), fxcc};
            else
                shrink = true;
        }
        if (shrink) {
            for (std::size_t j = 1; j <= n; ++j) {
                for (std::size_t i = 0; i < n; ++i)
                    s[j].x[i] = s[0].x[i] + sigma * (s[j].x[i] - s[0].x[i]);
                s[j].f = f(s[j].x);
            }
            evaluations += int(n);
        }
        sort_simplex(s);
        ++iterations;
    }
    return {s[0].x, s[0].f, iterations, evaluations};
}

}  // namespace rt::numeric
