#pragma once
// The chamber outline as a minimal DXF drawing: one ENTITIES section of LINE entities on
// layer 0, one for each pair of neighbouring points, in millimetres, so that the section
// can be taken into a drawing program at its true size.
#include <string>
#include <vector>

namespace head {

// The file's text: lines ended by a single line feed, numbers in "%.4f" (a value that rounds
// to zero as 0.0000, without sign). A pair of neighbouring points is skipped when either x is NaN.
std::string dxf_text(const std::vector<double>& x, const std::vector<double>& y,
                     const std::vector<double>& z);

// Writes dxf_text to fname, replacing any file of that name (atomically: a failed write
// leaves the old file as it was). Throws rt::Error naming the file when it cannot be written,
// or when the rows differ in length.
void writedxf(const std::string& fname, const std::vector<double>& x, const std::vector<double>& y,
              const std::vector<double>& z);

}  // namespace head
