#include "vado/operation_table.hpp"

#include <algorithm>

#include "runtime/error.hpp"

#include "vado/channel_lists.hpp"
#include "vado/converters.hpp"
#include "vado/edited_recordings.hpp"
#include "vado/editor_frame.hpp"
#include "vado/eraser_window.hpp"
#include "vado/hand_editors.hpp"
#include "vado/main_buttons.hpp"
#include "vado/main_window.hpp"
#include "vado/parameter_files.hpp"
#include "vado/program_start.hpp"
#include "vado/result_axes.hpp"
#include "vado/result_files.hpp"
#include "vado/result_window.hpp"
#include "vado/run_averaging.hpp"
#include "vado/run_evaluation.hpp"
#include "vado/run_parameters.hpp"
#include "vado/text_table.hpp"
#include "vado/tire_calculator.hpp"
#include "vado/tire_lists.hpp"

namespace vado {

namespace {

using rt::script::Args;
using rt::script::OpFn;
using rt::script::Outs;
using rt::script::plain;

// An operation on one text, such as a Tag.
OpFn on_text(void (*op)(const std::string&)) {
    return [op](const Args& in, int) {
        op(in[0].text());
        return Outs{};
    };
}

// An operation on one window, given by its number.
OpFn on_window(void (*op)(rt::gfx::Handle)) {
    return [op](const Args& in, int) {
        op(in[0].number());
        return Outs{};
    };
}

// print_fig with its default wait as a plain function: the window is written after a second
// on top of the others.
void print_fig_on_top(rt::gfx::Handle fig) {
    print_fig(fig);
}

// A list window's opener: the row to select, 1 when none is given.
OpFn list_opener(void (*op)(int)) {
    return [op](const Args& in, int) {
        const double row = in.empty() ? 1 : in[0].number();
        op(row >= 1 && row <= 1e9 ? int(row) : 1);
        return Outs{};
    };
}

}  // namespace

const rt::script::OperationTable& operation_table() {
    // The program's own operations in their fixed order; the last number of a row is the
    // inputs the operation cannot do without.
    static const rt::script::OperationTable table{
        {"qor_vado", 0, 0, plain(qor_vado)},
        {"get_wav_filename", 0, 0, plain(get_wav_filename)},
        {"calc_diag", 0, 0, plain(calc_diag)},
        {"wav2v", 9, 2, wav2v_operation, 7},
        {"plot_diag", 8, 0, plot_diag_operation, 7},
        {"load_par", 1, 0,
         [](const Args& in, int) {
             if (in.empty())
                 load_par();
             else
                 load_par(in[0].text());
             return Outs{};
         }},
        {"save_par", 0, 0, plain(save_par)},
        {"set_sdiag_color", 0, 0, plain(set_sdiag_color)},
        {"adj_par", 0, 0, plain(adj_par)},
        {"dig2v", 5, 2, dig2v_operation, 4},
        {"cut_file_spect", 7, 2, cut_file_spect_operation, 7},
        {"cut_file_digi", 6, 2, cut_file_digi_operation, 4},
        {"save_wav_cut", 1, 0,
         [](const Args& in, int) {
             save_wav_cut(in.empty() ? std::string() : in[0].text());
             return Outs{};
         }},
        {"put_wav_filename", 2, 0,
         [](const Args& in, int) {
             // the eraser window names its channels and band factor, the cut windows nothing
             if (in.size() < 2)
                 put_wav_filename();
             else
                 put_wav_filename(channel_choice(in[0]), in[1].number());
             return Outs{};
         }},
        {"toggle_vis", 1, 0, on_text(toggle_vis), 1},
        {"ax_lims", 4, 3, ax_lims_operation, 4},
        {"ch_color", 1, 0, on_text(ch_color), 1},
        {"clear_cache", 0, 0, plain(clear_cache)},
        {"wheel", 0, 0, plain(wheel)},
        {"calc_wheel", 0, 0, plain(calc_wheel)},
        {"wheel_tab", 1, 0, list_opener(wheel_tab)},
        {"wheel_tab_bdf", 0, 0, plain(wheel_tab_bdf)},
        {"wheel_tab_rm", 0, 0, plain(wheel_tab_rm)},
        {"wheel_tab_add", 0, 0, plain(wheel_tab_add)},
        {"print_fig", 1, 0, on_window(print_fig_on_top), 1},
        {"gearing_tab", 1, 0, list_opener(gearing_tab)},
        {"gearing_tab_bdf", 0, 0, plain(gearing_tab_bdf)},
        {"gearing_tab_rm", 0, 0, plain(gearing_tab_rm)},
        {"gearing_tab_add", 0, 0, plain(gearing_tab_add)},
        {"export_ascii", 1, 0, on_window(export_ascii), 1},
        {"togeraser", 0, 0, plain(togeraser)},
        {"erase", 0, 0, plain(erase)},
        {"erase_stop", 0, 0, plain(erase_stop)},
        {"meanvis", 1, 0, meanvis_operation, 1},
        {"era_file_spect", 7, 4, era_file_spect_operation, 7},
        {"save_wav_era", 3, 0,
         [](const Args& in, int) {
             save_wav_era(in[0].text(), channel_choice(in[1]), in[2].number());
             return Outs{};
         },
         3},
        {"uicontrols_main", 1, 0,
         [](const Args& in, int) {
             uicontrols_main(in.empty() ? rt::gfx::gcf() : in[0].number());
             return Outs{};
         }},
        // The text table is a record that operations take from strings() directly; by name
        // it yields the names of its fields.
        {"strings", 0, 1,
         [](const Args&, int) {
             std::vector<std::string> names(text_field_names().begin(), text_field_names().end());
             return Outs{rt::gfx::Value(names)};
         }},
        {"get_par", 0, 24,
         [](const Args&, int nargout) {
             auto values = get_par().values();
             values.resize(
                 std::clamp<std::size_t>(std::size_t(std::max(nargout, 1)), 1, values.size()));
             return values;
         }},
    };
    return table;
}

}  // namespace vado
