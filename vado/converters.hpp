#pragma once
// The tone and pulse converters as the operation table offers them to callback strings and to
// the run evaluation: arguments and results as values, and dig2v's progress shown in the
// program's progress window.
#include "runtime/graphics/value.hpp"
#include "runtime/script/operations.hpp"
#include "vado/compute/channels.hpp"
#include "vado/compute/progress.hpp"
#include "vado/compute/pulse_converter.hpp"

namespace vado {

// A sample matrix, one column per channel and one row per sample, as one vector per channel.
// Throws rt::Error when the value holds no numbers.
Channels channels_of(const rt::gfx::Value& y);
// The channels as one sample matrix, the other way round.
rt::gfx::Value sample_matrix(const Channels& y);

// Opens the progress window of the user interface; its handle is closed with the window.
OpenProgress progress_window();

// The source that the operations dig2v and cut_file_digi stand for when they are called by
// name: their inputs name none, and distance 1 with one pulse per revolution is how the
// ignition is converted; every other pair is a wheel sensor.
PulseSource pulse_source_of(double u, double W);

// wav2v(Y, FS, l, L, st, mr, Mr, f, t) -> t, v: st is not read; f and t may be left out, and
// an empty f counts as left out.
rt::script::Outs wav2v_operation(const rt::script::Args& in, int nargout);
// dig2v(Y, FS, u, W, st) -> t, v: the texts of the progress window come from the edition's
// text table. Its inputs name no source: u = W = 1 is read as the ignition (pulse_source_of).
rt::script::Outs dig2v_operation(const rt::script::Args& in, int nargout);

}  // namespace vado
