// The DXF outline file, byte for byte.
#include "calc/head/dxf.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/error.hpp"
#include "tests/support/test_support.hpp"

namespace {

const std::string kStart = "999\ncreated by head\n 0\nSECTION\n 2\nENTITIES\n 0\n";
const std::string kEnd = "ENDSEC\n 0\nEOF\n";

TEST(Dxf, FewerThanTwoPointsIsAnEmptyDrawing) {
    EXPECT_EQ(head::dxf_text({}, {}, {}), kStart + kEnd);
    EXPECT_EQ(head::dxf_text({1}, {2}, {0}), kStart + kEnd);
}

TEST(Dxf, OneLinePerNeighbouringPairWithExactNumbers) {
    const std::string text = head::dxf_text({-3.14159, 0, 2.5}, {1, 0.00004, -0.5}, {0, 0, 0});
    const std::string expected = kStart +
                                 "LINE\n 8\n 0\n"
                                 "10\n -3.1416\n 20\n 1.0000\n 30\n 0.0000\n"
                                 "11\n 0.0000\n 21\n 0.0000\n 31\n 0.0000\n"
                                 " 0\n"
                                 "LINE\n 8\n 0\n"
                                 "10\n 0.0000\n 20\n 0.0000\n 30\n 0.0000\n"
                                 "11\n 2.5000\n 21\n -0.5000\n 31\n 0.0000\n"
                                 " 0\n" +
                                 kEnd;
    EXPECT_EQ(text, expected);
}

TEST(Dxf, BreaksAreSkippedAndNegativeZeroHasNoSign) {
    const double nan = std::nan("");
    // Z is X times 0: a negative zero for negative X, NaN at the break.
    const std::vector<double> x{-1, 1, nan, -2, -2, 2};
    const std::vector<double> y{0, 0, nan, 0, 0, 1};
    std::vector<double> z;
    for (double v : x) z.push_back(v * 0);
    const std::string text = head::dxf_text(x, y, z);
    EXPECT_EQ(text.find("-0.0000"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    // Pairs (1,2), (4,5) of zero length, (5,6); the two pairs touching the break are skipped.
    std::size_t lines = 0;
    for (std::size_t p = text.find("LINE\n"); p != std::string::npos;
         p = text.find("LINE\n", p + 1))
        ++lines;
    EXPECT_EQ(lines, 3u);
    EXPECT_NE(text.find("10\n -2.0000\n 20\n 0.0000\n 30\n 0.0000\n11\n -2.0000\n 21\n 0.0000\n"),
              std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

// A coordinate that rounds to zero is written as 0.0000 whatever its sign, as every number
// text of the programs; one that rounds away from zero keeps its sign.
TEST(Dxf, ValuesRoundingToZeroHaveNoSign) {
    const std::string text = head::dxf_text({-1e-9, -0.00004}, {-0.00006, 1e-12}, {-0.0, 0});
    EXPECT_EQ(text, kStart +
                        "LINE\n 8\n 0\n"
                        "10\n 0.0000\n 20\n -0.0001\n 30\n 0.0000\n"
                        "11\n 0.0000\n 21\n 0.0000\n 31\n 0.0000\n"
                        " 0\n" +
                        kEnd);
}

TEST(Dxf, FileIsReplacedAndAFailedWriteNamesTheFile) {
    // of this process alone: test runs side by side must not share it
    const auto dir =
        std::filesystem::temp_directory_path() / ("head_dxf_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "outline.dxf";
    {
        std::ofstream old(file, std::ios::binary);
        old << std::string(10000, 'x');
    }
    head::writedxf(file.string(), {0, 1}, {0, 1}, {0, 0});
    EXPECT_EQ(test_support::read_file(file), head::dxf_text({0, 1}, {0, 1}, {0, 0}));

    const std::string missing = (dir / "no such folder" / "a.dxf").string();
    try {
        head::writedxf(missing, {0, 1}, {0, 1}, {0, 0});
        ADD_FAILURE() << "written";
    } catch (const rt::Error& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    EXPECT_THROW(head::writedxf(file.string(), {0, 1}, {0}, {0, 0}), rt::Error);
    std::filesystem::remove_all(dir);
}

}  // namespace
