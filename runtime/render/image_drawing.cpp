// Images: a matrix mapped through the figure's colour map, or a true-colour picture, drawn
// as nearest-neighbour cells whose centres the XData and YData place.
//
// Two caches keep large images (a spectrogram of 1501 x 500 cells) cheap to redraw: the
// colour-mapped bitmap of each image, rebuilt only when its CData, CDataMapping or the colour
// map change (the tree tells us through an observer), and on raster targets the bitmap
// already scaled to the pixels it covers, rebuilt only when the image moves on the screen.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

#include "runtime/graphics/schema.hpp"
#include "runtime/render/internal.hpp"
#include "runtime/render/render.hpp"

namespace rt::render::detail {

namespace {

// Bitmaps wider or higher than this are thinned to it: no output shows more cells.
constexpr std::size_t kMaxSide = 8192;

// One observer of the tree counts, per image handle, the changes to CData and CDataMapping, plus a
// single generation for colour maps. draw_image compares these counters with those stored in each
// Entry to decide when to rebuild. The constructor registers the observer and the destructor
// removes it.
class ImageVersions : public gfx::TreeObserver {
  public:
    ImageVersions() { gfx::tree().add_observer(this); }
    ~ImageVersions() override { gfx::tree().remove_observer(this); }

    // A Colormap change on any object bumps the one shared generation, so every cached image is
    // rebuilt on its next draw.
    void changed(gfx::Handle h, const std::string& property) override {
        if (property == "CData" || property == "CDataMapping")
            ++versions_[h];
        else if (property == "Colormap")
            ++colormap_generation_;
    }
    // Deleting an image drops both its counter and its cached bitmaps; deleting other types
    // changes nothing.
    void deleted(gfx::Handle h, gfx::Type t) override {
        if (t == gfx::Type::Image) {
            versions_.erase(h);
            forget(h);
        }
    }

    // An image that has never changed reports version 0.
    std::uint64_t version(gfx::Handle h) const {
        auto it = versions_.find(h);
        return it == versions_.end() ? 0 : it->second;
    }
    std::uint64_t colormap_generation() const { return colormap_generation_; }

    struct Entry {
        // The stamps start at ~0, which no counter matches, so the first draw builds the bitmap.
        std::uint64_t version = ~0ull, colormap = ~0ull;
        SurfacePtr bitmap;
        // the bitmap scaled to device pixels, with what it was made for
        SurfacePtr scaled;
        // scaled_for holds the device corners the scaled copy was made for; region holds the
        // whole-pixel rectangle it covers.
        std::array<double, 4> scaled_for{};
        std::array<int, 4> region{};
    };
    // Looking up an unknown handle creates an empty Entry.
    Entry& entry(gfx::Handle h) { return entries_[h]; }
    void forget(gfx::Handle h) { entries_.erase(h); }

