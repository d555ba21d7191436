// Texts with Pango: fonts, the TeX subset of labels (sub- and superscripts, Greek letters),
// alignment about an anchor point and rotation.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <numbers>

#include "runtime/graphics/placement.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/render/internal.hpp"
#include "runtime/render/render.hpp"

namespace rt::render {

namespace {

const std::map<std::string, std::string>& tex_symbols() {
    static const std::map<std::string, std::string> m = {
        {"alpha", "α"},     {"beta", "β"},       {"gamma", "γ"},    {"delta", "δ"},
        {"epsilon", "ε"},   {"zeta", "ζ"},       {"eta", "η"},      {"theta", "θ"},
        {"vartheta", "ϑ"},  {"iota", "ι"},       {"kappa", "κ"},    {"lambda", "λ"},
        {"mu", "μ"},        {"nu", "ν"},         {"xi", "ξ"},       {"pi", "π"},
        {"rho", "ρ"},       {"sigma", "σ"},      {"varsigma", "ς"}, {"tau", "τ"},
        {"upsilon", "υ"},   {"phi", "φ"},        {"chi", "χ"},      {"psi", "ψ"},
        {"omega", "ω"},     {"Gamma", "Γ"},      {"Delta", "Δ"},    {"Theta", "Θ"},
        {"Lambda", "Λ"},    {"Xi", "Ξ"},         {"Pi", "Π"},       {"Sigma", "Σ"},
        {"Upsilon", "Υ"},   {"Phi", "Φ"},        {"Psi", "Ψ"},      {"Omega", "Ω"},
        {"circ", "∘"},      {"pm", "±"},         {"times", "×"},    {"infty", "∞"},
        {"leq", "≤"},       {"geq", "≥"},        {"neq", "≠"},      {"approx", "≈"},
        {"cdot", "·"},      {"div", "÷"},        {"partial", "∂"},  {"bullet", "•"},
        {"leftarrow", "←"}, {"rightarrow", "→"}, {"uparrow", "↑"},  {"downarrow", "↓"},
        {"sim", "∼"},       {"propto", "∝"},     {"surd", "√"},     {"ldots", "…"},
        {"copyright", "©"}, {"degree", "°"}};
    return m;
}

void escape_into(std::string& out, std::string_view s) {
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
}

// Length in bytes of the UTF-8 sequence that starts with c (invalid bytes count as one).
std::size_t utf8_len(unsigned char c) {
    if (c >= 0xF0 && c < 0xF8) return 4;
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

class TexParser {
  public:
    explicit TexParser(std::string_view s) : s_(s) {}

    std::string run() {
        std::string out;
        while (i_ < s_.size()) {
            if (s_[i_] == '}') {  // a brace without its opening one shows as typed
                out += '}';
                ++i_;
                continue;
            }
            out += item();
        }
        return out;
    }

  private:
    // One unit: a group, a command, a script or a character.
    std::string item() {
        char c = s_[i_];
        if (c == '{') {
            ++i_;
            std::string g;
            while (i_ < s_.size() && s_[i_] != '}') g += item();
            if (i_ < s_.size()) ++i_;
            return g;
        }
        if (c == '\\') return command();
        if ((c == '_' || c == '^') && i_ + 1 < s_.size()) {
            ++i_;
            std::string arg = s_[i_] == '}' ? std::string() : item();
            return c == '_' ? "<sub>" + arg + "</sub>" : "<sup>" + arg + "</sup>";
        }
        std::size_t n = std::min(utf8_len(static_cast<unsigned char>(c)), s_.size() - i_);
        std::string out;
        escape_into(out, s_.substr(i_, n));
        i_ += n;
        return out;
    }

    std::string command() {
        ++i_;  // the backslash
        if (i_ >= s_.size()) return "\\";
        char c = s_[i_];
        if (c == '_' || c == '^' || c == '{' || c == '}' || c == '\\') {
            ++i_;
            return std::string(1, c);
        }
        std::size_t start = i_;
        while (i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_]))) ++i_;
        std::string name(s_.substr(start, i_ - start));
        auto it = tex_symbols().find(name);
        if (it != tex_symbols().end()) return it->second;
        std::string out = "\\";
        escape_into(out, name);
        return out;
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

// Owners of the Pango and GLib objects of one text, freed on every way out.
struct LayoutDeleter {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
struct FontOptionsDeleter {
    void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
};
struct FontDescriptionDeleter {
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
struct AttrListDeleter {
    void operator()(PangoAttrList* a) const { pango_attr_list_unref(a); }
};
struct GFreeDeleter {
    void operator()(char* s) const { g_free(s); }
};

PangoAlignment pango_alignment(const std::string& halign) {
    if (halign == "center") return PANGO_ALIGN_CENTER;
    if (halign == "right") return PANGO_ALIGN_RIGHT;
    return PANGO_ALIGN_LEFT;
}

}  // namespace

std::string text_markup(const std::string& text, const std::string& interpreter) {
    if (interpreter != "tex") {
        std::string out;
        escape_into(out, text);
        return out;
    }
    return TexParser(text).run();
}

std::string font_family(const std::string& font_name) {
    std::string n = rt::to_lower(font_name);
    if (n == "fixedwidth" || n == "courier" || n == "courier new" || n == "monospace" ||
        n == "monospaced" || n == "dejavu sans mono")
        return "DejaVu Sans Mono";
    if (n == "times" || n == "times new roman" || n == "serif" || n == "dejavu serif")
        return "DejaVu Serif";
    return detail::kSansFamily;
}

namespace detail {

TextBox draw_markup(cairo_t* cr, const std::string& markup, const TextStyle& style, double x,
                    double y, const std::string& halign, const std::string& valign, double rotation,
                    bool draw) {
    TextBox box;
    if (markup.empty() || !(style.size > 0)) return box;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (rotation != 0) cairo_rotate(cr, -rotation * std::numbers::pi / 180.0);
    const std::unique_ptr<PangoLayout, LayoutDeleter> owned_layout(pango_cairo_create_layout(cr));
    PangoLayout* layout = owned_layout.get();
    // Layout independent of the output's resolution, so screen and paper break lines alike.
    const std::unique_ptr<cairo_font_options_t, FontOptionsDeleter> fo(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(fo.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(fo.get(), CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), fo.get());
    pango_layout_context_changed(layout);

    const std::unique_ptr<PangoFontDescription, FontDescriptionDeleter> fd(
        pango_font_description_new());
    pango_font_description_set_family(fd.get(), style.family.c_str());
    pango_font_description_set_absolute_size(fd.get(), style.size * PANGO_SCALE);
    pango_font_description_set_weight(fd.get(),
                                      style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(fd.get(),
                                     style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, fd.get());
    pango_layout_set_alignment(layout, pango_alignment(halign));

    PangoAttrList* attrs = nullptr;
    char* plain = nullptr;
    if (pango_parse_markup(markup.c_str(), -1, 0, &attrs, &plain, nullptr, nullptr)) {
        const std::unique_ptr<PangoAttrList, AttrListDeleter> owned_attrs(attrs);
        const std::unique_ptr<char, GFreeDeleter> owned_plain(plain);
        pango_layout_set_text(layout, plain, -1);
        pango_layout_set_attributes(layout, attrs);
    } else {
        pango_layout_set_text(layout, markup.c_str(), -1);
    }

    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    // Across, the box is the font's advance, so that a text placed "left" begins at its anchor
    // (the result windows' right-hand scale joins its dashes to the box that way); up and down
    // it reaches past any ink and keeps the margin.
    const double left = double(logical.x) / PANGO_SCALE;
    const double right = left + double(logical.width) / PANGO_SCALE;
    double top = double(logical.y) / PANGO_SCALE;
    double bottom = top + double(logical.height) / PANGO_SCALE;
    if (ink.width > 0 && ink.height > 0) {
        top = std::min(top, double(ink.y) / PANGO_SCALE);
        bottom = std::max(bottom, double(ink.y + ink.height) / PANGO_SCALE);
    }
    top -= style.margin;
    bottom += style.margin;
    const double baseline = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;

    double dx = -left;
    if (halign == "center")
        dx = -(left + right) / 2;
    else if (halign == "right")
        dx = -right;
    double dy = -(top + bottom) / 2;
    if (valign == "top")
        dy = -top;
    else if (valign == "bottom")
        dy = -bottom;
    else if (valign == "baseline")
        dy = -baseline;
    else if (valign == "cap")
        dy = -(baseline - 0.73 * style.size);
    box.left = dx + left;
    box.top = dy + top;
    box.width = right - left;
    box.height = bottom - top;

    if (draw) {
        cairo_set_source_rgb(cr, style.color[0], style.color[1], style.color[2]);
        cairo_move_to(cr, dx, dy);
        pango_cairo_show_layout(cr, layout);
    }
    cairo_restore(cr);
    return box;
}

TextStyle text_style(const gfx::Object& o, const Units& u) {
    TextStyle s;
    s.family = font_family(text_prop(o, "FontName"));
    s.size = number_prop(o, "FontSize", 10) * u.per_point;
    std::string weight = text_prop(o, "FontWeight");
    s.bold = weight == "bold" || weight == "demi";
    s.italic = text_prop(o, "FontAngle") == "italic" || text_prop(o, "FontAngle") == "oblique";
    if (auto c = color_prop(o, "Color")) s.color = *c;
    s.margin = 2 * u.scale;  // two screen pixels, as around a text's background
    return s;
}

namespace {

// Where a text object's anchor lies in device units; nullopt for a text far outside any page
// (nothing to show, and Cairo dislikes huge coordinates) or at no number.
std::optional<std::array<double, 2>> anchor_of(const AxesFrame& f, const gfx::Object& text,
                                               const Units& u) {
    const auto& pos = prop(text, "Position").numbers();
    double x = pos.size() > 0 ? pos[0] : 0, y = pos.size() > 1 ? pos[1] : 0;
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    std::string units = text_prop(text, "Units");
    double px, py;
    if (units == "normalized") {
        px = f.x0 + x * f.w;
        py = f.y0 + f.h - y * f.h;
    } else if (units == "data" || units.empty()) {
        px = f.px(x);
        py = f.py(y);
    } else {
        // pixels, points, inches, centimetres: from the plot box's lower left corner
        double ppi = gfx::screen_ppi(gfx::tree());
        double k = units == "pixels"   ? 1.0
                   : units == "points" ? ppi / 72.0
                   : units == "inches" ? ppi
                                       : ppi / 2.54;
        px = f.x0 + x * k * u.scale;
        py = f.y0 + f.h - y * k * u.scale;
    }
    if (std::fabs(px) > 1e6 || std::fabs(py) > 1e6) return std::nullopt;
    return std::array<double, 2>{px, py};
}

// The rectangle that a text object covers with its anchor at `anchor` (device units): left,
// top, width, height around its box, turned as the text is drawn (anticlockwise on the
// screen, whose y points down). All 0 for a text that shows nothing.
std::array<double, 4> covered(cairo_t* cr, const gfx::Object& text, const Units& u,
                              const std::array<double, 2>& anchor) {
    const std::string str = prop(text, "String").text();
    if (str.empty()) return {0, 0, 0, 0};
    const double rot = number_prop(text, "Rotation", 0);
    const TextBox b = draw_markup(cr, text_markup(str, text_prop(text, "Interpreter")),
                                  text_style(text, u), 0, 0, text_prop(text, "HorizontalAlignment"),
                                  text_prop(text, "VerticalAlignment"), rot, false);
    const double a = -rot * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (double dx : {b.left, b.left + b.width})
        for (double dy : {b.top, b.top + b.height}) {
            const double x = anchor[0] + c * dx - s * dy, y = anchor[1] + s * dx + c * dy;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Where a text object is drawn: at its anchor, except a label turned upright beside the right
// edge of the plot box, such as the name of a right-hand scale placed a data distance beyond
// the box. The texts standing on that edge beside it (the scale's numbers) have their size in
// points, so on a narrow window or page they reach past that place; the label then moves right
// until two screen pixels separate it from them. Only the drawing knows both sizes.
std::optional<std::array<double, 2>> placed_anchor(cairo_t* cr, const AxesFrame& f,
                                                   const gfx::Object& text, const Units& u) {
    auto anchor = anchor_of(f, text, u);
    const double edge = f.x0 + f.w;
    if (!anchor || !((*anchor)[0] > edge) ||
        std::fabs(std::cos(number_prop(text, "Rotation", 0) * std::numbers::pi / 180.0)) > 1e-9)
        return anchor;
    const auto box = covered(cr, text, u, *anchor);
    if (!(box[2] > 0)) return anchor;
    const gfx::Tree& t = gfx::tree();
    double reach = -std::numeric_limits<double>::infinity();  // the texts beside it end here
    for (gfx::Handle h : t.object(text.parent).children) {
        const gfx::Object& o = t.object(h);
        if (&o == &text || o.type != gfx::Type::Text || o.label || text_prop(o, "Visible") == "off")
            continue;
        const auto at = anchor_of(f, o, u);
        if (!at || (*at)[0] < edge - 0.5 * u.scale || (*at)[0] >= (*anchor)[0]) continue;
        const auto e = covered(cr, o, u, *at);
        if (e[2] > 0 && e[1] < box[1] + box[3] && box[1] < e[1] + e[3])
            reach = std::max(reach, e[0] + e[2]);
    }
    const double shift = reach + 2 * u.scale - box[0];
    if (shift > 0) (*anchor)[0] += shift;
    return anchor;
}

}  // namespace

void draw_text_object(cairo_t* cr, const AxesFrame& f, const gfx::Object& text, const Units& u) {
    std::string str = prop(text, "String").text();
    if (str.empty()) return;
    const auto anchor = placed_anchor(cr, f, text, u);
    if (!anchor) return;
    const auto [px, py] = *anchor;
    TextStyle style = text_style(text, u);
    std::string markup = text_markup(str, text_prop(text, "Interpreter"));
    std::string ha = text_prop(text, "HorizontalAlignment");
    std::string va = text_prop(text, "VerticalAlignment");
    double rot = number_prop(text, "Rotation", 0);
    auto bg = color_prop(text, "BackgroundColor");
    auto edge = color_prop(text, "EdgeColor");
    if (bg || edge) {
        TextBox b = draw_markup(cr, markup, style, px, py, ha, va, rot, false);
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_rotate(cr, -rot * std::numbers::pi / 180.0);
        cairo_rectangle(cr, b.left - style.margin, b.top, b.width + 2 * style.margin, b.height);
        if (bg) {
            cairo_set_source_rgb(cr, (*bg)[0], (*bg)[1], (*bg)[2]);
            if (edge)
                cairo_fill_preserve(cr);
            else
                cairo_fill(cr);
        }
        if (edge) {
            cairo_set_source_rgb(cr, (*edge)[0], (*edge)[1], (*edge)[2]);
            cairo_set_line_width(cr, line_width(u, 0.5));
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    draw_markup(cr, markup, style, px, py, ha, va, rot);
}

}  // namespace detail

std::array<double, 4> text_extent(gfx::Handle text, double fig_w, double fig_h) {
    using namespace detail;
    const gfx::Tree& t = gfx::tree();
    if (!t.exists(text) || t.type_of(text) != gfx::Type::Text) return {0, 0, 0, 0};
    const gfx::Object& o = t.object(text);
    std::string str = prop(o, "String").text();
    if (str.empty() || !t.exists(o.parent) || t.type_of(o.parent) != gfx::Type::Axes)
        return {0, 0, 0, 0};
    SurfacePtr scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    const ContextPtr cr(cairo_create(scratch.get()));
    const Units u = units_for(cr.get(), 1);
    const auto anchor = placed_anchor(cr.get(), make_frame(o.parent, fig_w, fig_h), o, u);
    if (!anchor) return {0, 0, 0, 0};
    return covered(cr.get(), o, u, *anchor);
}

}  // namespace rt::render
