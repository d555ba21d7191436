/*
 * Writes a result window to files: a picture of the window, or its visible unmarked curves as text
 * rows. picture_target and curve_export_file turn a chosen name into the file actually written,
 * and the same functions feed the save dialog's replace check, so the dialog asks about the very
 * file that will be written. Both buttons need the main window and an existing figure before any
 * dialog opens.
 */
#include "vado/result_files.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"
#include "runtime/graphics/placement.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/event_loop.hpp"
#include "runtime/ui/output.hpp"
#include "vado/main_window.hpp"
#include "vado/result_window.hpp"
#include "vado/text_table.hpp"

namespace vado {

namespace gfx = rt::gfx;

namespace {

// The character-code sums of ".bmp", ".png" and ".jpg".
constexpr std::uint64_t kPictureSums[] = {365, 371, 367};

// Returns fig unchanged when it names an existing figure and throws otherwise; both callers
// discard the result and use it only as a check.
gfx::Handle result_window(gfx::Handle fig) {
    if (!gfx::tree().exists(fig) || gfx::tree().type_of(fig) != gfx::Type::Figure)
        throw rt::Error("There is no window " + rt::num2str(fig) + ".");
    return fig;
}

}  // namespace

PictureTarget picture_target(const std::string& chosen) {
    std::string file = chosen;
    std::string suffix;
    const auto dot = file.rfind('.');
    // Examples: "plot" becomes "plot.bmp" and "plot." becomes "plot.bmp"; "plot.JPG" keeps its
    // name and, not being exactly ".jpg", gets type "JPG".
    if (dot == std::string::npos) {
        file += ".bmp";
        suffix = ".bmp";
    } else {
        suffix = file.substr(dot);
        if (suffix == ".") {
            file += "bmp";
            suffix = ".bmp";
        }
    }
    const std::uint64_t sum = rt::char_code_sum(rt::to_lower(suffix), std::string::npos);
    if (std::find(std::begin(kPictureSums), std::end(kPictureSums), sum) ==
        std::end(kPictureSums)) {
        file += ".bmp";
        suffix = ".bmp";
    }
    return {file, suffix == ".jpg" ? "jpeg" : suffix.substr(1)};
}

void print_fig(gfx::Handle fig, double settle_seconds) {
    if (!main_window_for_results()) return;
    result_window(fig);
    const TextTable st = strings();
    // the dialog asks before the picture replaces a file, about the name with its extension
    const auto replace = rt::ui::ReplaceCheck::dialog_asks_about(
        [](const rt::ui::FileChoice& c) { return picture_target(c.path()).file; });
    const auto choice =
        rt::ui::uiputfile({{"*.bmp;*.jpg;*.png;", st.sup_file}, {"*.*", st.all_file}},
                          st.print_files, recording_folder(), replace);
    if (choice.cancelled) return;
    const PictureTarget target = picture_target(replace.file(choice));

    gfx::figure(fig);
    rt::ui::pause(settle_seconds);

    // The paper width in inches against the window's width in pixels gives dots per inch for
    // printing; a window 960 pixels wide on 8 inches of paper prints at -r120.
    gfx::set(fig, {{"PaperUnits", "inches"}});
    const double paper_width = gfx::get(fig, "PaperPosition").numbers().at(2);
    const double width_px = gfx::pixel_position(gfx::tree(), fig)[2];
    const double resolution = std::round(width_px / paper_width);

    // Three ways are tried in turn, each returning on success: the shown frame written directly,
    // then print with OpenGL, then plain print, whose failure propagates to the caller.
    try {
        rt::ui::imwrite(rt::ui::getframe(fig), target.file, target.type);
        return;
    } catch (const std::exception&) {
    }
    const std::string device = "-d" + target.type;
    const std::string dpi = "-r" + rt::num2str(resolution);
    try {
        rt::ui::print(fig, target.file, device, {"-opengl", dpi});
        return;
    } catch (const std::exception&) {
    }
    rt::ui::print(fig, target.file, device, {dpi});
}

std::string curve_export_text(gfx::Handle ax) {
    std::string out;
    auto row = [&out](double x, double y) {
        out += rt::num2str(x, "%f") + " " + rt::num2str(y, "%f") + "\r\n";
    };
    for (gfx::Handle h : gfx::tree().object(ax).children) {
        if (gfx::tree().type_of(h) != gfx::Type::Line || gfx::get(h, "Visible").text() != "on" ||
            gfx::get(h, "Marker").text() != "none")
            continue;
        const gfx::Value xs = gfx::get(h, "XData"), ys = gfx::get(h, "YData");
        const auto &x = xs.numbers(), &y = ys.numbers();
        // Each curve starts with a 0 0 row, and x and y pair up only to the shorter of the two; a
        // point (1.5, 2) gives the row "1.500000 2.000000" ended by CR LF.
        row(0, 0);
        for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) row(x[i], y[i]);
    }
    // With no curve to write, the file still holds one 0 0 row.
    if (out.empty()) row(0, 0);
    return out;
}

std::string curve_export_file(const std::string& chosen) {
    return chosen.find('.') == std::string::npos ? chosen + ".txt" : chosen;
}

void export_ascii(gfx::Handle fig) {
    if (!main_window_for_results()) return;
    result_window(fig);
    const TextTable st = strings();
    const auto replace = rt::ui::ReplaceCheck::dialog_asks_about(
        [](const rt::ui::FileChoice& c) { return curve_export_file(c.path()); });
    const auto choice = rt::ui::uiputfile({{"*.txt", st.asc_file}, {"*.*", st.all_file}},
                                          st.out_files, recording_folder(), replace);
    if (choice.cancelled) return;
    gfx::figure(fig);
    rt::files::write_file_atomic(replace.file(choice), curve_export_text(result_axes(fig)));
}

}  // namespace vado
