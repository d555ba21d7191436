/*
 * Carries figures and pictures between the tree and files or Qt images. print first brings the
 * windows up to date, then hands the figure and its window's control painter to print_figure.
 * getframe grabs the window's client area once queued layout is done. imwrite and imread convert
 * between a picture's packed RGB bytes and a QImage, and accept only BMP, PNG and JPEG.
 */
#include "runtime/ui/output.hpp"

#include <QApplication>
#include <QImageReader>
#include <QWidget>
#include <cstring>

#include "runtime/error.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/ui/figure_window.hpp"
#include "runtime/ui/printing.hpp"
#include "runtime/ui/realizer.hpp"

namespace rt::ui {

using gfx::Handle;
using gfx::tree;

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// True only when the running application is a QApplication, which widgets need; a bare
// QCoreApplication, or none at all, gives false.
bool has_app() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// The picture as Qt's image, and back.
QImage to_qimage(const gfx::Picture& p) {
    // The bytes must be exactly width*height*3, row after row: a 4x2 picture needs 24.
    if (p.width <= 0 || p.height <= 0 ||
        p.rgb.size() != std::size_t(p.width) * std::size_t(p.height) * 3)
        throw Error("The picture has no pixels or the wrong number of them.");
    QImage img(p.width, p.height, QImage::Format_RGB888);
    // Copied row by row because QImage pads each scan line to 4 bytes: a 5-pixel row is 15 bytes
    // in the picture but 16 in the image.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(img.scanLine(y), p.rgb.data() + std::size_t(y) * std::size_t(p.width) * 3,
                    std::size_t(p.width) * 3);
    return img;
}

gfx::Picture to_picture(const QImage& image) {
    // Any source format is converted first, so every row holds 3 bytes per pixel before its
    // padding is dropped.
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

void print(Handle fig, const std::string& file, const std::string& device,
           const std::vector<std::string>& options) {
    render::ControlPainter controls;
    // Without a QApplication there are no windows, so the painter stays empty and the controls are
    // left off the output.
    if (has_app()) {
        // The windows are flushed first so that the controls painted match the tree.
        realizer().flush();
        if (FigureWindow* w = realizer().figure_window(fig)) controls = w->control_painter();
    }
    print_figure(fig, file, device, options, std::move(controls));
}

gfx::Picture getframe(Handle fig) {
    QWidget* client_area = realizer().client_area(fig);
    QWidget* window = realizer().window(fig);
    if (!client_area || !window) throw Error("Invalid figure handle.");
    // Queued layout requests are handled first, so the controls' places and the client area's size
    // are current when grabbed.
    QCoreApplication::sendPostedEvents(window, QEvent::LayoutRequest);
    return to_picture(client_area->grab().toImage());
}

void imwrite(const gfx::Picture& picture, const std::string& file, const std::string& type) {
    std::string t = rt::to_lower(type);
    // "JPG" and "jpeg" both give JPEG; any other type leaves format null and throws.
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
    // The format comes from the file's bytes, not its suffix, so a PNG named ".jpg" is still read;
    // other formats are refused before decoding.
    reader.setDecideFormatFromContent(true);
    QByteArray format = reader.format().toLower();
    if (format != "bmp" && format != "png" && format != "jpeg" && format != "jpg")
        throw Error("Unable to read image file '" + file + "'.");
    QImage img = reader.read();
    // A decoding failure yields a null image, which throws with the file's name.
    if (img.isNull()) throw Error("Unable to read image file '" + file + "'.");
    return to_picture(img);
}

}  // namespace rt::ui
