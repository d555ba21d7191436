#pragma once
// FFTW plans for complex transforms, made once per size (ESTIMATE, in place) and kept for the
// life of the program. Safe to use from several threads.
#include <fftw3.h>

#include <complex>
#include <cstddef>
#include <memory>

namespace rt::signal {

struct FftwFree {
    void operator()(void* p) const { fftw_free(p); }
};
// Buffers must come from fftw_malloc so that they have the alignment the plans assume.
using FftBuffer = std::unique_ptr<std::complex<double>[], FftwFree>;
FftBuffer make_fft_buffer(std::size_t n);

struct FftPlan {
    fftw_plan forward;
    fftw_plan backward;  // unnormalised
};

// The in-place plans for n points.
const FftPlan& fft_plan(std::size_t n);

// In-place transforms of a buffer of n points made by make_fft_buffer.
void fft_forward(const FftPlan& plan, std::complex<double>* data);
void fft_backward(const FftPlan& plan, std::complex<double>* data);

}  // namespace rt::signal
