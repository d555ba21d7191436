// Stand-in for the calculators' shared print step while it is not in the tree yet (the build
// drops this file as soon as calc/print_file.cpp defines print_fig).
#include <filesystem>

#include "calc/print_file.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/event_loop.hpp"
#include "runtime/ui/output.hpp"

namespace calc {

// Nothing happens without a PrintFile field. The current folder is offered only when it exists:
// "out/head.bmp" offers "out/" if that is a directory, and a bare "head.bmp" offers none. A
// cancelled dialog leaves the field unchanged.
void get_pdf_file(const std::vector<FileFilter>& filters) {
    const auto found = rt::gfx::findobj({{"Tag", "PrintFile"}});
    if (found.empty()) return;
    const std::string current = rt::gfx::get(found.front(), "String").text();
    std::string folder;
    const auto sep = current.rfind('/');
    if (sep != std::string::npos) {
        std::error_code ec;
        if (std::filesystem::is_directory(current.substr(0, sep + 1), ec))
            folder = current.substr(0, sep + 1);
    }
    std::vector<rt::ui::FileFilter> rows;
    for (const FileFilter& f : filters) rows.push_back({f.pattern, f.label});
    const rt::ui::FileChoice choice = rt::ui::uiputfile(rows, "Print File Name", folder);
    if (!choice.cancelled) rt::gfx::set(found.front(), {{"String", choice.folder + choice.name}});
}

void print_fig(const std::string& pf, const PrintOptions& options) {
    const rt::gfx::Handle fig = rt::gfx::gcf();
    // PaperUnits is set on its own first, so the PaperPosition below is taken in inches: an 11.1
    // by 7.7 inch area with a 0.25 inch margin on landscape A4.
    rt::gfx::set(fig, {{"PaperUnits", "inches"}});
    rt::gfx::set(fig, {{"PaperType", "a4"},
                       {"PaperOrientation", "landscape"},
                       {"PaperPosition", rt::gfx::Value({0.25, 0.25, 11.1, 7.7})}});
    // DXF can be chosen only when a writer was given. Every other format goes to the ordinary
    // print device.
    const PrintFormat format = print_format(pf, bool(options.write_dxf));
    if (format == PrintFormat::Dxf)
        options.write_dxf(pf);
    else
        rt::ui::print(fig, pf, print_device(format));
    rt::gfx::set(fig, {{"Renderer", "zbuffer"}});
    rt::gfx::set(fig, {{"Renderer", "painters"}});
    if (options.drawnow) rt::ui::drawnow();
}

}  // namespace calc
