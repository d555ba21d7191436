#pragma once
// A small column-major matrix for the two-dimensional results of the signal routines (a
// spectrum: one row per frequency, one column per analysis window).
#include <complex>
#include <cstddef>
#include <vector>

#include "runtime/signal/large_buffer.hpp"

namespace rt::signal {

template <class T>
struct Matrix {
    std::size_t rows = 0;
    std::size_t cols = 0;
    std::vector<T> data;  // column after column

    Matrix() = default;
    Matrix(std::size_t r, std::size_t c) : rows(r), cols(c) {
        reserve_large(data, r * c);
        data.resize(r * c);
    }

    T& operator()(std::size_t r, std::size_t c) { return data[c * rows + r]; }
    const T& operator()(std::size_t r, std::size_t c) const { return data[c * rows + r]; }
    T* column(std::size_t c) { return data.data() + c * rows; }
    const T* column(std::size_t c) const { return data.data() + c * rows; }
};

using ComplexMatrix = Matrix<std::complex<double>>;

}  // namespace rt::signal
