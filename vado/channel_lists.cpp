/*
 * Maps each left-channel source to the right-channel popup list it allows, the source behind each
 * row of that list, and a default row; the two static tables are indexed by left - 1 once
 * check_left has accepted the code. adj_par reads both popups and installs the list for the left
 * choice. It keeps the right choice by comparing the row_key of the shown text with each row of
 * the new list, falling back to the default row, and then shows or hides the drum fields through
 * show_drum_fields.
 */
#include "vado/channel_lists.hpp"

#include <cmath>

#include "runtime/error.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/numeric/text_number.hpp"
#include "vado/main_window.hpp"

namespace vado {

namespace gfx = rt::gfx;

namespace {

void check_left(int left) {
    // Relies on the Source codes being the contiguous 1 to 5, which is what makes the left - 1
    // indexing below stay inside the tables.
    if (left < kAlternator || left > kOff)
        throw rt::Error("The left channel's source " + std::to_string(left) +
                        " is none of the five signal sources.");
}

// A popup Value as a whole row number, or 0 when it is none.
int row_number(const gfx::Value& v) {
    // A Value that is not exactly one number, such as an empty selection, reads as row 0, which
    // check_left rejects once adj_par passes it on.
    if (!v.is_numbers() || v.numbers().size() != 1) return 0;
    return popup_row(v.numbers().front());
}

}  // namespace

const std::vector<std::string>& right_list(const TextTable& st, int left) {
    check_left(left);
    switch (left) {
        case kAlternator:
            return st.popup_sig1;
        case kWheelSensors:
            return st.popup_sig2;
        case kInertiaDrum:
            return st.popup_sig3;
        case kIgnition:
            return st.popup_sig4;
        default:
            return st.popup_sig;
    }
}

const std::vector<int>& right_sources(int left) {
    static const std::vector<int> lists[] = {
        {kAlternator, kWheelSensors, kInertiaDrum, kOff},
        {kAlternator, kWheelSensors, kIgnition, kOff},
        {kAlternator, kInertiaDrum, kIgnition, kOff},
        {kWheelSensors, kInertiaDrum, kIgnition, kOff},
        {kAlternator, kWheelSensors, kInertiaDrum, kIgnition, kOff},
    };
    check_left(left);
    // Each list leaves out one source, and left kOff offers all five; e.g. left kIgnition (4)
    // gives {kWheelSensors, kInertiaDrum, kIgnition, kOff}.
    return lists[left - 1];
}

int default_right_row(int left) {
    // Row numbers within each list; e.g. left kInertiaDrum (3) defaults to row 2 of {kAlternator,
    // kInertiaDrum, kIgnition, kOff}, which is kInertiaDrum.
    static const int rows[] = {1, 2, 2, 3, 1};
    check_left(left);
    return rows[left - 1];
}

int right_source(int left, int row) {
    const auto& sources = right_sources(left);
    if (row < 1 || std::size_t(row) > sources.size())
        throw rt::Error("The right channel's row " + std::to_string(row) +
                        " is not in the list of the left channel's source " + std::to_string(left) +
                        ".");
    return sources[std::size_t(row) - 1];
}

bool holds_drum(int left, int row) {
    // A left drum short-circuits, so the row is not checked then; otherwise right_source throws
    // for a row outside the list.
    return left == kInertiaDrum || right_source(left, row) == kInertiaDrum;
}

int popup_row(double x) {
    // The negated test also sends NaN to 0, and the 1e6 cap keeps the int conversion in range;
    // e.g. 2.0 gives 2, while 2.5 and 0 give 0.
    if (!(x >= 1) || x != std::floor(x) || x > 1e6) return 0;
    return int(x);
}

std::uint64_t row_key(std::string_view row) {
    return rt::char_code_sum(row, 5);
}

void show_drum_fields(const TextTable& st, bool drum) {
    std::vector<gfx::Handle> fields;
    for (const char* tag : {"total_tork_txt", "total_tork", "cylin_perim_txt", "cylin_perim"})
        fields.push_back(main_control(tag));
    gfx::set(fields, {{"Visible", drum ? "on" : "off"}});
    gfx::set(main_control("wheel_sens_txt"), {{"String", drum ? st.roll_sens : st.wheel_sens}});
}

void adj_par() {
    const TextTable st = strings();
    const gfx::Handle left_popup = main_control("popup_sig_ch1");
    const gfx::Handle right_popup = main_control("popup_sig_ch2");
    const int left = row_number(gfx::get(left_popup, "Value"));
    const int right = row_number(gfx::get(right_popup, "Value"));
    const auto shown = gfx::get(right_popup, "String").rows();

    const auto& list = right_list(st, left);
    int row = default_right_row(left);
    // A right row of 0, or one beyond the shown rows, skips the match and leaves the default row.
    if (right >= 1 && std::size_t(right) <= shown.size()) {
        // Matching by key rather than by index keeps the same source selected when it sits at
        // another row in the new list; the first matching row wins.
        const auto key = row_key(shown[std::size_t(right) - 1]);
        for (std::size_t i = 0; i < list.size(); ++i)
            if (row_key(list[i]) == key) {
                row = int(i) + 1;
                break;
            }
    }
    gfx::set(right_popup, {{"String", list}, {"Value", row}});
    // The drum check uses the row just chosen, so the fields follow the source the new list
    // actually selects.
    show_drum_fields(st, holds_drum(left, row));
}

}  // namespace vado
