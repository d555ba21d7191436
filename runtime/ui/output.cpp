#include "runtime/ui/output.hpp"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <cstring>

#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/render/render.hpp"
#include "runtime/ui/properties.hpp"
#include "runtime/ui/realizer.hpp"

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

bool has_app() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Paints the figure's controls as pictures over the axes, as they look on screen, oldest
// first; each is drawn anew at the resolution of the output (at least twice the screen's for
// PDF and PostScript), so texts stay sharp.
render::ControlPainter control_painter(Handle fig) {
    if (!has_app()) return {};
    return [fig](cairo_t* cr, double width, double height, double scale) {
        Realizer& r = realizer();
        QWidget* client = r.client(fig);
        if (!client || client->width() <= 0 || client->height() <= 0) return;
        double res = scale >= 1 ? 1.0 : 2.0 / scale;  // picture pixels per device unit
        auto kids = tree().object(fig).children;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (tree().type_of(*it) != gfx::Type::UIControl) continue;
            if (text_of(*it, "Visible") != "on") continue;
            QWidget* w = r.control(*it);
            if (!w || w->width() <= 0 || w->height() <= 0) continue;
            QRect g = w->geometry();
            double x = width * g.x() / client->width(), y = height * g.y() / client->height();
            double dw = width * g.width() / client->width();
            double dh = height * g.height() / client->height();
            int pw = std::max(1, int(std::lround(dw * res))),
                ph = std::max(1, int(std::lround(dh * res)));
            QImage img(pw, ph, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            {
                QPainter p(&img);
                p.setRenderHint(QPainter::Antialiasing);
                p.setRenderHint(QPainter::TextAntialiasing);
                p.scale(double(pw) / g.width(), double(ph) / g.height());
                w->render(&p, QPoint(), QRegion(),
                          QWidget::DrawWindowBackground | QWidget::DrawChildren);
            }
            cairo_surface_t* s = cairo_image_surface_create_for_data(
                img.bits(), CAIRO_FORMAT_ARGB32, pw, ph, int(img.bytesPerLine()));
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, dw / pw, dh / ph);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(s);
        }
    };
}

bool write_image(QIODevice& dev, const QImage& image, const char* format) {
    QImageWriter writer(&dev, format);
    if (std::strcmp(format, "JPEG") == 0) writer.setQuality(90);
    return writer.write(image);
}

// Encoded in memory, then written atomically (a temporary file beside the target, renamed
// when complete), so that a failed write never destroys the old file.
void write_picture(const std::string& file, const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!write_image(buffer, image, format))
        throw Error(rt::files::write_error_text(file, "the picture cannot be encoded"));
    rt::files::write_file_atomic(file,
                                 std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// The picture as Qt's image, and back.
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

}  // namespace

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
    render::DrawOptions draw;
    draw.paint_controls = control_painter(fig);

    if (dev.kind == Device::Raster) {
        // the picture is the PaperPosition at the resolution asked for
        render::SurfacePtr surface = render::render_print_image(fig, dpi, draw);
        cairo_surface_t* s = surface.get();
        cairo_surface_flush(s);
        QImage page(cairo_image_surface_get_data(s), cairo_image_surface_get_width(s),
                    cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s),
                    QImage::Format_ARGB32_Premultiplied);
        QImage out(page.size(), QImage::Format_RGB888);
        out.fill(Qt::white);
        {
            QPainter p(&out);
            p.drawImage(0, 0, page);
        }
        int dpm = int(std::lround(dpi / 0.0254));
        out.setDotsPerMeterX(dpm);
        out.setDotsPerMeterY(dpm);
        write_picture(file, out, dev.format);
        return;
    }
    render::write_vector(fig, file, dev.kind == Device::Pdf ? "pdf" : "ps", draw);
}

gfx::Picture getframe(Handle fig) {
    QWidget* client = realizer().client(fig);
    QWidget* window = realizer().window(fig);
    if (!client || !window) throw Error("Invalid figure handle.");
    QCoreApplication::sendPostedEvents(window, QEvent::LayoutRequest);
    return to_picture(client->grab().toImage());
}

void imwrite(const gfx::Picture& picture, const std::string& file, const std::string& type) {
    std::string t = rt::to_lower(type);
    const char* format = t == "bmp"                  ? "BMP"
                         : t == "png"                ? "PNG"
                         : t == "jpg" || t == "jpeg" ? "JPEG"
                                                     : nullptr;
    if (!format) throw Error("Unknown image file format '" + type + "'.");
    QImage img = to_qimage(picture);
    write_picture(file, img, format);
}

gfx::Picture imread(const std::string& file) {
    QImageReader reader(qs(file));
    reader.setDecideFormatFromContent(true);
    QByteArray format = reader.format().toLower();
    if (format != "bmp" && format != "png" && format != "jpeg" && format != "jpg")
        throw Error("Unable to read image file '" + file + "'.");
    QImage img = reader.read();
    if (img.isNull()) throw Error("Unable to read image file '" + file + "'.");
    return to_picture(img);
}

}  // namespace rt::ui
