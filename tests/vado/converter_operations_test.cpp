// The tone and pulse converters reached by name through the operation table: values in and
// out, and the pulse converter's progress window.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "runtime/error.hpp"
#include "runtime/graphics/value.hpp"
#include "runtime/ui/dialogs.hpp"
#include "vado/converters.hpp"
#include "vado/operation_table.hpp"
#include "vado/text_table.hpp"

namespace {

namespace gfx = rt::gfx;
using rt::ui::DialogKind;

constexpr double kFs = 44100;

// One column per channel.
gfx::Value sample_matrix(const std::vector<std::vector<double>>& channels) {
    gfx::Matrix m(channels.front().size(), channels.size());
    for (std::size_t c = 0; c < channels.size(); ++c)
        for (std::size_t r = 0; r < m.rows; ++r) m(r, c) = channels[c][r];
    return gfx::Value(m);
}

// Single-sample spikes every `step` samples from sample 1000 on.
std::vector<double> spikes(std::size_t count, std::size_t step, std::size_t n) {
    std::vector<double> y(n, 0.0);
    for (std::size_t j = 0; j < count; ++j) y[1000 + j * step] = 1;
    return y;
}

class ConverterOperations : public ::testing::Test {
  protected:
    void SetUp() override { rt::ui::set_dialogs(&dialogs_); }
    void TearDown() override { rt::ui::set_dialogs(nullptr); }

    // The fractions the progress windows showed, and whether each was closed.
    std::vector<double> progress_fractions() const {
        std::vector<double> f;
        for (const auto& r : dialogs_.requests(DialogKind::Progress))
            if (!r.closed) f.push_back(r.fraction);
        return f;
    }
    std::size_t progress_closes() const {
        std::size_t n = 0;
        for (const auto& r : dialogs_.requests(DialogKind::Progress)) n += r.closed;
        return n;
    }

    rt::script::OperationTable table_ = vado::operation_table();
    rt::ui::ScriptedDialogs dialogs_;
};

void expect_column(const gfx::Value& v, std::size_t n) {
    EXPECT_EQ(v.matrix().rows, n);
    EXPECT_EQ(v.matrix().cols, n == 0 ? v.matrix().cols : 1u);
}

TEST_F(ConverterOperations, PulsesGiveTimesAndSpeedsAsColumnsBehindTheProgressWindow) {
    const auto st = vado::strings();
    // 30 spikes 0.1 s apart on the left channel, the right one silent: averaged, the steps
    // keep their shape.
    const auto left = spikes(30, 4410, 140000);
    const gfx::Value y = sample_matrix({left, std::vector<double>(left.size(), 0.0)});
    const auto out = table_.call("dig2v", {y, kFs, 1.325, 1.0, gfx::Value()}, 2);
    ASSERT_EQ(out.size(), 2u);
    expect_column(out[0], 29);
    expect_column(out[1], 29);
    for (std::size_t j = 0; j < 29; ++j) {
        EXPECT_NEAR(out[0].numbers()[j], double(1000 + (j + 1) * 4410) / kFs, 1e-12);
        EXPECT_NEAR(out[1].numbers()[j], 13.25, 1e-9);
    }

    const auto progress = dialogs_.requests(DialogKind::Progress);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front().title, st.wb_sdiag);
    EXPECT_EQ(progress.front().message, st.wait);
    EXPECT_EQ(progress_fractions(), (std::vector<double>{0, 0.45, 0.48, 0.73, 0.99}));
    EXPECT_EQ(progress_closes(), 1u);
    EXPECT_TRUE(progress.back().closed);
    EXPECT_TRUE(dialogs_.open_progress().empty());
}

// By name, dig2v's inputs name no source: distance 1 with one pulse per revolution is read as
// the ignition, which keeps 110 pulses per second (6600 1/min); every other pair as wheel
// sensors, which drop the same 110 per second read as 110 m/s (2 m, 2 pulses) and keep 55 m/s.
TEST_F(ConverterOperations, ByNameDistanceOneAndOnePulseAreTheIgnition) {
    const gfx::Value y = sample_matrix({spikes(40, 401, 40000)});  // 110 per second
    struct Case {
        double u, W;
        bool kept;
    };
    for (const Case c : {Case{1, 1, true}, Case{2, 2, false}, Case{1, 2, true}}) {
        SCOPED_TRACE(std::to_string(c.u) + " " + std::to_string(c.W));
        const double speed = c.u / (401 / kFs) / c.W;
        try {
            const auto out = table_.call("dig2v", {y, kFs, c.u, c.W}, 2);
            EXPECT_TRUE(c.kept);
            for (double v : out[1].numbers()) EXPECT_NEAR(v, speed, 1e-9);
        } catch (const rt::Error& e) {
            // nothing left for the spike filter
            EXPECT_FALSE(c.kept) << e.what();
        }
    }
}

