#include "vado/run_parameters.hpp"

#include "runtime/error.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/ui/dialogs.hpp"
#include "vado/main_window.hpp"
#include "vado/text_table.hpp"

namespace vado {

namespace gfx = rt::gfx;

std::vector<gfx::Value> RunParameters::values() const {
    return {m,       cw,      r,     u,     l,       fl, J, ur,  A,  W,  komment, cutvmax,
            sig_ch1, sig_ch2, xaxis, yaxis, wav_kom, T,  P, tit, mr, Mr, cbh,     fro};
}

std::string decimal_point_text(std::string_view text) {
    return rt::replace_all(text, ",", ".");
}

std::optional<double> field_number(std::string_view text) {
    const auto numbers = rt::str2num(decimal_point_text(text));
    // Several numbers are refused as well: a run needs one value per field.
    if (numbers.size() != 1) return std::nullopt;
    return numbers.front();
}

RunParameters get_par() {
    const TextTable st = strings();
    auto number = [&](std::string_view tag, const std::string& label) {
        const std::string text = gfx::get(main_control(tag), "String").text();
        if (auto x = field_number(text)) return *x;
        rt::ui::errordlg(st.error_num2s + label + decimal_point_text(text));
        throw rt::AlreadyReported();
    };
    auto value = [](std::string_view tag) { return gfx::get(main_control(tag), "Value").number(); };

    RunParameters p;
    p.m = number("total_mass", st.total_mass);
    p.cw = number("cw_value", st.cw_value);
    p.r = number("gear_ratio", st.gear_ratio);
    p.u = number("wheel_perim", st.wheel_perim);
    p.l = number("lima", st.lima);
    p.fl = number("filt_length", st.filt_length);
    p.J = number("total_tork", st.total_tork);
    p.ur = number("cylin_perim", st.cylin_perim);
    p.komment = value("add_par_to_comment");
    p.wav_kom = value("add_wav_to_comment");
    p.cutvmax = value("cut_Vmax");
    p.sig_ch1 = value("popup_sig_ch1");
    p.sig_ch2 = value("popup_sig_ch2");
    p.xaxis = value("popup_xaxis");
    p.yaxis = value("popup_yaxis");
    p.cbh = value("cut_File");
    p.A = number("frontal_area", st.frontalA);
    p.W = number("wheel_sens", st.wheel_sens);
    p.T = number("air_temp", st.air_temp);
    p.P = number("air_pres", st.air_pres);
    p.tit = gfx::get(main_control("title_txt"), "String").text();
    p.mr = number("min_rpm", st.min_rpm);
    p.Mr = number("max_rpm", st.max_rpm);
    p.fro = number("fro_value", st.fro_value);
    return p;
}

}  // namespace vado
