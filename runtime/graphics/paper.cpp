// Paper: the sheet of a figure's PaperType and PaperOrientation, and where the figure goes on
// it, in inches.
#include <string>
#include <utility>

#include "runtime/graphics/paper.hpp"

namespace rt::gfx {

namespace {

struct Sheet {
    const char* type;
    double width, height;  // inches, portrait
};

const Sheet kSheets[] = {
    {"A4", 21.0 / 2.54, 29.7 / 2.54},
    {"A3", 29.7 / 2.54, 42.0 / 2.54},
    {"A5", 14.8 / 2.54, 21.0 / 2.54},
    {"a4letter", 21.0 / 2.54, 11.0},
    {"uslegal", 8.5, 14},
    {"legal", 8.5, 14},
    {"tabloid", 11, 17},
};

}  // namespace

std::array<double, 2> paper_size_inches(const ObjectStore& s, Handle fig) {
    const Object& o = s.object(fig);
    const std::string type = o.props.at("PaperType").text();
    std::array<double, 2> size{8.5, 11};  // usletter, letter
    for (const Sheet& sheet : kSheets)
        if (type == sheet.type) size = {sheet.width, sheet.height};
    if (o.props.at("PaperOrientation").text() != "portrait") std::swap(size[0], size[1]);
    return size;
}

std::array<double, 4> paper_position_inches(const ObjectStore& s, Handle fig) {
    const Object& o = s.object(fig);
    const Unit units = unit_from_name(o.props.at("PaperUnits").text()).value_or(Unit::Inches);
    return convert_paper_rect(s, fig, as_rect(o.props.at("PaperPosition")), units, Unit::Inches);
}

std::array<double, 4> convert_paper_rect(const ObjectStore& s, Handle fig,
                                         const std::array<double, 4>& rect, Unit from, Unit to) {
    // Paper has no pixels: at one "pixel" per inch the conversion works in inches, and
    // normalized lengths are fractions of the sheet.
    const auto size = paper_size_inches(s, fig);
    std::array<double, 4> out;
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = convert_length(rect[i], from, to, size[i % 2], 1.0);
    return out;
}

}  // namespace rt::gfx