TEST_F(ConverterOperations, APulseConversionThatFailsClosesItsProgressWindow) {
    // Five intervals are too few for the spike filter.
    const gfx::Value y = sample_matrix({spikes(6, 4410, 40000)});
    try {
        table_.call("dig2v", {y, kFs, 1.325, 1.0}, 2);
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "Data must have length more than 3 times filter order.");
    }
    EXPECT_EQ(progress_closes(), 1u);
    EXPECT_TRUE(dialogs_.open_progress().empty());
}

TEST_F(ConverterOperations, ToneTracksItsBandAndAGivenTrackIsDividedByL) {
    // A steady 100 Hz tone for 1 s at the working rate, two signals per revolution.
    std::vector<double> tone(8820);
    for (std::size_t k = 0; k < tone.size(); ++k)
        tone[k] = std::sin(2 * std::numbers::pi * 100 * double(k) / 8820);
    const auto out = table_.call(
        "wav2v", {sample_matrix({tone}), 8820.0, 2.0, 2.0, gfx::Value(), 500.0, 16000.0}, 2);
    ASSERT_EQ(out.size(), 2u);
    ASSERT_FALSE(out[0].numbers().empty());
    expect_column(out[0], out[0].numbers().size());
    expect_column(out[1], out[0].numbers().size());
    EXPECT_NEAR(out[0].numbers()[0], 0.2, 1e-12);
    for (double v : out[1].numbers()) EXPECT_NEAR(v, 50, 0.2);

    // The eraser's trace: the recording and its band are not read.
    const auto given =
        table_.call("wav2v",
                    {gfx::Value(), gfx::Value(), 2.0, gfx::Value(), gfx::Value(), gfx::Value(),
                     gfx::Value(), gfx::Value{100, 200}, gfx::Value{0, 1}},
                    2);
    EXPECT_EQ(given[0].numbers(), (std::vector<double>{0, 1}));
    EXPECT_EQ(given[1].numbers(), (std::vector<double>{50, 100}));
    expect_column(given[1], 2);
    EXPECT_TRUE(dialogs_.requests().empty());
}

TEST_F(ConverterOperations, RefuseWhatTheyCannotConvert) {
    const gfx::Value y = sample_matrix({spikes(30, 4410, 140000)});
    const rt::script::Args nine(9, gfx::Value(1.0));
    rt::script::Args ten = nine;
    ten.push_back(1.0);
    EXPECT_THROW(table_.call("wav2v", ten, 2), rt::Error);
    EXPECT_THROW(table_.call("wav2v", nine, 3), rt::Error);
    EXPECT_THROW(table_.call("dig2v", {y, kFs, 1.0, 1.0, 1.0, 1.0}, 2), rt::Error);
    // Too few inputs, text for a matrix, a track whose times do not match it.
    EXPECT_THROW(table_.call("dig2v", {y, kFs, 1.0}, 2), rt::Error);
    EXPECT_THROW(table_.call("dig2v", {gfx::Value("y"), kFs, 1.0, 1.0}, 2), rt::Error);
    EXPECT_THROW(table_.call("wav2v", {y, kFs, 2.0, 2.0, 0.0, 500.0}, 2), rt::Error);
    EXPECT_THROW(
        table_.call("wav2v",
                    {y, kFs, 2.0, 2.0, 0.0, 500.0, 16000.0, gfx::Value{100, 200}, gfx::Value{0}},
                    2),
        rt::Error);
    EXPECT_TRUE(dialogs_.open_progress().empty());
}

TEST(SampleMatrix, GivesOneVectorPerColumn) {
    gfx::Matrix m(3, 2);
    m.data = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(vado::channels_of(gfx::Value(m)), (vado::Channels{{1, 2, 3}, {4, 5, 6}}));
}

}  // namespace
