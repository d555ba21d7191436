// CALCULATE of the three shape pairs: read the fields, compute, draw the plot window and
// write the print file (a ".dxf" name as the outline's drawing).
#include <cmath>
#include <functional>
#include <optional>

#include "calc/fields.hpp"
#include "calc/head/chamber.hpp"
#include "calc/head/dxf.hpp"
#include "calc/head/head_platform.hpp"
#include "calc/head/operations.hpp"
#include "calc/head/plot_window.hpp"
#include "calc/print_file.hpp"
#include "runtime/error.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/script/operations.hpp"

namespace head {

namespace {

using calc::field_number;
using calc::field_text;

void set_field(const char* tag, double value) {
    const auto found = rt::gfx::findobj({{"Tag", tag}});
    if (!found.empty()) rt::gfx::set(found.front(), {{"String", format_value(value)}});
}

// The bowl search reaches `vol_min` by name through the program's operation table.
double vol_min_by_name(double h, double db, double V) {
    const auto out = rt::script::program_table().call("vol_min", {h, db, V}, 1);
    if (out.empty()) throw rt::Error("vol_min gave no value.");
    return out.front().number();
}

// One press after the chamber's own fields are read: reads the print file name, computes;
// a refusal ends the press with its sentence (the user reads it in the error dialog) and
// nothing drawn or written; an accepted chamber is drawn and written to the print file.
void calculate(const std::function<Chamber()>& compute, PlotSettings settings) {
    const std::string pf = field_text("PrintFile");
    const Chamber c = compute();
    draw_chamber(c, settings);
    drawnow();
    if (!pf.empty()) print_fig(pf, c.outline.x, c.outline.y);
}

// The fields every chamber reads alike: crown angle and height, the squish band and the volume.
template <class Input>
void read_shared_fields(Input& in) {
    in.a1 = field_number("PistonAngle");
    in.hd = field_number("DomeHeight");
    in.sq = field_number("SquishClearance");
    in.a2 = field_number("SquishAngle");
    in.are = field_number("SquishArea");
    in.v = field_number("HeadVolume");
}

}  // namespace

void print_fig(const std::string& pf, const std::vector<double>& x, const std::vector<double>& y) {
    calc::PrintOptions options;
    options.write_dxf = [&](const std::string& file) {
        // Z is X times 0: zeros, with NaN where X breaks.
        std::vector<double> z(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) z[i] = x[i] * 0;
        writedxf(file, x, y, z);
    };
    calc::print_fig(pf, options);
}

void calc_kk() {
    KkInput in;
    in.dia = field_number("Diameter");
    in.r1 = field_number("PistonRadius");
    in.r2 = field_number("SquishRadius");
    read_shared_fields(in);
    calculate([&] { return chamber_kk(in, vol_min_by_name); }, PlotSettings::Kk);
}

void calc_dd() {
    DdInput in;
    in.dl = field_number("LowerDiameter");
    in.du = field_number("UpperDiameter");
    in.dh = field_number("HeadDiameter");
    read_shared_fields(in);
    calculate(
        [&] {
            const double dl = required(in.dl, "Lower Diameter");
            const double du = required(in.du, "Upper Diameter");
            // The completed crown value goes back into its field at once, and stays there
            // even when the chamber is refused afterwards.
            const ConicalCrown crown = conical_crown(dl, du, in.a1, in.hd);
            if (crown.written == ConicalCrown::Written::DomeHeight)
                set_field("DomeHeight", crown.hd);
            else
                set_field("PistonAngle", crown.a1);
            return chamber_dd(in, crown, vol_min_by_name);
        },
        PlotSettings::Dd);
}

void calc_dk() {
    DkInput in;
    in.dia = field_number("Diameter");
    in.r1 = field_number("PistonRadius");
    in.dh = field_number("HeadDiameter");
    read_shared_fields(in);
    calculate([&] { return chamber_dk(in, vol_min_by_name); }, PlotSettings::None);
}

}  // namespace head
