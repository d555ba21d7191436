#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "reference.hpp"
#include "runtime/error.hpp"
#include "runtime/signal/resample.hpp"
#include "runtime/signal/windows.hpp"

namespace {

using namespace rt::signal;
using reference::max_abs_diff;

TEST(Windows, MatchReference) {
    EXPECT_LE(max_abs_diff(hanning(8), reference::column("hanning_8.txt")), 1e-14);
    EXPECT_LE(max_abs_diff(hanning(9), reference::column("hanning_9.txt")), 1e-14);
    EXPECT_LE(max_abs_diff(hanning(3528), reference::column("hanning_3528.txt")), 1e-14);
    EXPECT_LE(max_abs_diff(kaiser(11, 5), reference::column("kaiser_11_beta5.txt")), 1e-14);
    EXPECT_LE(max_abs_diff(kaiser(101, 5), reference::column("kaiser_101_beta5.txt")), 1e-14);
    EXPECT_EQ(kaiser(1, 5), std::vector<double>{1});
    EXPECT_TRUE(hanning(0).empty());
}

TEST(Resample, FilterMatchesReference) {
    for (auto [p, q, name] :
         {std::tuple{1, 5, "resample_filter_1_5.txt"}, std::tuple{2, 5, "resample_filter_2_5.txt"},
          std::tuple{4, 5, "resample_filter_4_5.txt"}}) {
        SCOPED_TRACE(name);
        EXPECT_LE(max_abs_diff(resample_filter(p, q), reference::column(name)), 1e-14);
    }
    // The factor is reduced first: 8820/44100 uses the filter of 1/5.
    EXPECT_EQ(resample_filter(8820, 44100), resample_filter(1, 5));
}

TEST(Resample, OutputMatchesReference) {
    struct Case {
        long p, q;
        std::size_t n;
        const char* name;
    };
    for (const Case& c :
         {Case{1, 5, 100, "resample_1_5_n100.txt"}, Case{2, 5, 100, "resample_2_5_n100.txt"},
          Case{4, 5, 100, "resample_4_5_n100.txt"}, Case{3, 3, 20, "resample_3_3_n20.txt"},
          Case{441, 400, 400, "resample_441_400_n400.txt"},
          Case{147, 800, 2000, "resample_147_800_n2000.txt"}}) {
        SCOPED_TRACE(c.name);
        const std::vector<double> want = reference::column(c.name);
        const std::vector<double> got = resample(reference::mix(c.n), c.p, c.q);
        ASSERT_EQ(got.size(), want.size());
        EXPECT_LE(max_abs_diff(got, want), 1e-13);
    }
}

// The definition summed directly, in increasing input index:
// y[j] = sum_k x[k] h[half + j q - k p] over the k that hit the filter.
std::vector<double> direct_resample(const std::vector<double>& x, long p, long q) {
    const std::vector<double> h = resample_filter(p, q);
    const auto half = std::int64_t(h.size() / 2), nx = std::int64_t(x.size());
    const std::int64_t ny = (nx * p + q - 1) / q;
    std::vector<double> y(static_cast<std::size_t>(ny));
    for (std::int64_t j = 0; j < ny; ++j) {
        double sum = 0;
        for (std::int64_t k = 0; k < nx; ++k) {
            const std::int64_t n = half + j * q - k * p;
            if (n >= 0 && n < std::int64_t(h.size())) sum += x[k] * h[std::size_t(n)];
        }
        y[std::size_t(j)] = sum;
    }
    return y;
}

// The fast form adds the same products in the same order: bit for bit the direct sums, at the
// ends (where the filter hangs over the recording), for inputs shorter than the filter, and
// for every factor the recordings' rates give.
TEST(Resample, EqualsTheDirectSumsExactly) {
    struct Case {
        long p, q;
        std::size_t n;
    };
    for (const Case& c : {Case{1, 5, 3001}, Case{2, 5, 1000}, Case{4, 5, 999}, Case{147, 800, 5000},
                          Case{441, 400, 700}, Case{441, 800, 900}, Case{147, 1600, 9000},
                          Case{5, 1, 300}, Case{3, 2, 40}, Case{1, 5, 7}, Case{1, 3, 1}}) {
        SCOPED_TRACE(testing::Message() << c.p << "/" << c.q << " n " << c.n);
        const std::vector<double> x = reference::mix(c.n);
        const std::vector<double> got = resample(x, c.p, c.q);
        const std::vector<double> want = direct_resample(x, c.p, c.q);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t j = 0; j < got.size(); ++j) ASSERT_EQ(got[j], want[j]) << j;
    }
}

TEST(Resample, LengthsAndRefusals) {
    // ceil(len * p / q) in integers: 7 * 2 / 3 = 4.67 -> 5.
    EXPECT_EQ(resample(std::vector<double>(7, 1.0), 2, 3).size(), 5u);
    EXPECT_EQ(resample(std::vector<double>(44100, 0.0), 8820, 44100).size(), 8820u);
    EXPECT_TRUE(resample({}, 1, 5).empty());
    const std::vector<double> x{1, 2, 3};
    EXPECT_EQ(resample(x, 7, 7), x);
    // A rate that a damaged header may claim: the filter is far too long to tabulate.
    const std::vector<double> odd = resample(std::vector<double>(1000, 1.0), 8820, 2147483647);
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_TRUE(std::isfinite(odd[0]));
    EXPECT_THROW(resample(x, 0, 5), rt::Error);
    EXPECT_THROW(resample(x, 1, -5), rt::Error);
}

}  // namespace
