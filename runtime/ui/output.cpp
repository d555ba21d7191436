#include "runtime/ui/output.hpp"

#include <cairo-pdf.h>
#include <cairo-ps.h>

#include <QApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QWidget>
#include <cmath>
#include <cstring>
#include <functional>

#include "runtime/error.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/ui/realizer.hpp"
#include "runtime/ui/render_link.hpp"
#include "runtime/ui/ui_internal.hpp"

namespace rt::ui {

using gfx::Handle;
using gfx::tree;

namespace {

constexpr double kDefaultDpi = 150;

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

struct Device {
    enum Kind { Raster, Pdf, Ps } kind;
    const char* format;  // Qt's image format for raster devices
};

Device device_of(const std::string& device) {
    if (device == "-djpeg") return {Device::Raster, "JPEG"};
    if (device == "-dpng") return {Device::Raster, "PNG"};
    if (device == "-dbmp") return {Device::Raster, "BMP"};
    if (device == "-dtiff") return {Device::Raster, "TIFF"};
    if (device == "-dpdf") return {Device::Pdf, nullptr};
    if (device == "-dpsc") return {Device::Ps, nullptr};
    throw Error("Unknown print device '" + device + "'.");
}

bool has_app() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// The controls of a figure as they look on screen, oldest first, with their place as
// fractions of the client area.
struct ControlShot {
    QImage image;
    QRectF where;  // fractions of the client area, top-left origin
};

std::vector<ControlShot> control_shots(Handle fig) {
    std::vector<ControlShot> out;
    if (!has_app()) return out;
    Realizer& r = realizer();
    QWidget* client = r.client(fig);
    if (!client || client->width() <= 0 || client->height() <= 0) return out;
    auto kids = tree().object(fig).children;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (tree().type_of(*it) != gfx::Type::UIControl) continue;
        if (detail::text_of(*it, "Visible") != "on") continue;
        QWidget* w = r.control(*it);
        if (!w || w->width() <= 0 || w->height() <= 0) continue;
        QRect g = w->geometry();
        out.push_back(
            {w->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             QRectF(double(g.x()) / client->width(), double(g.y()) / client->height(),
                    double(g.width()) / client->width(), double(g.height()) / client->height())});
    }
    return out;
}

// Draws the figure into the PaperPosition rectangle of a page; `unit` is device units per
// inch (dots for pictures, points for PDF and PostScript).
void draw_page(cairo_t* cr, Handle fig, double unit, double device_scale) {
    auto paper = tree().paper_size_inches(fig);
    auto pp = tree().paper_position_inches(fig);
    double ppi = tree().screen_ppi();
    // the figure is laid out at the size of its paper position, in screen pixels
    double w = pp[2] * ppi, h = pp[3] * ppi;
    cairo_save(cr);
    cairo_translate(cr, pp[0] * unit, (paper[1] - pp[1] - pp[3]) * unit);
    cairo_scale(cr, unit / ppi, unit / ppi);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    rt::render::draw_figure(cr, fig, w, h, device_scale);
    for (auto& shot : control_shots(fig)) {
        cairo_surface_t* s = cairo_image_surface_create_for_data(
            shot.image.bits(), CAIRO_FORMAT_ARGB32, shot.image.width(), shot.image.height(),
            int(shot.image.bytesPerLine()));
        cairo_save(cr);
        cairo_translate(cr, shot.where.x() * w, shot.where.y() * h);
        cairo_scale(cr, shot.where.width() * w / shot.image.width(),
                    shot.where.height() * h / shot.image.height());
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(s);
    }
    cairo_restore(cr);
}

[[noreturn]] void cannot_write(const std::string& file) {
    throw Error("Cannot create output file '" + file + "'.");
}

// Written to a temporary file beside the target and renamed when complete, so that a failed
// write never destroys the old file.
void write_atomically(const std::string& file, const std::function<bool(QIODevice&)>& body) {
    QSaveFile out(qs(file));
    if (!out.open(QIODevice::WriteOnly)) cannot_write(file);
    if (!body(out)) {
        out.cancelWriting();
        cannot_write(file);
    }
    if (!out.commit()) cannot_write(file);
}

cairo_status_t write_to_device(void* closure, const unsigned char* data, unsigned int length) {
    auto* dev = static_cast<QIODevice*>(closure);
    return dev->write(reinterpret_cast<const char*>(data), qint64(length)) == qint64(length)
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

bool write_image(QIODevice& dev, const QImage& image, const char* format) {
    QImageWriter writer(&dev, format);
    if (std::strcmp(format, "JPEG") == 0) writer.setQuality(90);
    return writer.write(image);
}

}  // namespace

namespace detail {

QImage to_qimage(const gfx::Picture& p) {
    if (p.width <= 0 || p.height <= 0 ||
        p.rgb.size() != std::size_t(p.width) * std::size_t(p.height) * 3)
        throw Error("The picture has no pixels or the wrong number of them.");
    QImage img(p.width, p.height, QImage::Format_RGB888);
    for (int y = 0; y < p.height; ++y)
        std::memcpy(img.scanLine(y), p.rgb.data() + std::size_t(y) * std::size_t(p.width) * 3,
                    std::size_t(p.width) * 3);
    return img;
}

gfx::Picture to_picture(const QImage& image) {
    QImage img = image.convertToFormat(QImage::Format_RGB888);
    gfx::Picture p;
    p.width = img.width();
    p.height = img.height();
    p.rgb.resize(std::size_t(p.width) * std::size_t(p.height) * 3);
    for (int y = 0; y < p.height; ++y)
        std::memcpy(p.rgb.data() + std::size_t(y) * std::size_t(p.width) * 3, img.constScanLine(y),
                    std::size_t(p.width) * 3);
    return p;
}

}  // namespace detail

std::string device_for_file(const std::string& file) {
    auto dot = file.rfind('.');
    if (dot == std::string::npos) return "-dbmp";
    std::string suffix = file.substr(dot);
    if (suffix == ".jpg" || suffix == ".jpeg") return "-djpeg";
    if (suffix == ".png") return "-dpng";
    if (suffix == ".bmp") return "-dbmp";
    if (suffix == ".tif" || suffix == ".tiff") return "-dtiff";
    if (suffix == ".pdf") return "-dpdf";
    return "-dpsc";
}

void print(Handle fig, const std::string& file, const std::string& device,
           const std::vector<std::string>& options) {
    if (!tree().exists(fig) || tree().type_of(fig) != gfx::Type::Figure)
        throw Error("Invalid figure handle.");
    Device dev = device_of(device);
    double dpi = kDefaultDpi;
    for (const auto& o : options) {
        if (o.rfind("-r", 0) == 0) {
            auto n = rt::str2num(o.substr(2));
            if (n.size() != 1 || !(n[0] > 0) || n[0] > 2400)
                throw Error("Bad resolution option '" + o + "'.");
            dpi = n[0];
        } else if (o != "-opengl" && o != "-painters" && o != "-zbuffer") {
            throw Error("Unknown print option '" + o + "'.");
        }
    }
    if (has_app()) realizer().flush();
    auto paper = tree().paper_size_inches(fig);

    if (dev.kind == Device::Raster) {
        int w = std::max(1, int(std::lround(paper[0] * dpi)));
        int h = std::max(1, int(std::lround(paper[1] * dpi)));
        QImage page(w, h, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        cairo_surface_t* s = cairo_image_surface_create_for_data(page.bits(), CAIRO_FORMAT_ARGB32,
                                                                 w, h, int(page.bytesPerLine()));
        cairo_t* cr = cairo_create(s);
        try {
            draw_page(cr, fig, dpi, dpi / tree().screen_ppi());
        } catch (...) {
            cairo_destroy(cr);
            cairo_surface_destroy(s);
            throw;
        }
        cairo_destroy(cr);
        cairo_surface_finish(s);
        cairo_surface_destroy(s);
        QImage out = page.convertToFormat(QImage::Format_RGB888);
        int dpm = int(std::lround(dpi / 0.0254));
        out.setDotsPerMeterX(dpm);
        out.setDotsPerMeterY(dpm);
        write_atomically(file, [&](QIODevice& d) { return write_image(d, out, dev.format); });
        return;
    }

    double wpt = paper[0] * 72, hpt = paper[1] * 72;
    write_atomically(file, [&](QIODevice& d) {
        cairo_surface_t* s =
            dev.kind == Device::Pdf
                ? cairo_pdf_surface_create_for_stream(write_to_device, &d, wpt, hpt)
                : cairo_ps_surface_create_for_stream(write_to_device, &d, wpt, hpt);
        cairo_t* cr = cairo_create(s);
        bool ok = true;
        try {
            draw_page(cr, fig, 72, 1.0);
        } catch (...) {
            cairo_destroy(cr);
            cairo_surface_destroy(s);
            throw;
        }
        cairo_show_page(cr);
        cairo_destroy(cr);
        cairo_surface_finish(s);
        ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(s);
        return ok;
    });
}

gfx::Picture getframe(Handle fig) {
    QWidget* client = realizer().client(fig);
    QWidget* window = realizer().window(fig);
    if (!client || !window) throw Error("Invalid figure handle.");
    QCoreApplication::sendPostedEvents(window, QEvent::LayoutRequest);
    return detail::to_picture(client->grab().toImage());
}

void imwrite(const gfx::Picture& picture, const std::string& file, const std::string& type) {
    std::string t = rt::to_lower(type);
    const char* format = t == "bmp"                  ? "BMP"
                         : t == "png"                ? "PNG"
                         : t == "jpg" || t == "jpeg" ? "JPEG"
                                                     : nullptr;
    if (!format) throw Error("Unknown image file format '" + type + "'.");
    QImage img = detail::to_qimage(picture);
    write_atomically(file, [&](QIODevice& d) { return write_image(d, img, format); });
}

gfx::Picture imread(const std::string& file) {
    QImageReader reader(qs(file));
    reader.setDecideFormatFromContent(true);
    QByteArray format = reader.format().toLower();
    if (format != "bmp" && format != "png" && format != "jpeg" && format != "jpg")
        throw Error("Unable to read image file '" + file + "'.");
    QImage img = reader.read();
    if (img.isNull()) throw Error("Unable to read image file '" + file + "'.");
    return detail::to_picture(img);
}

}  // namespace rt::ui
