#include "vado/parameter_files.hpp"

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

const std::vector<std::string>& parameter_file_names() {
    static const std::vector<std::string> names{
        "m", "cw",      "r",       "u",    "l",    "fl",    "J",      "ur",      "A",
        "W", "komment", "cutvmax", "sig1", "sig2", "xaxis", "yaxis",  "wav_kom", "T",
        "P", "tit",     "mr",      "Mr",   "cbh",  "fro",   "wavfile"};
    return names;
}

std::vector<rt::files::MatVariable> parameter_file_variables(const RunParameters& p,
                                                             const std::string& wav_file) {
    const auto values = p.values();
    const auto& names = parameter_file_names();
    std::vector<rt::files::MatVariable> vars;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].is_numbers())
            vars.push_back({names[i], std::vector<double>{values[i].number()}});
        else
            vars.push_back({names[i], values[i].text()});
    }
    vars.push_back({names.back(), wav_file});
    return vars;
}

std::string with_cfg_extension(const std::string& name) {
    return name.find('.') == std::string::npos ? name + ".cfg" : name;
}

void save_par() {
    const TextTable st = strings();
    const auto choice = rt::ui::uiputfile(parameter_filters(st), st.par_file);
    if (choice.cancelled) return;
    const std::string path = choice.folder + with_cfg_extension(choice.name);
    const RunParameters p = get_par();
    const std::string wav = gfx::get(main_control("wav_file"), "String").text();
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
    // An unreadable file fails here, before any control changes.
    rt::files::load_mat(path, {});
    auto var = [&](const std::string& name) { return rt::files::load_mat_variable(path, name); };
    auto number = [&](const char* tag, const std::string& name) {
        gfx::set(main_control(tag), {{"String", edit_text(var(name))}});
    };
    auto value = [&](const char* tag, const std::string& name) {
        gfx::set(main_control(tag), {{"Value", rt::files::mat_scalar(var(name), name)}});
    };

    number("total_mass", "m");
    number("cw_value", "cw");
    number("gear_ratio", "r");
    number("wheel_perim", "u");
    number("lima", "l");
    number("filt_length", "fl");
    number("total_tork", "J");
    number("cylin_perim", "ur");
    value("add_par_to_comment", "komment");
    value("add_wav_to_comment", "wav_kom");
    value("cut_Vmax", "cutvmax");
    value("popup_xaxis", "xaxis");
    value("popup_yaxis", "yaxis");
    number("frontal_area", "A");
    number("wheel_sens", "W");

    const int left = popup_row(rt::files::mat_scalar(var("sig1"), "sig1"));
    if (left < kAlternator || left > kOff)
        throw rt::Error("Variable \"sig1\" in the parameter file \"" + path +
                        "\" is none of the five signal sources.");
    gfx::set(main_control("popup_sig_ch1"), {{"Value", left}});
    adj_par();
    // A right row the installed list does not have selects that list's default row.
    int right = popup_row(rt::files::mat_scalar(var("sig2"), "sig2"));
    if (right < 1 || std::size_t(right) > right_sources(left).size())
        right = default_right_row(left);
    gfx::set(main_control("popup_sig_ch2"), {{"Value", right}});
    show_drum_fields(strings(), holds_drum(left, right));

    number("air_temp", "T");
    number("air_pres", "P");
    gfx::set(main_control("title_txt"), {{"String", text_of(var("tit"))}});
    number("min_rpm", "mr");
    number("max_rpm", "Mr");
    value("cut_File", "cbh");
    number("fro_value", "fro");
    gfx::set(main_control("wav_file"), {{"String", text_of(var("wavfile"))}});
}

}  // namespace vado
