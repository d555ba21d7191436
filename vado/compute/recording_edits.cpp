/*
 * Turns what the hand editors choose into new recordings. Time intervals become row ranges that
 * are compared exactly as n / fs, and those ranges cut every channel. A magnitude spectrum yields
 * a peak trace and can be zeroed around stroke points. After editing, trace_frequency and
 * trace_tone build a frequency and a tone over every input row, and tone_from_trace slices both
 * with the same row range it uses to cut the channels.
 */
#include "vado/compute/recording_edits.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "runtime/error.hpp"
#include "runtime/numeric/stats.hpp"
#include "runtime/signal/interp.hpp"
#include "runtime/signal/modulate.hpp"
#include "vado/compute/tone_spectrum.hpp"

namespace vado {

RowRange rows_in_interval(std::size_t rows, double fs, double a, double b, bool with_ends) {
    // A non-positive or NaN rate, or a NaN end, gives the empty range {0, 0}.
    if (!(fs > 0) || std::isnan(a) || std::isnan(b)) return {};
    // The first row at which `holds` becomes true (it is false before, true after), found from
    // an estimate by stepping, with the times compared exactly as n / fs: a row at an end is
    // kept or dropped as the rule says.
    auto first_row = [rows](auto&& holds, double estimate) {
        // The estimate is clamped to 0..rows, and the two loops then correct any rounding in a *
        // fs by exact comparison; e.g. rows 10, fs 2, a 1 gives estimate 2, row 1 (0.5 s) fails,
        // row 2 holds, so first = 2.
        std::size_t n = !(estimate > 0)            ? 0
                        : estimate >= double(rows) ? rows
                                                   : std::size_t(estimate);
        while (n > 0 && holds(n - 1)) --n;
        while (n < rows && !holds(n)) ++n;
        return n;
    };
    auto after_start = [&](std::size_t n) {
        return with_ends ? double(n) / fs >= a : double(n) / fs > a;
    };
    // True for the first row past the interval, which makes last exclusive; e.g. fs 2, b 2 with
    // ends: row 4 at 2 s is kept, row 5 is not, so last = 5.
    auto after_end = [&](std::size_t n) {
        return with_ends ? double(n) / fs > b : double(n) / fs >= b;
    };
    const std::size_t first = first_row(after_start, a * fs);
    const std::size_t last = first_row(after_end, b * fs);
    // max keeps size() from underflowing when b lies before a.
    return {first, std::max(first, last)};
}

Channels channels_numbered(const Channels& y, const std::vector<int>& ch) {
    Channels out;
    for (int c : ch) {
        if (c < 1 || std::size_t(c) > y.size())
            throw rt::Error("The recording has no channel " + std::to_string(c) + ".");
        // Every picked channel is copied, and a number may appear more than once.
        out.push_back(y[std::size_t(c - 1)]);
    }
    return out;
}

Channels cut_rows(const Channels& y, RowRange rows) {
    Channels out;
    out.reserve(y.size());
    for (const auto& c : y)
        out.emplace_back(c.begin() + std::ptrdiff_t(std::min(rows.first, c.size())),
                         c.begin() + std::ptrdiff_t(std::min(rows.last, c.size())));
    return out;
}

std::vector<double> peak_trace(const rt::signal::Matrix<double>& magnitudes,
                               const std::vector<double>& row_values) {
    std::vector<double> trace(magnitudes.cols);
    // With no rows the trace is one zero per column.
    if (magnitudes.rows == 0) return trace;
    for (std::size_t c = 0; c < magnitudes.cols; ++c)
        trace[c] = row_values.at(strongest_row(magnitudes.column(c), magnitudes.rows));
    return trace;
}

namespace {
// The indices whose value lies strictly between lo and hi.
std::vector<std::size_t> strictly_between(const std::vector<double>& values, double lo, double hi) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] > lo && values[i] < hi) out.push_back(i);
    return out;
}
}  // namespace

