#pragma once
// The text table: every label, button text, list item, dialog title and message of the dyno
// program's windows. The three editions share all sources but one file each in texts/, which
// defines strings() with the German, English or French texts.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/graphics/value.hpp"
#include "runtime/numeric/text_number.hpp"

namespace vado {

// The program's name and version: the main window's title, the same in every edition.
inline constexpr std::string_view kProgramTitle = "QOR Vado V0.1.19";

struct TextTable {
    // One text each.
    std::string wav_files, out_files, print_files, frame_ch1, frame_ch2, total_mass, cw_value,
        frontalA, fro_value, gear_ratio, wheel_perim, lima, wheel_sens, roll_sens, add_par, add_wav,
        filt_length, cut_Vmax, cut_File, total_tork, cylin_perim, air_temp, air_pres, min_rpm,
        max_rpm, push_sdiag, frame_xaxis, frame_yaxis, fig_diag, wb_sdiag, set_color, comment, wait,
        get_file, file_not_f, file_error, file_overw, error_num2s, yes, no, accept, cancel, load,
        save, sup_file, wav_file, asc_file, all_file, cfg_file, par_file, cut_next, cut_done,
        clear_cache, Wwheelcalc, Wtirewidth, Waspectrat, Wwheelsize, Wtiresize, Wwheellist,
        Wtirename, Wtirecirc, Wtirerm, Wtireadd, Ggearlist, Ggear, Gtype, Gname, Gratio, printfig,
        exportascii, meanvis, delask, addask, titcut, titera;
    // Lists: one popup item per row, every row padded with blanks to the list's width.
    std::vector<std::string> popup_sig, popup_sig1, popup_sig2, popup_sig3, popup_sig4, popup_xaxis,
        popup_yaxis;
};

// The table of this edition, built anew at each call.
TextTable strings();

// The edition's language ("de", "en" or "fr"), which the program hands to the platform at its
// start, so that the platform's own windows and dialogs speak it too.
std::string_view edition_language();

// The program's own messages that the text table does not hold, in the edition's language.
// {1} and {2} stand for the names that filled() puts in.
struct EditionMessages {
    std::string no_common_range;     // the ticked runs of a mean share no abscissa range
    std::string main_window_closed;  // the closed main window is needed
    std::string window_closed;       // the window {1} is not open
    std::string window_lacks;        // the window {1} has no object tagged {2}
    std::string recording_gone;      // an editor window whose run has ended cannot save
    std::string channel_choice;      // a channel other than 1, 2 or [1 2]
    std::string unwritable_rate;     // a sample rate that a WAV file cannot hold
    std::string no_speed;            // a pulse channel without a single speed
};
EditionMessages edition_messages();

// The message with {1}, {2}, ... replaced by the names in their order, in one pass: a name
// that holds such a mark stays as it is.
std::string filled(std::string_view message, std::initializer_list<std::string_view> names);

// Rows padded with blanks to `width` characters (code points), as a list field keeps them.
inline std::vector<std::string> padded_list(std::size_t width, std::vector<std::string> rows) {
    for (auto& row : rows) row = rt::pad_right(row, width);
    return rows;
}

// The names of every field, in the table's order (single texts first, then the lists).
const std::vector<std::string_view>& text_field_names();
// A field by its name: a text, or the rows of a list. Throws rt::Error for an unknown name.
rt::gfx::Value text_field(const TextTable& st, std::string_view name);

}  // namespace vado
