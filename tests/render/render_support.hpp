#pragma once
// Small helpers of the drawing tests: a fresh tree per test and pixel probes of a picture.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "runtime/graphics/object_tree.hpp"
#include "runtime/render/render.hpp"
#include "tests/support/test_support.hpp"

namespace rt::render::testing {

class FreshTree : public ::testing::Test {
  protected:
    void SetUp() override { gfx::tree().reset(); }
    void TearDown() override { gfx::tree().reset(); }
};

struct Rgb8 {
    int r = 0, g = 0, b = 0;
};

inline Rgb8 pixel(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    std::uint32_t v = *reinterpret_cast<const std::uint32_t*>(d + y * stride + x * 4);
    return {int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)};
}

inline bool near(Rgb8 c, std::array<double, 3> want, int tol = 40) {
    return std::abs(c.r - int(want[0] * 255)) <= tol && std::abs(c.g - int(want[1] * 255)) <= tol &&
           std::abs(c.b - int(want[2] * 255)) <= tol;
}

// Pixels in the rectangle [x0, x1) x [y0, y1) that satisfy the test.
template <class Pred>
int count_pixels(cairo_surface_t* s, int x0, int y0, int x1, int y1, Pred pred) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, w); ++x)
            if (pred(pixel(s, x, y))) ++n;
    return n;
}

// Pictures go to the test program's output folder, to be looked at after a run.
inline void save_png(cairo_surface_t* s, const std::string& name) {
    cairo_surface_write_to_png(s, test_support::output_path(name).c_str());
}

}  // namespace rt::render::testing
