// The chooser and the printing of the print file.
#include <filesystem>

#include "calc/print_file.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/ui/output.hpp"
#include "runtime/ui/program.hpp"

namespace calc {

void get_pdf_file(const std::vector<FileFilter>& filters) {
    const auto fields = rt::gfx::findobj({{"Tag", "PrintFile"}});
    const std::string current =
        fields.empty() ? std::string() : rt::gfx::get(fields.front(), "String").text();
    // The dialog opens in the folder of the file named in the field when that folder exists;
    // the working folder stays as it is.
    std::string folder;
    const auto sep = current.rfind('/');
    if (sep != std::string::npos) {
        std::error_code ec;
        if (std::filesystem::is_directory(current.substr(0, sep + 1), ec))
            folder = current.substr(0, sep + 1);
    }
    const rt::ui::FileChoice choice = rt::ui::uiputfile(filters, "Print File Name", folder);
    if (choice.cancelled || fields.empty()) return;
    rt::gfx::set(fields.front(), {{"String", choice.folder + choice.name}});
}

void print_fig(const std::string& pf, const PrintOptions& options) {
    const rt::gfx::Handle fig = rt::gfx::gcf();
    // The page replaces whatever paper settings the drawing gave the window; the units first,
    // so that the position is read in inches.
    rt::gfx::set(fig, {{"PaperUnits", "inches"}});
    rt::gfx::set(fig, {{"PaperType", "a4"},
                       {"PaperOrientation", "landscape"},
                       {"PaperPosition", {0.25, 0.25, 11.1, 7.7}}});
    const std::string device = print_device(pf, bool(options.write_dxf));
    if (device.empty())
        options.write_dxf(pf);
    else
        rt::ui::print(fig, pf, device);
    rt::gfx::set(fig, {{"Renderer", "zbuffer"}});
    rt::gfx::set(fig, {{"Renderer", "painters"}});
    if (options.drawnow) rt::ui::drawnow();
}

}  // namespace calc
