#include "calc/head/dxf.hpp"

#include <cmath>

#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"
#include "runtime/numeric/text_number.hpp"

namespace head {

namespace {

// "%.4f" by the programs' number text: a value that rounds to zero (a negative zero from
// Z = X times 0 among them) is written as 0.0000, never as -0.0000.
void coordinate(std::string& out, const char* code, double v) {
    out += code;
    out += "\n ";
    out += rt::num2str(v, "%.4f");
    out += '\n';
}

}  // namespace

std::string dxf_text(const std::vector<double>& x, const std::vector<double>& y,
                     const std::vector<double>& z) {
    std::string out = "999\ncreated by head\n 0\nSECTION\n 2\nENTITIES\n 0\n";
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        if (std::isnan(x[i]) || std::isnan(x[i + 1])) continue;
        out += "LINE\n 8\n 0\n";
        coordinate(out, "10", x[i]);
        coordinate(out, " 20", y[i]);
        coordinate(out, " 30", z[i]);
        coordinate(out, "11", x[i + 1]);
        coordinate(out, " 21", y[i + 1]);
        coordinate(out, " 31", z[i + 1]);
        out += " 0\n";
    }
    out += "ENDSEC\n 0\nEOF\n";
    return out;
}

void writedxf(const std::string& fname, const std::vector<double>& x, const std::vector<double>& y,
              const std::vector<double>& z) {
    if (y.size() != x.size() || z.size() != x.size())
        throw rt::Error("writedxf: X, Y and Z must have the same number of elements.");
    rt::files::write_file_atomic(fname, dxf_text(x, y, z));
}

}  // namespace head
