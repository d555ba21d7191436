/*
 * Designs a third-order Butterworth low-pass in closed form and runs linear filters in transposed
 * direct form II. normalise pads and scales b and a, and filter_in_place steps through the samples
 * from a given state. filtfilt runs the filter forward, then backward, over ends extended by
 * reflection.
 */
#include "runtime/signal/filters.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "runtime/error.hpp"

namespace rt::signal {

FilterCoefficients butter3(double wn) {
    // A negated range test, so that NaN, which fails every comparison, is refused as well.
    if (!(wn > 0 && wn < 1))
        throw rt::Error("The cutoff frequencies must be within the interval of (0,1).");
    // Bilinear transform of the analogue prototype with the cut-off prewarped: closed form.
    const double k = std::tan(std::numbers::pi * wn / 2);
    const double k2 = k * k, k3 = k2 * k;
    const double a0 = 1 + 2 * k + 2 * k2 + k3;
    FilterCoefficients f;
    f.a = {1, (-3 - 2 * k + 2 * k2 + 3 * k3) / a0, (3 - 2 * k - 2 * k2 + 3 * k3) / a0,
           (-1 + 2 * k - 2 * k2 + k3) / a0};
    // Example wn = 0.5: k = 1, a0 = 6, a = {1, 0, 1/3, 0}, g = 1/6, b = {1/6, 1/2, 1/2, 1/6}; both
    // sums are 4/3, which gives a gain of 1 at zero frequency.
    const double g = k3 / a0;
    f.b = {g, 3 * g, 3 * g, g};
    return f;
}

namespace {

// b and a padded to the same length and normalised by a[0].
void normalise(const std::vector<double>& b_in, const std::vector<double>& a_in,
               std::vector<double>& b, std::vector<double>& a) {
    if (b_in.empty() || a_in.empty() || a_in[0] == 0)
        throw rt::Fault("filter needs coefficients with a[0] != 0");
    const std::size_t n = std::max(b_in.size(), a_in.size());
    b.assign(n, 0.0);
    a.assign(n, 0.0);
    for (std::size_t i = 0; i < b_in.size(); ++i) b[i] = b_in[i] / a_in[0];
    for (std::size_t i = 0; i < a_in.size(); ++i) a[i] = a_in[i] / a_in[0];
}

void filter_in_place(const std::vector<double>& b, const std::vector<double>& a,
                     std::vector<double>& x, std::vector<double> z) {
    const std::size_t order = b.size() - 1;
    for (double& sample : x) {
        const double in = sample;
        const double out = b[0] * in + (order ? z[0] : 0.0);
        // Each state takes its neighbour's old value before the neighbour is overwritten, so this
        // loop must run upward.
        for (std::size_t i = 0; i + 1 < order; ++i)
            z[i] = b[i + 1] * in + z[i + 1] - a[i + 1] * out;
        if (order) z[order - 1] = b[order] * in - a[order] * out;
        sample = out;
    }
}

}  // namespace

std::vector<double> filter(const std::vector<double>& b_in, const std::vector<double>& a_in,
                           const std::vector<double>& x, const std::vector<double>& zi) {
    std::vector<double> b, a;
    normalise(b_in, a_in, b, a);
    std::vector<double> z(b.size() - 1, 0.0);
    if (!zi.empty()) {
        if (zi.size() != z.size()) throw rt::Fault("filter state of the wrong length");
        z = zi;
    }
    std::vector<double> y = x;
    filter_in_place(b, a, y, std::move(z));
    return y;
}

std::vector<double> filtfilt(const std::vector<double>& b_in, const std::vector<double>& a_in,
                             const std::vector<double>& x) {
    std::vector<double> b, a;
    normalise(b_in, a_in, b, a);
    const std::size_t order = b.size() - 1;
    // Order 3, as from butter3, reflects 9 samples at each end, so x needs at least 10.
    const std::size_t nfact = 3 * order;
    if (x.size() <= nfact) throw rt::Error("Data must have length more than 3 times filter order.");

    // State of the filter after a long run of ones: its response to a step has settled.
    const double gain =
        std::accumulate(b.begin(), b.end(), 0.0) / std::accumulate(a.begin(), a.end(), 0.0);
    // With input 1 and output gain held, the update in filter_in_place settles at z[i] = sum over
    // j > i of b[j] - a[j] gain; this sets that fixed point directly.
    std::vector<double> zi(order, 0.0);
    for (std::size_t i = 0; i < order; ++i)
        for (std::size_t j = i + 1; j <= order; ++j) zi[i] += b[j] - a[j] * gain;

    // Reflect the ends through their end points so the start-up transients fall outside x.
    const std::size_t n = x.size();
    std::vector<double> y;
    y.reserve(n + 2 * nfact);
    // Example with nfact 3 and x = {1, 2, 4, 7}: y becomes {-5, -2, 0, 1, 2, 4, 7, 10, 12, 13}.
    for (std::size_t k = nfact; k >= 1; --k) y.push_back(2 * x[0] - x[k]);
    y.insert(y.end(), x.begin(), x.end());
    for (std::size_t k = 1; k <= nfact; ++k) y.push_back(2 * x[n - 1] - x[n - 1 - k]);

    auto scaled = [&](double s) {
        std::vector<double> z = zi;
        for (double& v : z) v *= s;
        return z;
    };
    filter_in_place(b, a, y, scaled(y.front()));
    std::reverse(y.begin(), y.end());
    // The backward pass starts from the level of the forward pass's last output; reversing back
    // restores time order and cancels the phase shifts of both passes.
    filter_in_place(b, a, y, scaled(y.front()));
    std::reverse(y.begin(), y.end());
    return std::vector<double>(y.begin() + std::ptrdiff_t(nfact), y.end() - std::ptrdiff_t(nfact));
}

}  // namespace rt::signal
