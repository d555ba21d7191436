#pragma once
// The run parameters: the 24 values that describe the vehicle, the recording set-up and the
// wanted diagram, read from the main window's controls and checked. One table says, for each
// of them, its variable in a parameter file, its control, its member and how the control holds
// it; reading the window, the parameter files, the result cache's key and the values handed to
// the conversion and the track evaluation all walk that table.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/graphics/value.hpp"
#include "vado/compute/source_pairs.hpp"
#include "vado/compute/track.hpp"
#include "vado/text_table.hpp"

namespace vado {

struct RunParameters {
    double m = 0, cw = 0, r = 0, u = 0, l = 0, fl = 0, J = 0, ur = 0, A = 0, W = 0;
    double komment = 0, cutvmax = 0, sig_ch1 = 0, sig_ch2 = 0, xaxis = 0, yaxis = 0, wav_kom = 0;
    double T = 0, P = 0;
    std::string tit;
    double mr = 0, Mr = 0, cbh = 0, fro = 0;

    // The 24 values in their order, as the operation table hands them out.
    std::vector<rt::gfx::Value> values() const;
};

// How a control holds its run parameter.
enum class ParameterKind {
    number,       // an edit's text, read as one number
    value,        // a checkbox's or popup's Value
    text,         // an edit's text as it stands
    left_source,  // the left channel's popup: loading it installs the right-channel list
    right_row,    // the right channel's popup: a row of the list the left source installed
};

// A member of a computation's parameters that a run parameter fills: a number, a code (a
// whole number) or a switch (not 0).
template <class Target>
using ParameterTarget =
    std::variant<std::monostate, double Target::*, int Target::*, bool Target::*>;

struct RunParameter {
    std::string_view variable;  // its name in a parameter file
    std::string_view tag;       // its control in the main window
    std::variant<double RunParameters::*, std::string RunParameters::*> member;
    ParameterKind kind;
    std::string TextTable::*label;  // a number field's label, as the number-format message names it
    int load_turn;                  // its place (from 1) in the order a parameter file is loaded
    bool in_cache_key;              // part of the key of a cached run track
    ParameterTarget<ConversionParameters> conversion;
    ParameterTarget<TrackParameters> track;
};

// The 24 run parameters in their output order, which is also the order of a parameter file's
// variables and the order in which the number fields are checked.
std::span<const RunParameter> run_parameter_table();

// A run parameter's value: a number, or the title's text.
rt::gfx::Value parameter_value(const RunParameters& p, const RunParameter& row);

// The values the source-pair conversion and the track evaluation read.
ConversionParameters conversion_parameters(const RunParameters& p);
TrackParameters track_parameters(const RunParameters& p);

// The text of a number field as it is read: every "," turned into ".".
std::string decimal_point_text(std::string_view text);
// The number in a field's text, or nothing when the text holds no number or several.
std::optional<double> field_number(std::string_view text);

// Reads every run parameter from the main window. At the first number field that does not
// read as one number it shows the number-format dialog and throws rt::AlreadyReported, so
// that its caller stops without a second message.
RunParameters get_par();

}  // namespace vado
