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

// The smallest n' >= n that FFTW transforms fast: a product of powers of 2, 3, 5 and 7 (5040
// for 5028, where the next power of two would be 8192).
std::size_t fast_fft_length(std::size_t n);

// The in-place plans for n points.
const FftPlan& fft_plan(std::size_t n);

// In-place transforms of a buffer of n points made by make_fft_buffer.
void fft_forward(const FftPlan& plan, std::complex<double>* data);
void fft_backward(const FftPlan& plan, std::complex<double>* data);

}  // namespace rt::signal
