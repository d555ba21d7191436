// Figures into pictures and pages: raster images for the Qt layer to encode, and PDF and
// PostScript pages written here.
#include <cairo-pdf.h>
#include <cairo-ps.h>

#include <algorithm>
#include <cmath>

#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"
#include "runtime/graphics/paper.hpp"
#include "runtime/graphics/placement.hpp"
#include "runtime/render/render.hpp"

namespace rt::render {

namespace {

// Cairo's stream callback: it appends each chunk to the std::string passed as closure and always
// reports success, so the whole document builds up in memory before any file is written.
cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Sizes below 1 are raised to 1 pixel. A surface that cannot be created, e.g. one too large,
// throws. The flush at the end leaves the pixel data ready to read.
SurfacePtr render_to_image(gfx::Handle fig, int width_px, int height_px, double scale,
                           const DrawOptions& options) {
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width_px, 1),
                                            std::max(height_px, 1)));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw Error("The picture is too large to be made.");
    // The temporary context lives until the end of this statement, so it is released right after
    // drawing.
    draw_figure(ContextPtr(cairo_create(s.get())).get(), fig, width_px, height_px, scale, options);
    cairo_surface_flush(s.get());
    return s;
}

SurfacePtr render_print_image(gfx::Handle fig, double dpi, const DrawOptions& options) {
    // A non-positive or NaN dpi becomes 150.
    if (!(dpi > 0)) dpi = 150;
    auto pos = gfx::paper_position_inches(gfx::tree(), fig);
    // The picture covers the paper position at dpi, at least 0.01 inch per side: 6 by 4.5 inches
    // at 150 dpi gives 900 by 675 pixels. The scale dpi / screen ppi gives 1.5625 when the screen
    // ppi is 96.
    int w = int(std::lround(std::max(pos[2], 0.01) * dpi));
    int h = int(std::lround(std::max(pos[3], 0.01) * dpi));
    DrawOptions o = options;
    o.white_background = true;
    return render_to_image(fig, w, h, dpi / gfx::screen_ppi(gfx::tree()), o);
}

gfx::Picture to_picture(cairo_surface_t* image) {
    gfx::Picture p;
    // A null surface or one that isn't an image yields an empty picture.
    if (!image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) return p;
    cairo_surface_flush(image);
    p.width = cairo_image_surface_get_width(image);
    p.height = cairo_image_surface_get_height(image);
    int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    // Only ARGB32 carries alpha; other formats are read as opaque 32-bit words.
    bool alpha = cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32;
    p.rgb.resize(std::size_t(p.width) * std::size_t(p.height) * 3);
    for (int y = 0; y < p.height; ++y) {
        auto* line = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t v = line[x];
            unsigned a = alpha ? v >> 24 : 255;
            // premultiplied colour over white
            unsigned r = ((v >> 16) & 255) + (255 - a), g = ((v >> 8) & 255) + (255 - a),
                     b = (v & 255) + (255 - a);
            std::size_t k = (std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 3;
            p.rgb[k] = std::uint8_t(std::min(r, 255u));
            p.rgb[k + 1] = std::uint8_t(std::min(g, 255u));
            p.rgb[k + 2] = std::uint8_t(std::min(b, 255u));
        }
    }
    return p;
}

// Turns paper size and position from inches into points at 72 per inch. Any orientation other than
// "portrait" counts as landscape.
PageLayout page_layout(gfx::Handle fig) {
    const gfx::Tree& t = gfx::tree();
    auto size = gfx::paper_size_inches(t, fig);
    auto pos = gfx::paper_position_inches(t, fig);
    PageLayout p;
    p.paper_width = size[0] * 72;
    p.paper_height = size[1] * 72;
    for (std::size_t i = 0; i < 4; ++i) p.position[i] = pos[i] * 72;
    p.landscape = t.get(fig, "PaperOrientation").text() != "portrait";
    return p;
}

void write_vector(gfx::Handle fig, const std::string& file, const std::string& format,
                  const DrawOptions& options) {
    write_vector(fig, file, format, page_layout(fig), options);
}

void write_vector(gfx::Handle fig, const std::string& file, const std::string& format,
                  const PageLayout& page, const DrawOptions& options) {
    // Only "pdf" and "ps" are accepted; anything else throws before a surface exists.
    if (format != "pdf" && format != "ps") throw Error("Unknown output format '" + format + "'.");
    std::string bytes;
    SurfacePtr surface;
    if (format == "pdf") {
        surface.reset(cairo_pdf_surface_create_for_stream(append_to_string, &bytes,
                                                          page.paper_width, page.paper_height));
    } else {
        surface.reset(cairo_ps_surface_create_for_stream(append_to_string, &bytes, page.paper_width,
                                                         page.paper_height));
        // PostScript is held to level 2, and landscape pages get the DSC orientation comment in
        // their page setup.
        cairo_ps_surface_restrict_to_level(surface.get(), CAIRO_PS_LEVEL_2);
        if (page.landscape) {
            cairo_ps_surface_dsc_begin_page_setup(surface.get());
            cairo_ps_surface_dsc_comment(surface.get(), "%%PageOrientation: Landscape");
        }
    }
    cairo_status_t status;
    {
        // The inner scope destroys the context before the surface is finished; its status is read
        // while it still exists.
        const ContextPtr cr(cairo_create(surface.get()));
        const auto& pos = page.position;
        // PaperPosition counts from the sheet's lower left corner; Cairo's page from the top
        // left.
        cairo_translate(cr.get(), pos[0], page.paper_height - pos[1] - pos[3]);
        DrawOptions o = options;
        o.white_background = true;
        // The figure is drawn at the position's size in points, with scale 72 / screen ppi and a
        // forced white background.
        draw_figure(cr.get(), fig, pos[2], pos[3], 72.0 / gfx::screen_ppi(gfx::tree()), o);
        cairo_show_page(cr.get());
        status = cairo_status(cr.get());
    }
    // Finishing flushes the remaining output into bytes. The file is written only when both
    // context and surface report success, through write_file_atomic.
    cairo_surface_finish(surface.get());
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
    surface.reset();
    if (status != CAIRO_STATUS_SUCCESS)
        throw Error(std::string("Cannot make the page: ") + cairo_status_to_string(status) + ".");
    rt::files::write_file_atomic(file, bytes);
}

}  // namespace rt::render
