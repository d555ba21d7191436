// A whole recording from disk to a speed track: a minute of 44.1 kHz stereo 16-bit audio (an
// engine tone on the left, wheel pulses on the right), read and converted as the dyno program
// does it, next to a baseline of what the machine does with the same file at the least:
// decode it with libsndfile into one buffer and run one real 4096-point FFT per spectrum
// column. Compare the medians within one run (the machine may be shared):
//   suite_bench --benchmark_filter='Recording' --benchmark_repetitions=7
// The recording is written into the temporary folder when the first benchmark needs it and
// removed at exit.
#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/signal/wav.hpp"
#include "vado/compute/pulse_converter.hpp"
#include "vado/compute/tone_converter.hpp"

namespace {

constexpr int kRate = 44100;
constexpr std::size_t kFrames = 60 * kRate;
constexpr std::size_t kColumns = 271;  // the tone converter's windows on a minute
constexpr int kFftLength = 4096;

struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

// The benchmark recording, written in blocks (so that writing it touches little memory) and
// removed when the program ends.
class Recording {
  public:
    Recording()
        : path_((std::filesystem::temp_directory_path() /
                 ("suite_bench_recording_" + std::to_string(::getpid()) + ".wav"))
                    .string()) {
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SndfilePtr file(sf_open(path_.c_str(), SFM_WRITE, &info));
        if (!file) throw std::runtime_error("cannot write " + path_);
        std::mt19937 gen(3);
        std::normal_distribution<double> noise(0.0, 0.03);
        std::vector<short> block;
        double phase = 0, next_pulse = 200;
        for (std::size_t k = 0; k < kFrames; ++k) {
            // Engine from 4000 to 11000 1/min, three signals per revolution.
            const double rpm = 4000 + 7000 * double(k) / double(kFrames);
            phase += 3 * rpm / 60 / kRate;
            const double tone = 0.5 * std::sin(2 * std::numbers::pi * (phase - std::floor(phase)));
            // Wheel of 1.325 m from 10 to 30 m/s, a pulse three samples wide per revolution.
            const double speed = 10 + 20 * double(k) / double(kFrames);
            if (double(k) >= next_pulse + 3) next_pulse += 1.325 / speed * kRate;
            const double pulse = double(k) >= next_pulse ? 0.9 : 0.0;
            block.push_back(sample(tone + noise(gen)));
            block.push_back(sample(pulse + noise(gen)));
            if (block.size() == 2 * 4096 || k + 1 == kFrames) {
                const auto frames = sf_count_t(block.size() / 2);
                if (sf_writef_short(file.get(), block.data(), frames) != frames)
                    throw std::runtime_error("cannot write " + path_);
                block.clear();
            }
        }
    }
    ~Recording() { std::filesystem::remove(path_); }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    const std::string& path() const { return path_; }

  private:
    static short sample(double v) {
        return short(std::lround(std::clamp(v, -1.0, 32767.0 / 32768) * 32768));
    }

