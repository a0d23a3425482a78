// In-place radix-2 complex Fourier transform on split real/imaginary arrays (module FFT).
#pragma once

#include <cstdint>
#include <span>

namespace quellon {

class Host;

// The largest transform: the capacity of the twiddle tables.
constexpr int32_t kMaxFftSize = 65536;

// Forward: X(k) = sum x(n) e^(-i 2 pi n k / N), unscaled. Inverse: x(n) = (1/N) sum X(k)
// e^(+i 2 pi n k / N), the 1/N applied to the input before the butterflies. Elements 0..n-1 of
// both arrays are transformed in place; elements from n on are left alone.
//
// The twiddle factors are cos(j theta) and +/-sin(j theta) with theta = 6.28318530717958 / n (2 pi
// to 15 significant digits: the time responses of stored designs and the bundled reference
// pictures were computed with it), and every result is bit-identical to the reference
// bit-reversal-then-stages loop (tests/core/signal_fft_test.cpp): the tables are built once per
// size and direction and the butterflies run blocks-outer, but each floating-point operation is
// the same, so a faster transform never moves a plotted point.
//
// Raises (QuellonError) 5 when n is not a power of two from 1 up, 9 when n exceeds the tables
// or either array, and 6 when the input could overflow (a non-finite value, or magnitudes summing
// to more than a quarter of the double range); the arrays are then untouched.
void FFTTransform(std::span<double> re, std::span<double> im, int32_t n, int16_t inverse);

// The module's procedures, each under the standard trap ("ERROR in FFTSolve of FFT", ...). A
// fault is reported and the caller carries on.
void FFTSolve(Host& host, std::span<double> re, std::span<double> im, int32_t n, int16_t inverse);
void FFTCalc(Host& host, std::span<double> re, std::span<double> im, int32_t n);
void FFTInvCalc(Host& host, std::span<double> re, std::span<double> im, int32_t n);

}  // namespace quellon
