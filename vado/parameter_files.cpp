#include "vado/parameter_files.hpp"

#include <algorithm>

#include "runtime/error.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/ui/dialogs.hpp"
#include "vado/channel_lists.hpp"
#include "vado/main_window.hpp"
#include "vado/text_table.hpp"

namespace vado {

namespace gfx = rt::gfx;
using rt::files::MatValue;

namespace {

std::vector<rt::ui::FileFilter> parameter_filters(const TextTable& st) {
    return {{"*.cfg", st.cfg_file}, {"*.*", st.all_file}};
}

// A number variable as its edit shows it: the default number text (a row when there are
// several numbers); a text as it stands.
std::string edit_text(const MatValue& v) {
    if (const auto* numbers = std::get_if<std::vector<double>>(&v))
        return numbers->size() == 1 ? rt::num2str(numbers->front()) : rt::num2str(*numbers);
    return std::get<std::string>(v);
}

std::string text_of(const MatValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return edit_text(v);
}

}  // namespace

// The variable after the run parameters: the current recording.
constexpr const char* kRecordingVariable = "wavfile";

const std::vector<std::string>& parameter_file_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const RunParameter& row : run_parameter_table()) out.emplace_back(row.variable);
        out.emplace_back(kRecordingVariable);
        return out;
    }();
    return names;
}

std::vector<rt::files::MatVariable> parameter_file_variables(const RunParameters& p,
                                                             const std::string& wav_file) {
    std::vector<rt::files::MatVariable> vars;
    for (const RunParameter& row : run_parameter_table()) {
        const gfx::Value value = parameter_value(p, row);
        if (value.is_numbers())
            vars.push_back({std::string(row.variable), std::vector<double>{value.number()}});
        else
            vars.push_back({std::string(row.variable), value.text()});
    }
    vars.push_back({kRecordingVariable, wav_file});
    return vars;
}

std::string with_cfg_extension(const std::string& name) {
    return name.find('.') == std::string::npos ? name + ".cfg" : name;
}

void save_par() {
    const TextTable st = strings();
    // the dialog asks before the file replaces another, about the name with its extension
    const auto replace = rt::ui::ReplaceCheck::dialog_asks_about(
        [](const rt::ui::FileChoice& c) { return c.folder + with_cfg_extension(c.name); });
    const auto choice = rt::ui::uiputfile(parameter_filters(st), st.par_file, {}, replace);
    if (choice.cancelled) return;
    const std::string path = replace.file(choice);
    const RunParameters p = get_par();
    const std::string wav = current_recording();
    // The whole file at once, replacing the old one only when it is complete.
    rt::files::save_mat(path, parameter_file_variables(p, wav));
}

void load_par(const std::optional<std::string>& file) {
    std::string path;
    if (file) {
        path = *file;
    } else {
        const TextTable st = strings();
        const auto choice = rt::ui::uigetfile(parameter_filters(st), st.par_file);
        if (choice.cancelled) return;
        path = choice.path();
    }
    // The whole file is read, and its format checked, before any control changes. Each
    // variable is looked up and checked only at its load turn, as its control is set: a missing
    // or unfit variable stops the load there, and the controls of the earlier turns keep their
    // new values.
    const std::vector<rt::files::MatVariable> variables = rt::files::load_mat_file(path);
    auto var = [&](std::string_view name) -> const MatValue& {
        return rt::files::find_mat_variable(variables, path, std::string(name));
    };
    std::vector<const RunParameter*> turns;
    for (const RunParameter& row : run_parameter_table()) turns.push_back(&row);
    std::ranges::sort(turns, {}, &RunParameter::load_turn);
    int left = kAlternator;
    for (const RunParameter* row : turns) {
        const std::string name(row->variable);
        const gfx::Handle control = main_control(row->tag);
        switch (row->kind) {
            case ParameterKind::number:
                gfx::set(control, {{"String", edit_text(var(name))}});
                break;
            case ParameterKind::text:
                gfx::set(control, {{"String", text_of(var(name))}});
                break;
            case ParameterKind::value:
                gfx::set(control, {{"Value", rt::files::mat_scalar(var(name), name)}});
                break;
            case ParameterKind::left_source:
                left = popup_row(rt::files::mat_scalar(var(name), name));
                if (left < kAlternator || left > kOff)
                    throw rt::Error("Variable \"" + name + "\" in the parameter file \"" + path +
                                    "\" is none of the five signal sources.");
                gfx::set(control, {{"Value", left}});
                adj_par();
                break;
            case ParameterKind::right_row: {
                // A row the installed list does not have selects that list's default row.
                int right = popup_row(rt::files::mat_scalar(var(name), name));
                if (right < 1 || std::size_t(right) > right_sources(left).size())
                    right = default_right_row(left);
                gfx::set(control, {{"Value", right}});
                show_drum_fields(strings(), holds_drum(left, right));
                break;
            }
        }
    }
    set_current_recording(text_of(var(kRecordingVariable)));
}

}  // namespace vado