    std::string path_;
};

const std::string& recording() {
    static const Recording file;
    return file.path();
}

const vado::PulseTexts kTexts{"Pleas wait.", "Calculating Graph"};

void read_and_convert_tone(const std::string& path) {
    const rt::signal::WavData wav = rt::signal::read_wav_mean(path);
    const auto track =
        vado::wav2v(vado::ChannelMean::view(wav.channels.front()), wav.rate, 3, 3, 500, 16000);
    benchmark::DoNotOptimize(track.v.data());
}

// The first read and tone conversion of the process: FFT plans not yet made, no memory of an
// earlier call to reuse. Registered first, so that it runs before every other benchmark.
void BM_Recording_ReadWav2v_FirstCall(benchmark::State& state) {
    const std::string& path = recording();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        read_and_convert_tone(path);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_Recording_ReadWav2v_FirstCall)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What the machine does at the least with the file: decode it into one interleaved buffer
// and run one real 4096-point FFT per column of the tone converter. The buffer is made and
// touched before the timing starts and decoded into again, so that this measures the work and
// not fresh memory (which costs more than the decoding on some virtual machines).
void BM_Recording_Baseline_DecodeAndFft(benchmark::State& state) {
    const std::string& path = recording();
    double* in = fftw_alloc_real(kFftLength);
    fftw_complex* out = fftw_alloc_complex(kFftLength / 2 + 1);
    const fftw_plan plan = fftw_plan_dft_r2c_1d(kFftLength, in, out, FFTW_ESTIMATE);
    std::vector<double> samples;
    {
        SF_INFO info{};
        SndfilePtr file(sf_open(path.c_str(), SFM_READ, &info));
        if (file) samples.assign(std::size_t(info.frames) * std::size_t(info.channels), 0.0);
    }
    for (auto _ : state) {
        SF_INFO info{};
        SndfilePtr file(sf_open(path.c_str(), SFM_READ, &info));
        if (!file) {
            state.SkipWithError("cannot open the recording");
            break;
        }
        const auto channels = std::size_t(info.channels);
        samples.resize(std::size_t(info.frames) * channels);
        sf_readf_double(file.get(), samples.data(), info.frames);
        const std::size_t hop = (std::size_t(info.frames) - kFftLength) / (kColumns - 1);
        for (std::size_t c = 0; c < kColumns; ++c) {
            const double* column = samples.data() + c * hop * channels;
            for (int m = 0; m < kFftLength; ++m) in[m] = column[std::size_t(m) * channels];
            fftw_execute(plan);
            benchmark::DoNotOptimize(out[1][0]);
        }
    }
    fftw_destroy_plan(plan);
    fftw_free(out);
    fftw_free(in);
}
BENCHMARK(BM_Recording_Baseline_DecodeAndFft)->Unit(benchmark::kMillisecond);

// Reading alone, as channels and as their mean.
void BM_Recording_ReadWav(benchmark::State& state) {
    const std::string& path = recording();
    for (auto _ : state) {
        const rt::signal::WavData wav = rt::signal::read_wav(path);
        benchmark::DoNotOptimize(wav.channels.back().data());
    }
}
BENCHMARK(BM_Recording_ReadWav)->Unit(benchmark::kMillisecond);

void BM_Recording_ReadWavMean(benchmark::State& state) {
    const std::string& path = recording();
    for (auto _ : state) {
        const rt::signal::WavData wav = rt::signal::read_wav_mean(path);
        benchmark::DoNotOptimize(wav.channels.back().data());
    }
}
BENCHMARK(BM_Recording_ReadWavMean)->Unit(benchmark::kMillisecond);

// Read and tone conversion as one step (the channels averaged while reading).
void BM_Recording_ReadWav2v(benchmark::State& state) {
    const std::string& path = recording();
    for (auto _ : state) read_and_convert_tone(path);
}
BENCHMARK(BM_Recording_ReadWav2v)->Unit(benchmark::kMillisecond);

// The same from the recording's separate channels, as a conversion of one channel reads it.
void BM_Recording_ReadChannelsWav2v(benchmark::State& state) {
    const std::string& path = recording();
    for (auto _ : state) {
        const rt::signal::WavData wav = rt::signal::read_wav(path);
        const auto track = vado::wav2v(wav.channels, wav.rate, 3, 3, 500, 16000);
        benchmark::DoNotOptimize(track.v.data());
    }
}
BENCHMARK(BM_Recording_ReadChannelsWav2v)->Unit(benchmark::kMillisecond);

// Read and pulse conversion as one step.
void BM_Recording_ReadDig2v(benchmark::State& state) {
    const std::string& path = recording();
    for (auto _ : state) {
        const rt::signal::WavData wav = rt::signal::read_wav_mean(path);
        const auto track = vado::dig2v(vado::ChannelMean::view(wav.channels.front()), wav.rate,
                                       vado::PulseSource::wheel, 1.325, 1, kTexts);
        benchmark::DoNotOptimize(track.v.data());
    }
}
BENCHMARK(BM_Recording_ReadDig2v)->Unit(benchmark::kMillisecond);

}  // namespace
