#include "vado/sample/sample_recording.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "runtime/signal/wav.hpp"

namespace vado::sample {

namespace {

constexpr int kTableBits = 14;
constexpr std::uint32_t kTableSize = 1u << kTableBits;
constexpr int kFullScale = 32768;  // the sine table's amplitude

// sin(2 pi i / kTableSize) * kFullScale, rounded. The quarter wave comes from its Taylor
// series (basic arithmetic only, so no library's sine can change a value) and the rest by
// symmetry, which keeps the table exactly odd and periodic.
const std::array<std::int32_t, kTableSize>& sine_table() {
    static const auto table = [] {
        std::array<std::int32_t, kTableSize> t{};
        constexpr std::uint32_t quarter = kTableSize / 4;
        for (std::uint32_t i = 0; i <= quarter; ++i) {
            const double x = double(i) / double(kTableSize) * 2 * std::numbers::pi;
            double term = x, sum = x;
            for (int n = 1; n <= 10; ++n) {
                term = -term * x * x / double((2 * n) * (2 * n + 1));
                sum += term;
            }
            t[i] = std::int32_t(std::llround(sum * kFullScale));
        }
        for (std::uint32_t i = quarter + 1; i < 2 * quarter; ++i) t[i] = t[2 * quarter - i];
        for (std::uint32_t i = 2 * quarter; i < kTableSize; ++i) t[i] = -t[i - 2 * quarter];
        return t;
    }();
    return table;
}

// amplitude * sin(phase), phase in 1/2^32 of a cycle.
std::int32_t sine(std::uint32_t phase, std::int32_t amplitude) {
    return sine_table()[phase >> (32 - kTableBits)] * amplitude / kFullScale;
}

// A fixed generator of pseudo-random integers (splitmix64).
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Nearly normal noise: the sum of four uniform values in -2048 .. 2047, times
    // scale / 4 (standard deviation about 590 * scale).
    std::int32_t noise(std::int32_t scale) {
        std::int32_t sum = 0;
        for (int k = 0; k < 4; ++k) sum += std::int32_t(next() >> 52) - 2048;
        return sum * scale / 4;
    }

  private:
    std::uint64_t state_;
};

// The phase of a tone with the given cycles per engine revolution after `turns` revolutions.
std::uint32_t phase_at(double turns, double cycles_per_turn) {
    return std::uint32_t(std::uint64_t(std::llround(turns * cycles_per_turn * 4294967296.0)));
}

std::int16_t clamp16(std::int32_t s) {
    return std::int16_t(std::clamp<std::int32_t>(s, -32768, 32767));
}

}  // namespace

Run sample_run() {
    return simulate(Vehicle{}, kRunStartRpm, kRunEndRpm, 1.0 / kSampleRate, kCoastSeconds);
}

std::vector<std::vector<std::int16_t>> sample_channels(const Run& run) {
    const std::size_t n = run.turns.size();
    std::vector<std::vector<std::int16_t>> y(2, std::vector<std::int16_t>(n));
    // Mains hum picked up by the alternator's wires: 50 Hz.
    const auto hum_step = std::uint32_t(std::llround(50.0 / kSampleRate * 4294967296.0));
    std::uint32_t hum = 0;
    Random left_noise(0x5A4D1E), right_noise(0xB1C7C1E);
    for (std::size_t k = 0; k < n; ++k, hum += hum_step) {
        const std::uint32_t p = phase_at(run.turns[k], kSignalsPerRevolution);
        // The alternator's ripple: the fundamental, its second and third harmonic.
        y[0][k] = clamp16(sine(p, 9000) + sine(2 * p + 0x30000000u, 2500) +
                          sine(3 * p + 0x60000000u, 1200) + sine(hum, 1500) + left_noise.noise(3));
        // The microphone: the same fundamental, a stronger second harmonic, the exhaust's
        // firing once a revolution, and more noise.
        const std::uint32_t firing = phase_at(run.turns[k], 1);
        y[1][k] = clamp16(sine(p, 6500) + sine(2 * p + 0x50000000u, 3500) + sine(firing, 1800) +
                          right_noise.noise(4));
    }
    return y;
}

std::vector<unsigned char> sample_run_wav() {
    return rt::signal::encode_wav_pcm16(kSampleRate, sample_channels(sample_run()));
}

}  // namespace vado::sample