  private:
    std::map<gfx::Handle, std::uint64_t> versions_;
    std::uint64_t colormap_generation_ = 0;
    std::map<gfx::Handle, Entry> entries_;
};

ImageVersions& versions() {
    // A function-local static, so the observer is made on first use.
    static ImageVersions v;
    return v;
}

std::uint32_t argb(double r, double g, double b) {
    // Channels are clamped to 0..1 and rounded to 0..255: 0.5 gives 128. Alpha is always opaque.
    auto c = [](double v) { return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

std::vector<std::uint32_t> colormap_of(gfx::Handle fig) {
    const gfx::Matrix& m = prop(gfx::tree().object(fig), "Colormap").matrix();
    std::vector<std::uint32_t> table;
    // Uses the figure's Colormap when it has at least three columns; otherwise jet.
    if (m.cols >= 3)
        for (std::size_t i = 0; i < m.rows; ++i) table.push_back(argb(m(i, 0), m(i, 1), m(i, 2)));
    if (table.empty()) {
        gfx::Matrix j = gfx::jet();
        for (std::size_t i = 0; i < j.rows; ++i) table.push_back(argb(j(i, 0), j(i, 1), j(i, 2)));
    }
    return table;
}

SurfacePtr make_bitmap(const gfx::Object& image, gfx::Handle fig) {
    const gfx::Value& cd = prop(image, "CData");
    std::size_t cols = 0, rows = 0;
    if (cd.is_picture()) {
        cols = std::size_t(std::max(cd.picture()->width, 0));
        rows = std::size_t(std::max(cd.picture()->height, 0));
        // Picture data needs three bytes per pixel. Short data, an empty CData, or a failed
        // surface give null.
        if (cd.picture()->rgb.size() < cols * rows * 3) return nullptr;
    } else if (cd.is_numbers()) {
        cols = cd.matrix().cols;
        rows = cd.matrix().rows;
    }
    if (cols == 0 || rows == 0) return nullptr;
    int w = int(std::min(cols, kMaxSide)), h = int(std::min(rows, kMaxSide));
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    std::vector<std::size_t> col_of(static_cast<std::size_t>(w)),
        row_of(static_cast<std::size_t>(h));
    // Each bitmap pixel samples the cell at its centre. 10000 columns thinned to 8192 map pixel 0
    // to column 0 and pixel 8191 to column 9999.
    for (int j = 0; j < w; ++j) col_of[std::size_t(j)] = std::size_t((j + 0.5) * double(cols) / w);
    for (int i = 0; i < h; ++i) row_of[std::size_t(i)] = std::size_t((i + 0.5) * double(rows) / h);

    if (cd.is_picture()) {
        const auto& rgb = cd.picture()->rgb;
        for (int i = 0; i < h; ++i) {
            auto* line = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(i) * stride);
            std::size_t r = row_of[std::size_t(i)];
            for (int j = 0; j < w; ++j) {
                std::size_t k = (r * cols + col_of[std::size_t(j)]) * 3;
                line[j] = 0xFF000000u | std::uint32_t(rgb[k]) << 16 |
                          std::uint32_t(rgb[k + 1]) << 8 | rgb[k + 2];
            }
        }
    } else {
        const gfx::Matrix& m = cd.matrix();
        auto table = colormap_of(fig);
        double n = double(table.size());
        bool scaled = text_prop(image, "CDataMapping") == "scaled";
        double lo = 0, hi = 0;
        // Scaled mapping spans the finite minimum and maximum; non-finite values are left out.
        if (scaled) {
            lo = std::numeric_limits<double>::infinity();
            hi = -lo;
            for (double v : m.data)
                if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
        }
        for (int i = 0; i < h; ++i) {
            auto* line = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(i) * stride);
            std::size_t r = row_of[std::size_t(i)];
            for (int j = 0; j < w; ++j) {
                double v = m(r, col_of[std::size_t(j)]);
                double idx;
                // Non-finite values take the first colour. Direct mapping maps value 1 to entry 0.
                // Scaled mapping spreads lo..hi over all entries: with 64 entries and 0..10, the
                // value 5 picks entry 32. The maximum gives 64, clamped to 63. A constant image
                // takes the middle entry.
                if (!std::isfinite(v))
                    idx = 0;
                else if (!scaled)
                    idx = std::floor(v) - 1;
                else if (hi > lo)
                    idx = std::floor((v - lo) / (hi - lo) * n);
                else
                    idx = std::floor(n / 2);
                idx = std::clamp(idx, 0.0, n - 1);
                line[j] = table[std::size_t(idx)];
            }
        }
    }
    // Pixels were written directly into the surface's memory, so it is marked dirty before use.
    cairo_surface_mark_dirty(s.get());
    return s;
}

// First and last cell centres along one axis from XData/YData.
std::array<double, 2> centres(const gfx::Value& v, std::size_t n) {
    // An empty XData or YData starts at 1. A single value ends at first + n - 1, so 5 cells with
    // no data span 1..5. Two or more values give the first and last, and any values between them
    // are ignored.
    const auto& d = v.numbers();
    double first = d.empty() ? 1 : d.front();
    double last = d.size() >= 2 ? d.back() : first + double(n) - 1;
    return {first, last};
}

}  // namespace

void draw_image(cairo_t* cr, const AxesFrame& f, const gfx::Object& image, const Units& /*u*/) {
    const gfx::Tree& t = gfx::tree();
    // The image's parent is the axes, whose parent is the figure whose colour map applies.
    gfx::Handle fig = t.object(image.parent).parent;
    ImageVersions& iv = versions();
    auto& e = iv.entry(image.handle);
    std::uint64_t ver = iv.version(image.handle), gen = iv.colormap_generation();
    // The bitmap is rebuilt when missing or when its stamps are stale; the scaled copy is dropped
    // with it.
    if (!e.bitmap || e.version != ver || e.colormap != gen) {
        e.bitmap = make_bitmap(image, fig);
        e.version = ver;
        e.colormap = gen;
        e.scaled.reset();
    }
    if (!e.bitmap) return;

    const gfx::Value& cd = prop(image, "CData");
    std::size_t cols = cd.is_picture() ? std::size_t(cd.picture()->width) : cd.matrix().cols;
    std::size_t rows = cd.is_picture() ? std::size_t(cd.picture()->height) : cd.matrix().rows;
    auto xc = centres(prop(image, "XData"), cols), yc = centres(prop(image, "YData"), rows);
    // The half cell size: centres 1..5 over 5 columns give 0.5, and a single column also uses 0.5.
    double hx = cols > 1 ? (xc[1] - xc[0]) / double(cols - 1) / 2 : 0.5;
    double hy = rows > 1 ? (yc[1] - yc[0]) / double(rows - 1) / 2 : 0.5;
    // user-space corners of the first cell's outer corner and the last cell's
    double ux0 = f.px(xc[0] - hx), ux1 = f.px(xc[1] + hx);
    double uy0 = f.py(yc[0] - hy), uy1 = f.py(yc[1] + hy);
    // Non-finite corners or a flat rectangle draw nothing.
    if (!std::isfinite(ux0 + ux1 + uy0 + uy1) || ux0 == ux1 || uy0 == uy1) return;
    int bw = cairo_image_surface_get_width(e.bitmap.get());
    int bh = cairo_image_surface_get_height(e.bitmap.get());

    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    cairo_surface_t* target = cairo_get_target(cr);
    // Pixel caching applies only to image targets whose transform has no rotation or shear.
    bool raster_target =
        cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE && ctm.xy == 0 && ctm.yx == 0;
    if (!raster_target) {
        // vector output keeps the image at its own resolution, cells as sharp squares
        cairo_save(cr);
        cairo_translate(cr, ux0, uy0);
        // The scale maps the bitmap's pixels onto the rectangle; it turns negative when the axis
        // runs backwards, flipping the image.
        cairo_scale(cr, (ux1 - ux0) / bw, (uy1 - uy0) / bh);
        cairo_set_source_surface(cr, e.bitmap.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
        cairo_paint(cr);
        cairo_restore(cr);
        return;
    }

    // Device rectangle of the image, and the part of it inside the plot box and the target.
    double dx0 = ux0, dy0 = uy0, dx1 = ux1, dy1 = uy1;
    cairo_user_to_device(cr, &dx0, &dy0);
    cairo_user_to_device(cr, &dx1, &dy1);
    double bx0 = f.x0, by0 = f.y0, bx1 = f.x0 + f.w, by1 = f.y0 + f.h;
    cairo_user_to_device(cr, &bx0, &by0);
    cairo_user_to_device(cr, &bx1, &by1);
    double tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
    // The image rectangle is cut to the plot box and the target's bounds, all in device pixels.
    double rx0 = std::max({std::min(dx0, dx1), std::min(bx0, bx1), 0.0});
    double ry0 = std::max({std::min(dy0, dy1), std::min(by0, by1), 0.0});
    double rx1 = std::min({std::max(dx0, dx1), std::max(bx0, bx1), tw});
    double ry1 = std::min({std::max(dy0, dy1), std::max(by0, by1), th});
    if (!(rx1 > rx0) || !(ry1 > ry0)) return;
    // The region is rounded outward to whole pixels.
    std::array<int, 4> region{int(std::floor(rx0)), int(std::floor(ry0)), int(std::ceil(rx1)),
                              int(std::ceil(ry1))};
    std::array<double, 4> placed{dx0, dy0, dx1, dy1};
    // The scaled copy is rebuilt only when the image moves or its region changes. The SOURCE
    // operator replaces the copy's pixels rather than blending with them.
    if (!e.scaled || e.region != region || e.scaled_for != placed) {
        int w = region[2] - region[0], h = region[3] - region[1];
        e.scaled.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        const ContextPtr owned(cairo_create(e.scaled.get()));
        cairo_t* c = owned.get();
        cairo_translate(c, dx0 - region[0], dy0 - region[1]);
        cairo_scale(c, (dx1 - dx0) / bw, (dy1 - dy0) / bh);
        cairo_set_source_surface(c, e.bitmap.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_NEAREST);
        cairo_pattern_set_extend(cairo_get_source(c), CAIRO_EXTEND_NONE);
        cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
        cairo_paint(c);
        e.region = region;
        e.scaled_for = placed;
    }
    cairo_save(cr);
    // The identity matrix puts region in device pixels, so the copy lands pixel for pixel without
    // being resampled again.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, e.scaled.get(), region[0], region[1]);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace rt::render::detail
