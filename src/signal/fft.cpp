// In-place radix-2 complex Fourier transform with cached twiddle tables, blocks-outer butterflies.
#include "signal/fft.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "util/error.h"

namespace quellon {

namespace {

constexpr int kMaxLog2 = 16;  // 65536

// Everything a transform of one size and direction needs, built once and never changed, so any
// number of sessions may share it.
struct FftPlan {
    int32_t n = 0;
    // Twiddles of the stage whose butterflies are `half` apart, at [half, 2 half): entry half + j
    // holds CosTable(j step) and SinTable(j step) with step = n / (2 half), the values of the
    // reference tables (the sine already carrying the direction's sign).
    std::vector<double> twCos, twSin;
    // The bit-reversal exchanges (i, j), i < j, in the reference loop's order (small sizes).
    std::vector<uint32_t> swapI, swapJ;
    // Larger sizes exchange 8 x 8 tiles: an index is hi (3 bits) | mid | lo (3 bits), and midRev
    // holds the reversal of the mid bits.
    int midBits = -1;
    std::vector<uint32_t> midRev;
};

constexpr int kTileBits = 3;  // 8 doubles: one cache line
constexpr int32_t kTile = 1 << kTileBits;
constexpr uint32_t kRev3[kTile] = {0, 4, 2, 6, 1, 5, 3, 7};

// Below this size the exchange list is as quick and the record fits the first-level cache.
constexpr int kTiledFrom = 11;
static_assert(kTiledFrom >= 2 * kTileBits);

uint32_t ReverseBits(uint32_t v, int bits) {
    uint32_t r = 0;
    for (int b = 0; b < bits; ++b) r |= ((v >> b) & 1u) << (bits - 1 - b);
    return r;
}

FftPlan BuildPlan(int32_t n, bool inverse) {
    FftPlan plan;
    plan.n = n;
    const double s = inverse ? 1.0 : -1.0;
    const double theta = 6.28318530717958 / n;
    std::vector<double> cosTable(n), sinTable(n);
    for (int32_t j = 0; j < n; ++j) {
        cosTable[j] = std::cos(j * theta);
        sinTable[j] = s * std::sin(j * theta);
    }
    plan.twCos.assign(std::max(n, 2), 0.0);
    plan.twSin.assign(std::max(n, 2), 0.0);
    for (int32_t half = 1; half < n; half *= 2) {
        const int32_t step = n / (2 * half);
        for (int32_t j = 0; j < half; ++j) {
            plan.twCos[half + j] = cosTable[static_cast<size_t>(j) * step];
            plan.twSin[half + j] = sinTable[static_cast<size_t>(j) * step];
        }
    }
    int log2n = 0;
    while ((int32_t{1} << log2n) < n) ++log2n;
    if (log2n >= kTiledFrom) {
        plan.midBits = log2n - 2 * kTileBits;
        plan.midRev.resize(size_t{1} << plan.midBits);
        for (uint32_t v = 0; v < plan.midRev.size(); ++v) plan.midRev[v] = ReverseBits(v, plan.midBits);
        return plan;
    }
    int32_t j = 0;
    for (int32_t i = 0; i <= n - 2; ++i) {
        if (i < j) {
            plan.swapI.push_back(static_cast<uint32_t>(i));
            plan.swapJ.push_back(static_cast<uint32_t>(j));
        }
        int32_t k = n / 2;
        while (k <= j && k > 0) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
    return plan;
}

const FftPlan& PlanFor(int log2n, int16_t inverse) {
    static std::array<std::array<std::once_flag, 2>, kMaxLog2 + 1> once;
    static std::array<std::array<std::unique_ptr<FftPlan>, 2>, kMaxLog2 + 1> plans;
    const int dir = inverse != 0 ? 1 : 0;
    std::call_once(once[log2n][dir], [&] {
        plans[log2n][dir] = std::make_unique<FftPlan>(BuildPlan(int32_t{1} << log2n, dir == 1));
    });
    return *plans[log2n][dir];
}

// Overflow guard: every intermediate and final value of the transform is bounded in magnitude by
// the sum of the (scaled) input magnitudes, so when that sum is finite and well inside the double
// range nothing can overflow. NaN and infinity fail the comparison as well.
void CheckMagnitudes(const double* re, const double* im, int32_t n, double scale) {
    double acc[4] = {0, 0, 0, 0};
    int32_t i = 0;
    for (; i + 2 <= n; i += 2) {
        acc[0] += std::fabs(re[i]) * scale;
        acc[1] += std::fabs(re[i + 1]) * scale;
        acc[2] += std::fabs(im[i]) * scale;
        acc[3] += std::fabs(im[i + 1]) * scale;
    }
    for (; i < n; ++i) acc[0] += (std::fabs(re[i]) + std::fabs(im[i])) * scale;
    const double total = (acc[0] + acc[1]) + (acc[2] + acc[3]);
    if (!(total <= std::numeric_limits<double>::max() / 4)) Raise(kErrOverflow);
}

#define QUELLON_FFT_INLINE inline __attribute__((always_inline))

// The vector helpers below are always inlined, so the calling convention for AVX vectors
// (which the compiler warns about for non-AVX code) never applies.
#pragma GCC diagnostic ignored "-Wpsabi"

typedef double V2 __attribute__((vector_size(16)));
typedef double V4 __attribute__((vector_size(32)));

template <class V>
QUELLON_FFT_INLINE V LoadV(const double* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class V>
QUELLON_FFT_INLINE void StoreV(double* p, V v) {
    std::memcpy(p, &v, sizeof v);
}

// One stage's butterflies over one block: p = j, q = j + half, j = 0..half-1. Index 0 has the
// twiddle 1 and no multiplication, exactly as the reference loop special-cases it. Vector lanes do
// the same IEEE operations as scalar code, element by element (no fused multiply-add: neither
// instruction set used here has one).
template <class V>
QUELLON_FFT_INLINE void BlockButterflies(double* re, double* im, int32_t half, const double* wc, const double* ws) {
    constexpr int32_t kLanes = sizeof(V) / sizeof(double);
    double* rq = re + half;
    double* iq = im + half;
    {
        const double tr = rq[0], ti = iq[0];
        rq[0] = re[0] - tr;
        iq[0] = im[0] - ti;
        re[0] = re[0] + tr;
        im[0] = im[0] + ti;
    }
    int32_t j = 1;
    // half is a power of two: scalar up to the first multiple of the lane count, then vectors.
    for (; j < half && j < kLanes; ++j) {
        const double c = wc[j], s = ws[j], a = rq[j], b = iq[j];
        const double tr = a * c - b * s;
        const double ti = a * s + b * c;
        const double pr = re[j], pi = im[j];
        rq[j] = pr - tr;
        iq[j] = pi - ti;
        re[j] = pr + tr;
        im[j] = pi + ti;
    }
    for (; j < half; j += kLanes) {
        const V c = LoadV<V>(wc + j), s = LoadV<V>(ws + j);
        const V a = LoadV<V>(rq + j), b = LoadV<V>(iq + j);
        const V tr = a * c - b * s;
        const V ti = a * s + b * c;
        const V pr = LoadV<V>(re + j), pi = LoadV<V>(im + j);
        StoreV<V>(rq + j, pr - tr);
        StoreV<V>(iq + j, pi - ti);
        StoreV<V>(re + j, pr + tr);
        StoreV<V>(im + j, pi + ti);
    }
}

// Runs the stages with half = firstHalf .. endHalf/2 (powers of two) over [0, len) of the arrays.
template <class V>
QUELLON_FFT_INLINE void Stages(double* re, double* im, int32_t len, int32_t firstHalf, int32_t endHalf, const FftPlan& plan) {
    for (int32_t half = firstHalf; half < endHalf; half *= 2) {
        const int32_t span = 2 * half;
        const double* wc = plan.twCos.data() + half;
        const double* ws = plan.twSin.data() + half;
        for (int32_t base = 0; base < len; base += span)
            BlockButterflies<V>(re + base, im + base, half, wc, ws);
    }
}

// A block this long (both arrays together 32 KB) stays in the first-level cache through all
// its small stages.
constexpr int32_t kCacheBlock = 2048;

// The bit-reversal permutation. It moves values without arithmetic, and its exchanges are
// disjoint, so doing them tile by tile (each cache line touched once) gives the same result.
void BitReverse(double* re, double* im, const FftPlan& plan) {
    if (plan.midBits < 0) {
        const uint32_t* si = plan.swapI.data();
        const uint32_t* sj = plan.swapJ.data();
        for (size_t t = 0, count = plan.swapI.size(); t < count; ++t) {
            std::swap(re[si[t]], re[sj[t]]);
            std::swap(im[si[t]], im[sj[t]]);
        }
        return;
    }
    const int hiShift = plan.midBits + kTileBits;
    const uint32_t mids = static_cast<uint32_t>(plan.midRev.size());
    // Element (hi, lo) of the tile at mid belongs at (rev lo, rev hi) of the tile at reversed mid.
    // Both tiles are read whole before either is written, so the eight lines of each (which share
    // cache sets: they are a power of two apart) are each read once and written once.
    double a[kTile * kTile], b[kTile * kTile], ta[kTile * kTile], tb[kTile * kTile];
    for (double* arr : {re, im}) {
        for (uint32_t mid = 0; mid < mids; ++mid) {
            const uint32_t mid2 = plan.midRev[mid];
            if (mid2 < mid) continue;  // exchanged with its partner already
            double* lineA = arr + (mid << kTileBits);
            double* lineB = arr + (mid2 << kTileBits);
            for (uint32_t hi = 0; hi < kTile; ++hi) {
                std::memcpy(a + hi * kTile, lineA + (size_t{hi} << hiShift), sizeof(double) * kTile);
                std::memcpy(b + hi * kTile, lineB + (size_t{hi} << hiShift), sizeof(double) * kTile);
            }
            for (uint32_t hi = 0; hi < kTile; ++hi)
                for (uint32_t lo = 0; lo < kTile; ++lo) {
                    tb[kRev3[lo] * kTile + kRev3[hi]] = a[hi * kTile + lo];
                    ta[kRev3[lo] * kTile + kRev3[hi]] = b[hi * kTile + lo];
                }
            for (uint32_t hi = 0; hi < kTile; ++hi) {
                std::memcpy(lineA + (size_t{hi} << hiShift), ta + hi * kTile, sizeof(double) * kTile);
                if (mid2 != mid)
                    std::memcpy(lineB + (size_t{hi} << hiShift), tb + hi * kTile, sizeof(double) * kTile);
            }
        }
    }
}

// A butterfly of a stage reads only its block of the previous stage, so the small stages run
// block by block and the large ones over the whole record; each value sees the same operations
// in the same stage order as in the reference loop, so the results are bit-identical.
template <class V>
QUELLON_FFT_INLINE void ButterfliesWith(double* re, double* im, int32_t n, const FftPlan& plan) {
    const int32_t block = std::min(n, kCacheBlock);
    for (int32_t base = 0; base < n; base += block) Stages<V>(re + base, im + base, block, 1, block, plan);
    Stages<V>(re, im, n, block, n, plan);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx"))) void ButterfliesAvx(double* re, double* im, int32_t n, const FftPlan& plan) {
    ButterfliesWith<V4>(re, im, n, plan);
}
void Butterflies(double* re, double* im, int32_t n, const FftPlan& plan) {
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        ButterfliesAvx(re, im, n, plan);
    else
        ButterfliesWith<V2>(re, im, n, plan);
}
#else
void Butterflies(double* re, double* im, int32_t n, const FftPlan& plan) { ButterfliesWith<V2>(re, im, n, plan); }
#endif

}  // namespace

void FFTTransform(std::span<double> re, std::span<double> im, int32_t n, int16_t inverse) {
    if (n > kMaxFftSize) Raise(kErrSubscript);
    if (n < 1 || (n & (n - 1)) != 0) Raise(kErrInvalidCall);
    if (static_cast<size_t>(n) > re.size() || static_cast<size_t>(n) > im.size()) Raise(kErrSubscript);
    double* const r = re.data();
    double* const m = im.data();
    // The inverse divides its input by n before any butterfly.
    const double scale = inverse != 0 ? 1.0 / n : 1.0;
    CheckMagnitudes(r, m, n, scale);

    int log2n = 0;
    while ((int32_t{1} << log2n) < n) ++log2n;
    const FftPlan& plan = PlanFor(log2n, inverse);

    if (inverse != 0) {
        // Dividing by a power of two and multiplying by its exact reciprocal round identically.
        for (int32_t j = 0; j < n; ++j) {
            r[j] *= scale;
            m[j] *= scale;
        }
    }

    BitReverse(r, m, plan);

    Butterflies(r, m, n, plan);
}

void FFTSolve(Host& host, std::span<double> re, std::span<double> im, int32_t n, int16_t inverse) {
    Trapped(host, "FFTSolve", "FFT", [&] { FFTTransform(re, im, n, inverse); });
}

void FFTCalc(Host& host, std::span<double> re, std::span<double> im, int32_t n) {
    Trapped(host, "FFTCalc", "FFT", [&] { FFTSolve(host, re, im, n, 0); });
}

void FFTInvCalc(Host& host, std::span<double> re, std::span<double> im, int32_t n) {
    Trapped(host, "FFTInvCalc", "FFT", [&] { FFTSolve(host, re, im, n, 1); });
}

}  // namespace quellon
