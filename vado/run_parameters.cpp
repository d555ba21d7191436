/*
 * Maps each run parameter to its main-window control through one table of 24 rows. Each row holds
 * the control's Tag, the RunParameters member, the kind of reading, the error label, the load
 * turn, the cache-key flag and the members it fills in the conversion and track parameters.
 * get_par walks the table to read the window, RunParameters::values lists the members in the same
 * order, and conversion_parameters and track_parameters copy the non-text members through the same
 * rows. Compile-time checks keep the table consistent with what these readers assume.
 */
#include "vado/run_parameters.hpp"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <type_traits>

#include "runtime/error.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/ui/dialogs.hpp"
#include "vado/main_window.hpp"
#include "vado/text_table.hpp"

namespace vado {

namespace gfx = rt::gfx;

namespace {

using P = RunParameters;
using St = TextTable;
using Cv = ConversionParameters;
using Tr = TrackParameters;
using enum ParameterKind;

// In the order of get_par's outputs. The load column is each row's turn when a parameter file
// is put back into the window: the controls are set in the order they always were, which shows
// only when a file lacks a variable (the controls before its turn have changed, the rest not).
// clang-format off
constexpr RunParameter kTable[] = {
//   file       control               member        kind         label             load key    conversion    track
    {"m",       "total_mass",         &P::m,        number,      &St::total_mass,   1, false, {},           &Tr::m},
    {"cw",      "cw_value",           &P::cw,       number,      &St::cw_value,     2, false, {},           &Tr::cw},
    {"r",       "gear_ratio",         &P::r,        number,      &St::gear_ratio,   3, true,  &Cv::r,       {}},
    {"u",       "wheel_perim",        &P::u,        number,      &St::wheel_perim,  4, true,  &Cv::u,       &Tr::u},
    {"l",       "lima",               &P::l,        number,      &St::lima,         5, true,  &Cv::l,       {}},
    {"fl",      "filt_length",        &P::fl,       number,      &St::filt_length,  6, false, {},           &Tr::fl},
    {"J",       "total_tork",         &P::J,        number,      &St::total_tork,   7, false, {},           &Tr::J},
    {"ur",      "cylin_perim",        &P::ur,       number,      &St::cylin_perim,  8, true,  &Cv::ur,      &Tr::ur},
    {"A",       "frontal_area",       &P::A,        number,      &St::frontalA,    14, false, {},           &Tr::A},
    {"W",       "wheel_sens",         &P::W,        number,      &St::wheel_sens,  15, true,  &Cv::W,       {}},
    {"komment", "add_par_to_comment", &P::komment,  value,       nullptr,           9, false, {},           {}},
    {"cutvmax", "cut_Vmax",           &P::cutvmax,  value,       nullptr,          11, false, {},           &Tr::cutvmax},
    {"sig1",    "popup_sig_ch1",      &P::sig_ch1,  left_source, nullptr,          16, true,  &Cv::sig_ch1, &Tr::sig_ch1},
    {"sig2",    "popup_sig_ch2",      &P::sig_ch2,  right_row,   nullptr,          17, true,  &Cv::sig_ch2, &Tr::sig_ch2},
    {"xaxis",   "popup_xaxis",        &P::xaxis,    value,       nullptr,          12, false, {},           &Tr::xaxis},
    {"yaxis",   "popup_yaxis",        &P::yaxis,    value,       nullptr,          13, false, {},           &Tr::yaxis},
    {"wav_kom", "add_wav_to_comment", &P::wav_kom,  value,       nullptr,          10, false, {},           {}},
    {"T",       "air_temp",           &P::T,        number,      &St::air_temp,    18, false, {},           &Tr::T},
    {"P",       "air_pres",           &P::P,        number,      &St::air_pres,    19, false, {},           &Tr::P},
    {"tit",     "title_txt",          &P::tit,      text,        nullptr,          20, false, {},           {}},
    {"mr",      "min_rpm",            &P::mr,       number,      &St::min_rpm,     21, false, &Cv::mr,      {}},
    {"Mr",      "max_rpm",            &P::Mr,       number,      &St::max_rpm,     22, false, &Cv::Mr,      {}},
    {"cbh",     "cut_File",           &P::cbh,      value,       nullptr,          23, false, {},           {}},
    {"fro",     "fro_value",          &P::fro,      number,      &St::fro_value,   24, false, {},           &Tr::fro},
};
// clang-format on

// The table's rules, checked as it is compiled.
constexpr bool every_number_has_a_label() {
    // get_par takes a number row's error text from its label, so that label must exist.
    for (const RunParameter& row : kTable)
        if (row.kind == number && row.label == nullptr) return false;
    return true;
}
constexpr bool members_fit_their_kinds() {
    // get_par takes a string member for text rows and a double member for every other row. This
    // check rules out a string member on a non-text row and the reverse.
    for (const RunParameter& row : kTable)
        if (std::holds_alternative<std::string RunParameters::*>(row.member) != (row.kind == text))
            return false;
    return true;
}
// Each turn from 1 to 24 must be taken by exactly one row; for example, only the frontal-area row
// takes turn 14.
constexpr bool load_turns_are_each_place_once() {
    constexpr std::size_t rows = std::size(kTable);
    for (std::size_t turn = 1; turn <= rows; ++turn) {
        std::size_t taking = 0;
        for (const RunParameter& row : kTable) taking += std::size_t(row.load_turn) == turn;
        if (taking != 1) return false;
    }
    return true;
}
static_assert(std::size(kTable) == 24);
static_assert(every_number_has_a_label(), "a number row names its field's label");
static_assert(members_fit_their_kinds(), "a text row fills a text, every other row a number");
static_assert(load_turns_are_each_place_once(), "the load turns are 1 to 24, each once");

// Fills the computation's member that a row names, if any.
template <class Target>
void fill(Target& target, const ParameterTarget<Target>& member, double value) {
    // A double member takes the value as it is, and an int member takes it rounded half away from
    // zero (2.5 gives 3). A bool member is true when the value is nonzero. Any other alternative,
    // such as a row's empty target, leaves target unchanged.
    std::visit(
        [&](auto field) {
            using Field = decltype(field);
            if constexpr (std::is_same_v<Field, double Target::*>)
                target.*field = value;
            else if constexpr (std::is_same_v<Field, int Target::*>)
                target.*field = int(std::lround(value));
            else if constexpr (std::is_same_v<Field, bool Target::*>)
                target.*field = value != 0;
        },
        member);
}

// The members of Target that no row names stay as Target's default construction leaves them.
template <class Target>
Target filled(const RunParameters& p, ParameterTarget<Target> RunParameter::*column) {
    Target target;
    for (const RunParameter& row : kTable)
        if (row.kind != text) fill(target, row.*column, parameter_value(p, row).number());
    return target;
}

}  // namespace

std::span<const RunParameter> run_parameter_table() {
    return kTable;
}

gfx::Value parameter_value(const RunParameters& p, const RunParameter& row) {
    return std::visit([&](auto member) { return gfx::Value(p.*member); }, row.member);
}

// The values come in table order, which is the order of get_par's outputs.
std::vector<gfx::Value> RunParameters::values() const {
    std::vector<gfx::Value> out;
    for (const RunParameter& row : kTable) out.push_back(parameter_value(*this, row));
    return out;
}

ConversionParameters conversion_parameters(const RunParameters& p) {
    return filled(p, &RunParameter::conversion);
}

TrackParameters track_parameters(const RunParameters& p) {
    return filled(p, &RunParameter::track);
}

// Every comma becomes a point, so "0,75" reads as 0.75.
std::string decimal_point_text(std::string_view text) {
    return rt::replace_all(text, ",", ".");
}

// "0,75" gives 0.75, while "1 2" holds two numbers and gives nothing.
std::optional<double> field_number(std::string_view text) {
    const auto numbers = rt::str2num(decimal_point_text(text));
    // Several numbers are refused as well: a run needs one value per field.
    if (numbers.size() != 1) return std::nullopt;
    return numbers.front();
}

RunParameters get_par() {
    const TextTable st = strings();
    RunParameters p;
    for (const RunParameter& row : kTable) {
        const gfx::Handle control = main_control(row.tag);
        // A text row copies the control's String unchanged, so it can never fail.
        if (row.kind == text) {
            p.*std::get<std::string RunParameters::*>(row.member) =
                gfx::get(control, "String").text();
            continue;
        }
        double& x = p.*std::get<double RunParameters::*>(row.member);
        // Value-read rows (the checkboxes and popups) take the control's Value without parsing any
        // text.
        if (row.kind != number) {
            x = gfx::get(control, "Value").number();
            continue;
        }
        const std::string typed = gfx::get(control, "String").text();
        const auto read = field_number(typed);
        if (!read) {
            // The dialog shows the label followed by the typed text with its commas already turned
            // into points.
            rt::ui::errordlg(st.error_num2s + st.*row.label + decimal_point_text(typed));
            // The dialog has already been shown, and calc_diag relies on this exception type to
            // skip a second one. Controls read before this row are discarded together with p.
            throw rt::AlreadyReported();
        }
        x = *read;
    }
    return p;
}

}  // namespace vado
