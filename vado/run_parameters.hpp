#pragma once
// The run parameters: the 24 values that describe the vehicle, the recording set-up and the
// wanted diagram, read from the main window's controls and checked.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/graphics/value.hpp"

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

// The text of a number field as it is read: every "," turned into ".".
std::string decimal_point_text(std::string_view text);
// The number in a field's text, or nothing when the text holds no number or several.
std::optional<double> field_number(std::string_view text);

// Reads every run parameter from the main window. At the first number field that does not
// read as one number it shows the number-format dialog and throws rt::AlreadyReported, so
// that its caller stops without a second message.
RunParameters get_par();

}  // namespace vado
