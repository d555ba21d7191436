/*
 * Turns a figure into a file. print_figure checks the handle, device and options. It then either
 * renders a raster page, flattens it onto white and writes it through write_picture, or hands the
 * figure to the renderer's vector writer for PDF or PostScript. In both paths the controls come
 * from a ControlPainter, which control_painter builds from the live widgets. print_types is the
 * one table of file types, and print_target and device_for_file map dialog choices and file names
 * onto its devices.
 */
#include "runtime/ui/printing.hpp"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <cstring>

#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/ui/properties.hpp"

namespace rt::ui {

using gfx::Handle;
using gfx::tree;

namespace {

// Used when no "-r" option is given.
constexpr double kDefaultDpi = 150;

// kind chooses the output path; format is set only for Raster.
struct Device {
    enum Kind { Raster, Pdf, Ps } kind;
    const char* format;  // Qt's image format for raster devices
};

// Device names in any letter case: "-dPNG" prints a PNG picture.
Device device_of(const std::string& device) {
    const std::string d = rt::to_lower(device);
    if (d == "-djpeg") return {Device::Raster, "JPEG"};
    if (d == "-dpng") return {Device::Raster, "PNG"};
    if (d == "-dbmp") return {Device::Raster, "BMP"};
    if (d == "-dtiff") return {Device::Raster, "TIFF"};
    if (d == "-dpdf") return {Device::Pdf, nullptr};
    if (d == "-dpsc") return {Device::Ps, nullptr};
    throw Error("Unknown print device '" + device + "'.");
}

bool write_image(QIODevice& dev, const QImage& image, const char* format) {
    QImageWriter writer(&dev, format);
    // JPEG is written at quality 90; the other formats use the writer's defaults.
    if (std::strcmp(format, "JPEG") == 0) writer.setQuality(90);
    return writer.write(image);
}

}  // namespace

// Encoded in memory, then written atomically (a temporary file beside the target, renamed
// when complete), so that a failed write never destroys the old file.
void write_picture(const std::string& file, const QImage& image, const char* format) {
    // Encoding to memory first means an encoder failure is reported before the target file is
    // touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!write_image(buffer, image, format))
        throw Error(rt::files::write_error_text(file, "the picture cannot be encoded"));
    rt::files::write_file_atomic(file,
                                 std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

render::ControlPainter control_painter(Handle fig, const QWidget* client_area,
                                       std::function<QWidget*(Handle)> control_of) {
    // The painter runs later, once the renderer has a cairo context; it maps each widget's
    // geometry from client-area pixels to the output's width and height.
    return [fig, client_area, control_of = std::move(control_of)](cairo_t* cr, double width,
                                                                  double height, double scale) {
        // Without a client area of positive size there is nothing to scale against, so no control
        // is painted.
        if (!client_area || client_area->width() <= 0 || client_area->height() <= 0) return;
        // At a scale of 1 or more there is one pixel per unit; below 1, there are 2/scale pixels,
        // so a scale of 0.5 gives 4 pixels per unit.
        double res = scale >= 1 ? 1.0 : 2.0 / scale;  // picture pixels per device unit
        // The children are taken from the back, so the oldest control is painted first and newer
        // ones cover it.
        auto kids = tree().object(fig).children;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (tree().type_of(*it) != gfx::Type::UIControl) continue;
            if (text_of(*it, "Visible") != "on") continue;
            QWidget* w = control_of(*it);
            if (!w || w->width() <= 0 || w->height() <= 0) continue;
            QRect g = w->geometry();
            // A 400x300 client area drawn onto 800x600 puts a control at (40, 30) at (80, 60).
            double x = width * g.x() / client_area->width(),
                   y = height * g.y() / client_area->height();
            double dw = width * g.width() / client_area->width();
            double dh = height * g.height() / client_area->height();
            // Each side is at least 1 pixel, so a tiny control still makes a valid image; dw 50.4
            // at res 4 gives 202.
            int pw = std::max(1, int(std::lround(dw * res))),
                ph = std::max(1, int(std::lround(dh * res)));
            // Premultiplied ARGB32 has the same pixel layout as cairo's ARGB32, so cairo reads
            // these bytes as they are; the fill keeps the space around the widget transparent.
            QImage img(pw, ph, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            {
                // The painter ends with this block, before cairo reads the bits.
                QPainter p(&img);
                p.setRenderHint(QPainter::Antialiasing);
                p.setRenderHint(QPainter::TextAntialiasing);
                // Scaling makes the whole widget fill the pw x ph image.
                p.scale(double(pw) / g.width(), double(ph) / g.height());
                w->render(&p, QPoint(), QRegion(),
                          QWidget::DrawWindowBackground | QWidget::DrawChildren);
            }
            // The surface borrows img's bytes, and img lives until the end of this iteration,
            // after the paint.
            const render::SurfacePtr s(cairo_image_surface_create_for_data(
                img.bits(), CAIRO_FORMAT_ARGB32, pw, ph, int(img.bytesPerLine())));
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // Scales the pw x ph pixels back to dw x dh units of the output.
            cairo_scale(cr, dw / pw, dh / ph);
            cairo_set_source_surface(cr, s.get(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    };
}

// The order matters: print_target indexes this table by the dialog's filter row and falls back to
// its first entry.
std::span<const PrintType> print_types() {
    static constexpr PrintType types[] = {
        {".png", "", "PNG Image", "-dpng"}, {".jpg", ".jpeg", "JPEG Image", "-djpeg"},
        {".bmp", "", "BMP Image", "-dbmp"}, {".tiff", ".tif", "TIFF Image", "-dtiff"},
        {".ps", "", "PS Files", "-dpsc"},   {".pdf", "", "PDF Files", "-dpdf"}};
    return types;
}

namespace {

// The type whose suffix is exactly `suffix`; nullptr for none.
const PrintType* type_of_suffix(std::string_view suffix) {
    // The comparison is exact and case-sensitive; print_target lowercases the suffix, while
    // device_for_file passes it as written.
    for (const PrintType& t : print_types())
        if (suffix == t.suffix || suffix == t.other) return &t;
    return nullptr;
}

}  // namespace

PrintTarget print_target(const FileChoice& chosen) {
    const std::string file = chosen.path();
    const auto slash = file.rfind('/'), dot = file.rfind('.');
    // A dot counts only when it comes after the last slash, so "dir.v2/plot" has no suffix.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        if (const PrintType* t = type_of_suffix(rt::to_lower(file.substr(dot))))
            return {file, std::string(t->device)};
    }
    const auto types = print_types();
    // A row past the table, such as "All Files", falls back to the first type, PNG.
    const PrintType& t = chosen.filter < types.size() ? types[chosen.filter] : types.front();
    // "myplot" with the JPEG row chosen becomes "myplot.jpg" and "-djpeg".
    return {file + std::string(t.suffix), std::string(t.device)};
}

std::string device_for_file(const std::string& file) {
    auto dot = file.rfind('.');
    if (dot == std::string::npos) return "-dbmp";
    const PrintType* t = type_of_suffix(std::string_view(file).substr(dot));
    // Any unknown suffix gives colour PostScript.
    return t ? std::string(t->device) : "-dpsc";
}

void print_figure(Handle fig, const std::string& file, const std::string& device,
                  const std::vector<std::string>& options, render::ControlPainter controls) {
    if (!tree().exists(fig) || tree().type_of(fig) != gfx::Type::Figure)
        throw Error("Invalid figure handle.");
    Device dev = device_of(device);
    double dpi = kDefaultDpi;
    for (const auto& o : options) {
        // rfind from position 0 tests only for a "-r" prefix.
        if (o.rfind("-r", 0) == 0) {
            auto n = rt::str2num(o.substr(2));
            // Exactly one number in (0, 2400] is accepted, and !(n > 0) also rejects NaN: "-r300"
            // gives 300, while "-r0" and "-r3000" throw.
            if (n.size() != 1 || !(n[0] > 0) || n[0] > 2400)
                throw Error("Bad resolution option '" + o + "'.");
            dpi = n[0];
        } else if (o != "-opengl" && o != "-painters" && o != "-zbuffer") {
            throw Error("Unknown print option '" + o + "'.");
        }
    }
    render::DrawOptions draw;
    draw.paint_controls = std::move(controls);

    if (dev.kind == Device::Raster) {
        // the picture is the PaperPosition at the resolution asked for
        render::SurfacePtr surface = render::render_print_image(fig, dpi, draw);
        cairo_surface_t* s = surface.get();
        // The surface is flushed so its pixels are complete; page only wraps those bytes and
        // copies none of them.
        cairo_surface_flush(s);
        QImage page(cairo_image_surface_get_data(s), cairo_image_surface_get_width(s),
                    cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s),
                    QImage::Format_ARGB32_Premultiplied);
        QImage out(page.size(), QImage::Format_RGB888);
        // The page is drawn over white because the RGB output has no alpha, so transparent areas
        // come out white.
        out.fill(Qt::white);
        {
            QPainter p(&out);
            p.drawImage(0, 0, page);
        }
        // Converts to dots per metre: 150 / 0.0254 is 5905.5, which rounds to 5906.
        int dpm = int(std::lround(dpi / 0.0254));
        out.setDotsPerMeterX(dpm);
        out.setDotsPerMeterY(dpm);
        write_picture(file, out, dev.format);
        return;
    }
    // Vector output draws the axes from the tree; only the controls are pictures.
    render::write_vector(fig, file, dev.kind == Device::Pdf ? "pdf" : "ps", draw);
}

}  // namespace rt::ui
