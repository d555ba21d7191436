/*
 * Connects the tone and pulse converters to the script operation table. Sample matrices arrive as
 * values stored column after column and are split into one vector per channel. The converters'
 * time and speed tracks go back as two column values. dig2v reports its progress through a ui
 * waitbar, which a factory opens and which is updated and closed by its handle. wav2v_operation
 * converts either a given frequency track or the recording, and dig2v_operation picks the pulse
 * source from u and W.
 */
#include "vado/converters.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "runtime/error.hpp"
#include "runtime/ui/dialogs.hpp"
#include "vado/compute/pulse_converter.hpp"
#include "vado/compute/tone_converter.hpp"
#include "vado/text_table.hpp"

namespace vado {

namespace gfx = rt::gfx;
using rt::script::Args;
using rt::script::Outs;

namespace {

// A progress window of the ui layer, known by its handle.
class ProgressWindow : public Progress {
  public:
    explicit ProgressWindow(double handle) : handle_(handle) {}
    void update(double fraction) override { rt::ui::waitbar_update(handle_, fraction); }
    void close() override { rt::ui::waitbar_close(handle_); }

  private:
    double handle_;
};

// An n-by-1 matrix holding x in order; an empty x gives a 0-by-1 column.
gfx::Value column(const std::vector<double>& x) {
    gfx::Matrix m(x.size(), 1);
    m.data = x;
    return gfx::Value(std::move(m));
}

// The track as the operation's outputs: t and v, each a column.
Outs outputs(const SpeedTrack& track) {
    return {column(track.t), column(track.v)};
}

}  // namespace

// The matrix is stored column after column, so channel c is data[c*rows, (c+1)*rows): a 3-by-2
// matrix gives channel 0 from elements 0..2 and channel 1 from 3..5.
Channels channels_of(const gfx::Value& y) {
    if (!y.is_numbers()) throw rt::Error("The sample matrix holds no numbers.");
    const gfx::Matrix& m = y.matrix();
    Channels channels(m.cols);
    for (std::size_t c = 0; c < m.cols; ++c)
        channels[c].assign(m.data.begin() + std::ptrdiff_t(c * m.rows),
                           m.data.begin() + std::ptrdiff_t((c + 1) * m.rows));
    return channels;
}

gfx::Value sample_matrix(const Channels& y) {
    // The row count is the first channel's length and every channel is copied at that stride; no
    // channels gives a 0-by-0 matrix.
    gfx::Matrix m(y.empty() ? 0 : y.front().size(), y.size());
    for (std::size_t c = 0; c < y.size(); ++c)
        std::copy(y[c].begin(), y[c].end(), m.data.begin() + std::ptrdiff_t(c * m.rows));
    return gfx::Value(std::move(m));
}

OpenProgress progress_window() {
    return [](double fraction, const std::string& message, const std::string& name) {
        return std::make_unique<ProgressWindow>(rt::ui::waitbar_open(fraction, message, name));
    };
}

PulseSource pulse_source_of(double u, double W) {
    // Only the exact pair u = 1, W = 1 selects the ignition; u = 1, W = 2 is already a wheel
    // sensor.
    return u == 1 && W == 1 ? PulseSource::ignition : PulseSource::wheel;
}

Outs wav2v_operation(const Args& in, int) {
    std::vector<double> f, t;
    // The track is taken only when a ninth argument position exists and the eighth is not empty;
    // then the ninth, its times, is required.
    if (in.size() > 7 && !in[7].is_empty()) {
        rt::script::require_inputs("wav2v", in, 9);  // a given track comes with its times
        f = in[7].numbers();
        t = in[8].numbers();
        if (f.size() != t.size())
            throw rt::Error("wav2v: the frequency track and its times differ in length.");
    }
    // A given track needs only l: the recording and its band are not read.
    if (!f.empty()) return outputs(wav2v({}, 0, in[2].number(), 0, 0, 0, f, t));
    // Recording path: in[0] is the sample matrix and in[1] its rate; in[4] is skipped.
    return outputs(wav2v(channels_of(in[0]), in[1].number(), in[2].number(), in[3].number(),
                         in[5].number(), in[6].number()));
}

Outs dig2v_operation(const Args& in, int) {
    const TextTable st = strings();
    const double u = in[2].number(), W = in[3].number();
    return outputs(dig2v(channels_of(in[0]), in[1].number(), pulse_source_of(u, W), u, W,
                         PulseTexts{st.wait, st.wb_sdiag}, progress_window()));
}

}  // namespace vado
