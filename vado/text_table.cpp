/*
 * Gives access to a TextTable's fields by name. Two static tables pair each name with its member
 * pointer, one for the single texts and one for the lists. text_field_names and text_field both
 * walk them texts first, so the name list and the lookup agree. filled puts names into a message
 * at its {1}, {2}, ... marks.
 */
#include "vado/text_table.hpp"

#include <utility>

#include "runtime/error.hpp"
#include "runtime/numeric/text_number.hpp"

namespace vado {

namespace {

using TextMember = std::string TextTable::*;
using ListMember = std::vector<std::string> TextTable::*;

// Each name is spelt like its member. A name entered here is all it takes for it to appear in
// text_field_names and be found by text_field.
const std::vector<std::pair<std::string_view, TextMember>>& text_members() {
    // A function-local static is built once, on first use, and then shared by every later call.
    static const std::vector<std::pair<std::string_view, TextMember>> members{
        {"wav_files", &TextTable::wav_files},
        {"out_files", &TextTable::out_files},
        {"print_files", &TextTable::print_files},
        {"frame_ch1", &TextTable::frame_ch1},
        {"frame_ch2", &TextTable::frame_ch2},
        {"total_mass", &TextTable::total_mass},
        {"cw_value", &TextTable::cw_value},
        {"frontalA", &TextTable::frontalA},
        {"fro_value", &TextTable::fro_value},
        {"gear_ratio", &TextTable::gear_ratio},
        {"wheel_perim", &TextTable::wheel_perim},
        {"lima", &TextTable::lima},
        {"wheel_sens", &TextTable::wheel_sens},
        {"roll_sens", &TextTable::roll_sens},
        {"add_par", &TextTable::add_par},
        {"add_wav", &TextTable::add_wav},
        {"filt_length", &TextTable::filt_length},
        {"cut_Vmax", &TextTable::cut_Vmax},
        {"cut_File", &TextTable::cut_File},
        {"total_tork", &TextTable::total_tork},
        {"cylin_perim", &TextTable::cylin_perim},
        {"air_temp", &TextTable::air_temp},
        {"air_pres", &TextTable::air_pres},
        {"min_rpm", &TextTable::min_rpm},
        {"max_rpm", &TextTable::max_rpm},
        {"push_sdiag", &TextTable::push_sdiag},
        {"frame_xaxis", &TextTable::frame_xaxis},
        {"frame_yaxis", &TextTable::frame_yaxis},
        {"fig_diag", &TextTable::fig_diag},
        {"wb_sdiag", &TextTable::wb_sdiag},
        {"set_color", &TextTable::set_color},
        {"comment", &TextTable::comment},
        {"wait", &TextTable::wait},
        {"get_file", &TextTable::get_file},
        {"file_not_f", &TextTable::file_not_f},
        {"file_error", &TextTable::file_error},
        {"file_overw", &TextTable::file_overw},
        {"error_num2s", &TextTable::error_num2s},
        {"yes", &TextTable::yes},
        {"no", &TextTable::no},
        {"accept", &TextTable::accept},
        {"cancel", &TextTable::cancel},
        {"load", &TextTable::load},
        {"save", &TextTable::save},
        {"sup_file", &TextTable::sup_file},
        {"wav_file", &TextTable::wav_file},
        {"asc_file", &TextTable::asc_file},
        {"all_file", &TextTable::all_file},
        {"cfg_file", &TextTable::cfg_file},
        {"par_file", &TextTable::par_file},
        {"cut_next", &TextTable::cut_next},
        {"cut_done", &TextTable::cut_done},
        {"clear_cache", &TextTable::clear_cache},
        {"Wwheelcalc", &TextTable::Wwheelcalc},
        {"Wtirewidth", &TextTable::Wtirewidth},
        {"Waspectrat", &TextTable::Waspectrat},
        {"Wwheelsize", &TextTable::Wwheelsize},
        {"Wtiresize", &TextTable::Wtiresize},
        {"Wwheellist", &TextTable::Wwheellist},
        {"Wtirename", &TextTable::Wtirename},
        {"Wtirecirc", &TextTable::Wtirecirc},
        {"Wtirerm", &TextTable::Wtirerm},
        {"Wtireadd", &TextTable::Wtireadd},
        {"Ggearlist", &TextTable::Ggearlist},
        {"Ggear", &TextTable::Ggear},
        {"Gtype", &TextTable::Gtype},
        {"Gname", &TextTable::Gname},
        {"Gratio", &TextTable::Gratio},
        {"printfig", &TextTable::printfig},
        {"exportascii", &TextTable::exportascii},
        {"meanvis", &TextTable::meanvis},
        {"delask", &TextTable::delask},
        {"addask", &TextTable::addask},
        {"titcut", &TextTable::titcut},
        {"titera", &TextTable::titera},
    };
    return members;
}

// The lists are kept apart from the single texts because their member pointers have another type,
// std::vector<std::string>. text_field turns them into a Value of rows, not of one text.
const std::vector<std::pair<std::string_view, ListMember>>& list_members() {
    static const std::vector<std::pair<std::string_view, ListMember>> members{
        {"popup_sig", &TextTable::popup_sig},     {"popup_sig1", &TextTable::popup_sig1},
        {"popup_sig2", &TextTable::popup_sig2},   {"popup_sig3", &TextTable::popup_sig3},
        {"popup_sig4", &TextTable::popup_sig4},   {"popup_xaxis", &TextTable::popup_xaxis},
        {"popup_yaxis", &TextTable::popup_yaxis},
    };
    return members;
}

}  // namespace

const std::vector<std::string_view>& text_field_names() {
    // The names are built once, from the two tables in their order, so their order stays the same
    // for as long as the program runs.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const auto& m : text_members()) all.push_back(m.first);
        for (const auto& m : list_members()) all.push_back(m.first);
        return all;
    }();
    return names;
}

// A linear search by name: the single texts first, then the lists. The field's contents go into
// the returned Value.
rt::gfx::Value text_field(const TextTable& st, std::string_view name) {
    for (const auto& [field, member] : text_members())
        if (field == name) return rt::gfx::Value(st.*member);
    for (const auto& [field, member] : list_members())
        if (field == name) return rt::gfx::Value(st.*member);
    // A name in neither table does not yield an empty Value; the error message quotes the unknown
    // name.
    throw rt::Error("The text table has no field \"" + std::string(name) + "\".");
}

std::string filled(std::string_view message, std::initializer_list<std::string_view> names) {
    std::string out;
    for (std::size_t i = 0; i < message.size(); ++i) {
        // A mark is exactly three characters, '{', one digit from 1 and '}', with the digit at
        // most the number of names. So {0} and {10} stay as they are, and with two names "{1}-{3}"
        // becomes "A-{3}".
        const bool mark = message[i] == '{' && i + 2 < message.size() && message[i + 2] == '}' &&
                          message[i + 1] >= '1' && std::size_t(message[i + 1] - '1') < names.size();
        if (mark) {
            // The name is appended to out and not scanned again, so a mark inside a name is left
            // as it stands.
            out += names.begin()[message[i + 1] - '1'];
            // Skips the digit and the '}'. The loop's own increment then moves past the mark.
            i += 2;
        } else {
            out += message[i];
        }
    }
    return out;
}

}  // namespace vado
