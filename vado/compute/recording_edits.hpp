#pragma once
// What the hand editors do to a recording, free of any window: the rows of a kept interval,
// the peak trace of a magnitude spectrum and the rubbing out of its cells around stroke points,
// and the clean tone that replaces an analysed channel after the trace has been edited.
#include <array>
#include <cstddef>
#include <vector>

#include "runtime/signal/matrix.hpp"
#include "vado/compute/channels.hpp"

namespace vado {

// Rows [first, last) of a recording.
struct RowRange {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t size() const { return last - first; }
};

// The rows n (from 0) of a recording of `rows` rows at fs Hz whose times n / fs lie in the
// interval [a b]: both ends included when `with_ends`, both excluded otherwise. An interval
// that reaches beyond the recording keeps every row up to that end; one that holds no row
// gives an empty range.
RowRange rows_in_interval(std::size_t rows, double fs, double a, double b, bool with_ends);

// The channels numbered in ch (from 1), in that order. Throws rt::Error for a number the
// recording has no channel for.
Channels channels_numbered(const Channels& y, const std::vector<int>& ch);

// The rows of every channel.
Channels cut_rows(const Channels& y, RowRange rows);

// For every column of the magnitudes, the value of `row_values` at its strongest row (the
// first on equal magnitudes).
std::vector<double> peak_trace(const rt::signal::Matrix<double>& magnitudes,
                               const std::vector<double>& row_values);

// Sets to 0 every cell of the magnitudes in the box around each point (x, y): the columns
// whose x value lies strictly between x - 6 dx and x + 6 dx and the rows whose y value lies
// strictly between y - 6 dy and y + 5 dy. `xs` holds one x per column, `ys` one y per row.
// Points that are not numbers erase nothing.
void erase_around(rt::signal::Matrix<double>& magnitudes, const std::vector<double>& xs,
                  const std::vector<double>& ys, const std::vector<std::array<double, 2>>& points,
                  double dx, double dy);

// The frequency in Hz at every row n of a recording of `rows` rows at fs Hz, from the engine
// speeds `speeds` (1/min) of a trace at the times `centres`: linear between the centres, flat
// from time 0 to the first and from the last to the last row; engine speed / 60 * L.
std::vector<double> trace_frequency(const std::vector<double>& centres,
                                    const std::vector<double>& speeds, std::size_t rows, double fs,
                                    double L);

// A cosine of amplitude 1 at fs Hz whose instantaneous frequency is f: frequency modulation of
// f minus its mean on a carrier at that mean. Throws rt::Error when the mean is not below half
// of fs.
std::vector<double> trace_tone(const std::vector<double>& f, double fs);

// A recording after the eraser: the rows strictly inside [a b], with every channel in `ch`
// (numbered from 1) replaced by the tone of the trace; a channel beyond the recording's is
// added (the new channels between keep a copy of the first). f and t are the trace's
// frequency and times at the kept rows, t from 0 at the first kept row.
struct ErasedRecording {
    Channels y;
    std::vector<double> f, t;
};
ErasedRecording tone_from_trace(const Channels& y, double fs, const std::vector<int>& ch, double L,
                                const std::vector<double>& centres,
                                const std::vector<double>& speeds, double a, double b);

}  // namespace vado