void erase_around(rt::signal::Matrix<double>& magnitudes, const std::vector<double>& xs,
                  const std::vector<double>& ys, const std::vector<std::array<double, 2>>& points,
                  double dx, double dy) {
    if (xs.size() != magnitudes.cols || ys.size() != magnitudes.rows)
        throw std::invalid_argument("erase_around: one x per column and one y per row");
    for (const auto& [x, y] : points) {
        const auto cols = strictly_between(xs, x - 6 * dx, x + 6 * dx);
        // The row box is lopsided, reaching 6 dy below y but only 5 dy above it; a NaN coordinate
        // matches no index because every comparison with it is false.
        const auto rows = strictly_between(ys, y - 6 * dy, y + 5 * dy);
        for (std::size_t c : cols)
            for (std::size_t r : rows) magnitudes(r, c) = 0;
    }
}

std::vector<double> trace_frequency(const std::vector<double>& centres,
                                    const std::vector<double>& speeds, std::size_t rows, double fs,
                                    double L) {
    if (centres.empty() || centres.size() != speeds.size())
        throw rt::Error("The peak trace holds no points.");
    // the trace held flat from time 0 to its first centre and from its last to the last row
    std::vector<double> x{0}, v{speeds.front()};
    x.insert(x.end(), centres.begin(), centres.end());
    v.insert(v.end(), speeds.begin(), speeds.end());
    x.push_back(rows > 0 ? double(rows - 1) / fs : 0.0);
    v.push_back(speeds.back());
    // a centre at 0 or at the last row would repeat a time
    std::vector<double> ux, uv;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!ux.empty() && x[i] == ux.back()) continue;
        // Equal or falling times are dropped, so ux rises strictly for the interpolation, and of
        // equal times only the first is kept.
        if (!ux.empty() && x[i] < ux.back()) continue;
        ux.push_back(x[i]);
        uv.push_back(v[i]);
    }
    std::vector<double> t(rows);
    for (std::size_t n = 0; n < rows; ++n) t[n] = double(n) / fs;
    std::vector<double> f = ux.size() > 1 ? rt::signal::interp1_linear(ux, uv, t)
                                          : std::vector<double>(rows, uv.front());
    // Converts engine speed to signal frequency; e.g. 1200 1/min with L 2 gives 1200 / 60 * 2 = 40
    // Hz.
    for (double& value : f) value = value / 60 * L;
    return f;
}

std::vector<double> trace_tone(const std::vector<double>& f, double fs) {
    if (f.empty()) return {};
    const double mean = rt::numeric::mean(f);
    std::vector<double> deviation(f.size());
    for (std::size_t n = 0; n < f.size(); ++n) deviation[n] = f[n] - mean;
    return rt::signal::modulate_fm(deviation, mean, fs, 2 * std::numbers::pi / fs);
}

ErasedRecording tone_from_trace(const Channels& y, double fs, const std::vector<int>& ch, double L,
                                const std::vector<double>& centres,
                                const std::vector<double>& speeds, double a, double b) {
    if (y.empty()) throw rt::Error("The recording has no channels.");
    const std::size_t rows = y.front().size();
    const std::vector<double> f = trace_frequency(centres, speeds, rows, fs, L);
    const std::vector<double> tone = trace_tone(f, fs);
    // false here: the eraser keeps only the rows strictly inside [a b].
    const RowRange kept = rows_in_interval(rows, fs, a, b, false);

    ErasedRecording out;
    out.y = cut_rows(y, kept);
    for (int c : ch) {
        if (c < 1 || c > 2) throw rt::Error("The channel must be 1 or 2.");
        while (out.y.size() < std::size_t(c)) out.y.push_back(out.y.front());
        // tone and f span every input row, so the kept row range indexes them directly.
        out.y[std::size_t(c - 1)].assign(tone.begin() + std::ptrdiff_t(kept.first),
                                         tone.begin() + std::ptrdiff_t(kept.last));
    }
    out.f.assign(f.begin() + std::ptrdiff_t(kept.first), f.begin() + std::ptrdiff_t(kept.last));
    out.t.resize(kept.size());
    // t restarts at 0 on the first kept row, matching the time base of y's other channel.
    for (std::size_t n = 0; n < kept.size(); ++n) out.t[n] = double(n) / fs;
    return out;
}

}  // namespace vado
