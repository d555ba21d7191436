/*
 * Produces an FM cosine whose phase adds kf times the running sum of x to the carrier's phase.
 */
#include "runtime/signal/modulate.hpp"

#include <cmath>
#include <numbers>

#include "runtime/error.hpp"

namespace rt::signal {

std::vector<double> modulate_fm(const std::vector<double>& x, double fc, double fs, double kf) {
    if (!(fc < fs / 2))
        throw rt::Error("The carrier frequency must be less than half the sampling frequency.");
    std::vector<double> y(x.size());
    double sum = 0;
    for (std::size_t n = 0; n < x.size(); ++n) {
        // x[n] joins the sum before it is used, so the phase at n includes it.
        sum += x[n];
        y[n] = std::cos(2 * std::numbers::pi * fc * static_cast<double>(n) / fs + kf * sum);
    }
    return y;
}

}  // namespace rt::signal
