// Transform identities, sign convention, guard elements, and bit-identity with the reference loop.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <vector>

#include "signal/fft.h"
#include "util/error.h"
#include "util/host.h"

using namespace quellon;

namespace {

// The reference transform written out literally: full tables rebuilt on every call, bit reversal,
// then stage / twiddle index / block loops in that order. The fast transform must equal it bit for
// bit, so that stored time responses and reference pictures never move.
void LiteralFFT(std::vector<double>& re, std::vector<double>& im, int32_t n, int16_t inverse) {
    // The tables are static and sized for the largest transform, 65536. Each call refills only the
    // first n entries. Entries past n keep values from an earlier, larger call, but they are never
    // read, because the twiddle index stays below n/2.
    static std::vector<double> cosTable(65536), sinTable(65536);
    // s is the sign of the sine in the twiddles: -1 gives the forward kernel and +1 the inverse.
    // Any nonzero flag, including -1, selects the inverse and the 1/n scaling, which is applied
    // before the butterflies.
    double s = -1;
    if (inverse != 0) {
        s = 1;
        for (int32_t j = 0; j < n; ++j) {
            re[j] = re[j] / n;
            im[j] = im[j] / n;
        }
    }
    // For bit reversal, j holds the reversed index of i and is advanced by a reversed carry: k
    // starts at n/2 and clears set high bits until it meets a clear one. For n=8, j runs
    // 0,4,2,6,1,5,3,7, and swapping only when i<j exchanges each pair once. For n=1 the loop never
    // runs.
    int32_t j = 0;
    for (int32_t i = 0; i <= n - 2; ++i) {
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
        int32_t k = n / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
    int m = 0;
    // m is log2 n, counted by halving. For n=1, m is 0 and no stage runs, so the single element is
    // left as it is after any inverse scaling.
    for (int32_t t = n; t > 1; t /= 2) ++m;
    // 2π is written out to these digits rather than computed, and the twiddles, and so the bits
    // compared below, follow from this exact constant.
    const double theta = 6.28318530717958 / n;
    for (int32_t t = 0; t < n; ++t) {
        cosTable[t] = std::cos(t * theta);
        sinTable[t] = s * std::sin(t * theta);
    }
    for (int stage = 1; stage <= m; ++stage) {
        // At each stage a butterfly joins elements half apart within blocks of span, and the
        // twiddle index advances by step. For n=8 at stage 2, span is 4, half is 2 and step is 2,
        // so jj=1 uses table entry 2, an angle of 2·2π/8.
        const int32_t span = 1 << stage, half = span / 2, step = n / span;
        int32_t k = 0;
        for (int32_t jj = 0; jj < half; ++jj) {
            for (int32_t p = jj; p < n; p += span) {
                const int32_t q = p + half;
                double tr, ti;
                // For jj 0 the twiddle is 1 + 0i, and the product is taken unmultiplied. The
                // signed zeros and the 1e300 set in the first test run through this branch.
                if (jj == 0) {
                    tr = re[q];
                    ti = im[q];
                } else {
                    const double c = cosTable[k], sn = sinTable[k];
                    tr = re[q] * c - im[q] * sn;
                    ti = re[q] * sn + im[q] * c;
                }
                // q is written before p because both results need the old re[p] and im[p].
                re[q] = re[p] - tr;
                im[q] = im[p] - ti;
                re[p] = re[p] + tr;
                im[p] = im[p] + ti;
            }
            k += step;
        }
    }
}

// Every power of two from 1 to 65536: 17 sizes, up to the capacity of LiteralFFT's tables.
std::vector<int32_t> AllSizes() {
    std::vector<int32_t> sizes;
    for (int32_t n = 1; n <= 65536; n *= 2) sizes.push_back(n);
    return sizes;
}

// The nine powers of two from 256 to 65536. Even the smallest keeps bin 3 and the indices checked
// below well inside the record.
std::vector<int32_t> RecordSizes() {
    std::vector<int32_t> sizes;
    for (int32_t n = 256; n <= 65536; n *= 2) sizes.push_back(n);
    return sizes;
}

// Capacity can exceed the transform length, so guard elements can sit past n.
struct Arrays {
    std::vector<double> re, im;
    explicit Arrays(size_t cap, double fill = 0) : re(cap, fill), im(cap, fill) {}
};

constexpr double kGuard = 12345.678;  // a value past the end that must stay untouched
constexpr int kGuardCount = 5;

// The flag is 0 for forward and 1 for inverse, the same convention LiteralFFT reads.
void Forward(Arrays& a, int32_t n) { FFTTransform(a.re, a.im, n, 0); }
void Inverse(Arrays& a, int32_t n) { FFTTransform(a.re, a.im, n, 1); }

// The data is deterministic per seed. re and im are drawn alternately from one stream, so the draw
// order is part of the data.
void FillRandom(Arrays& a, int32_t n, uint32_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int32_t i = 0; i < n; ++i) {
        a.re[i] = u(rng);
        a.im[i] = u(rng);
    }
}

}  // namespace

TEST(SignalFft, BitIdenticalToTheReferenceLoopAtEverySize) {
    for (int32_t n : AllSizes()) {
        // With -1, FFTTransform must treat a negative flag exactly as LiteralFFT does, which is as
        // an inverse.
        for (int16_t inverse : {int16_t{0}, int16_t{1}, int16_t{-1}}) {
            Arrays fast(n), literal(n);
            // The seed differs per size and flag; for example, n=8 with flag -1 gives 1007.
            FillRandom(fast, n, 1000u + n + inverse);
            // Signed zeros and exact values exercise the twiddle-1 shortcut and -0 arithmetic.
            fast.re[0] = -0.0;
            // n>3 keeps indices 1, n/2 and n-1 distinct from 0 and from each other; n=4 gives 1, 2
            // and 3.
            if (n > 3) {
                fast.im[1] = -0.0;
                fast.re[n / 2] = 0.0;
                fast.im[n - 1] = 1e300;
            }
            // The copy is made after the edits, so both transforms start from identical bits.
            literal = fast;
            FFTTransform(fast.re, fast.im, n, inverse);
            LiteralFFT(literal.re, literal.im, n, inverse);
            // memcmp compares bits, so +0 against -0 fails here even though == would accept it.
            ASSERT_EQ(0, std::memcmp(fast.re.data(), literal.re.data(), n * sizeof(double))) << "n=" << n;
            ASSERT_EQ(0, std::memcmp(fast.im.data(), literal.im.data(), n * sizeof(double))) << "n=" << n;
        }
    }
}

// An inverse transform of another size between two identical forward calls must not change the
// second result.
TEST(SignalFft, RepeatedCallsGiveTheSameBits) {
    // Cached tables must not drift or depend on the sizes transformed in between.
    Arrays a(4096), b(4096);
    FillRandom(a, 4096, 7);
    b = a;
    Forward(a, 4096);
    Arrays other(1024);
    FillRandom(other, 1024, 8);
    Inverse(other, 1024);
    Forward(b, 4096);
    EXPECT_EQ(0, std::memcmp(a.re.data(), b.re.data(), 4096 * sizeof(double)));
    EXPECT_EQ(0, std::memcmp(a.im.data(), b.im.data(), 4096 * sizeof(double)));
}

TEST(SignalFft, ImpulseDcAndSingleBinWithGuardsAtEveryRecordSize) {
    for (int32_t n : RecordSizes()) {
        // The tolerance grows with n because each bin sums n terms; at n=65536 it is about 6.6e-8.
        const double tol = 1e-12 * n;
        // Unit impulse at 0 -> 1 + 0i everywhere.
        Arrays a(n + kGuardCount, kGuard);
        std::fill_n(a.re.begin(), n, 0.0);
        std::fill_n(a.im.begin(), n, 0.0);
        a.re[0] = 1;
        Forward(a, n);
        for (int32_t k = 0; k < n; ++k) {
            // Exact equality holds because only element 0 is nonzero, so every butterfly adds
            // products of zero to it.
            ASSERT_EQ(1.0, a.re[k]) << n << " " << k;
            ASSERT_EQ(0.0, a.im[k]) << n << " " << k;
        }
        // All ones, inverse -> 1 at 0, 0 elsewhere.
        std::fill_n(a.re.begin(), n, 1.0);
        std::fill_n(a.im.begin(), n, 0.0);
        Inverse(a, n);
        // The inverse scales by 1/n first, so the sum of n ones comes back as 1.
        EXPECT_NEAR(1.0, a.re[0], 1e-15);
        for (int32_t k = 1; k < n; ++k) {
            ASSERT_NEAR(0.0, a.re[k], 1e-12) << n << " " << k;
            ASSERT_NEAR(0.0, a.im[k], 1e-12) << n << " " << k;
        }
        // DC forward -> n at bin 0.
        std::fill_n(a.re.begin(), n, 1.0);
        std::fill_n(a.im.begin(), n, 0.0);
        Forward(a, n);
        EXPECT_NEAR(n, a.re[0], tol);
        for (int32_t k = 1; k < n; ++k) ASSERT_NEAR(0.0, std::abs(std::complex<double>(a.re[k], a.im[k])), tol);
        // Sign convention: e^(+i 2 pi 3 n / N) -> N at bin 3 forward.
        for (int32_t t = 0; t < n; ++t) {
            a.re[t] = std::cos(2 * M_PI * 3 * t / n);
            a.im[t] = std::sin(2 * M_PI * 3 * t / n);
        }
        Forward(a, n);
        for (int32_t k = 0; k < n; ++k) {
            // The forward kernel is e^(-i…), so positive frequency 3 lands in bin 3 rather than
            // n-3.
            const double want = k == 3 ? n : 0.0;
            ASSERT_NEAR(want, a.re[k], tol) << n << " " << k;
            ASSERT_NEAR(0.0, a.im[k], tol) << n << " " << k;
        }
        // ... and the inverse of N at bin 3 gives e^(+i 2 pi 3 n / N) back.
        std::fill_n(a.re.begin(), n, 0.0);
        std::fill_n(a.im.begin(), n, 0.0);
        // The 1/n scaling in the inverse turns amplitude n back into unit amplitude.
        a.re[3] = n;
        Inverse(a, n);
        for (int32_t t = 0; t < n; ++t) {
            ASSERT_NEAR(std::cos(2 * M_PI * 3 * t / n), a.re[t], 1e-12) << n << " " << t;
            ASSERT_NEAR(std::sin(2 * M_PI * 3 * t / n), a.im[t], 1e-12) << n << " " << t;
        }
        // The guards are checked once, after all five transforms on this array.
        for (int g = 0; g < kGuardCount; ++g) {
            ASSERT_EQ(kGuard, a.re[n + g]);
            ASSERT_EQ(kGuard, a.im[n + g]);
        }
    }
}

TEST(SignalFft, RoundTripRestoresTheInputAtEverySize) {
    for (int32_t n : AllSizes()) {
        Arrays a(n), orig(n);
        FillRandom(a, n, 99u + n);
        orig = a;
        Forward(a, n);
        Inverse(a, n);
        for (int32_t i = 0; i < n; ++i) {
            ASSERT_NEAR(orig.re[i], a.re[i], 1e-13) << n << " " << i;
            ASSERT_NEAR(orig.im[i], a.im[i], 1e-13) << n << " " << i;
        }
    }
}

TEST(SignalFft, AgreesWithADirectDftAtSmallSizes) {
    for (int32_t n = 2; n <= 512; n *= 2) {
        for (int16_t inverse : {int16_t{0}, int16_t{1}}) {
            Arrays a(n);
            FillRandom(a, n, 5u * n + inverse);
            std::vector<std::complex<long double>> x(n);
            for (int32_t i = 0; i < n; ++i) x[i] = {a.re[i], a.im[i]};
            FFTTransform(a.re, a.im, n, inverse);
            // The direct DFT is summed in long double. (t·k) mod n keeps each angle below 2π; for
            // n=8, t=3, k=5, this gives 15 mod 8 = 7.
            const long double sign = inverse ? 1.0L : -1.0L;
            const long double pi2 = 6.283185307179586476925286766559L;
            for (int32_t k = 0; k < n; ++k) {
                std::complex<long double> sum = 0;
                for (int32_t t = 0; t < n; ++t) {
                    const long double ang = sign * pi2 * ((static_cast<long long>(t) * k) % n) / n;
                    sum += x[t] * std::complex<long double>(std::cos(ang), std::sin(ang));
                }
                if (inverse) sum /= static_cast<long double>(n);
                ASSERT_NEAR(static_cast<double>(sum.real()), a.re[k], 1e-12 * n) << n << " " << k;
                ASSERT_NEAR(static_cast<double>(sum.imag()), a.im[k], 1e-12 * n) << n << " " << k;
            }
        }
    }
}

// Bad sizes (0, negative, or 12, which is not a power of two) give invalid-call. 131072, or 32
// with a capacity of 16, gives subscript. NaN, infinity or 1e308 in the input gives overflow. The
// arrays must be unchanged byte for byte in every case.
TEST(SignalFft, RefusesSizesAndInputsItCannotTransformAndLeavesTheArrays) {
    struct Case {
        int32_t n;
        size_t cap;
        double poison;  // written to element 0 (0 = none)
        int error;
    };
    const Case cases[] = {
        {0, 16, 0, kErrInvalidCall},       {-8, 16, 0, kErrInvalidCall},
        {12, 16, 0, kErrInvalidCall},      {131072, 131072, 0, kErrSubscript},
        {32, 16, 0, kErrSubscript},        {16, 16, NAN, kErrOverflow},
        {16, 16, INFINITY, kErrOverflow},  {16, 16, 1e308, kErrOverflow},
    };
    for (const Case& c : cases) {
        // 0.25 is a nonzero fill, so any write by a refused call shows in the comparison.
        Arrays a(c.cap, 0.25);
        if (c.poison != 0) a.re[0] = c.poison;
        Arrays before = a;
        try {
            FFTTransform(a.re, a.im, c.n, 0);
            ADD_FAILURE() << "no error for n=" << c.n;
        } catch (const QuellonError& e) {
            EXPECT_EQ(c.error, e.number) << "n=" << c.n;
        }
        EXPECT_EQ(0, std::memcmp(a.re.data(), before.re.data(), c.cap * sizeof(double)));
        EXPECT_EQ(0, std::memcmp(a.im.data(), before.im.data(), c.cap * sizeof(double)));
    }
}

// FFTCalc with the bad size 12 reports through the host under the FFTSolve title and does not
// throw. FFTInvCalc with 16 then adds no box.
TEST(SignalFft, TrappedProceduresReportUnderTheirOwnTitles) {
    ScriptedHost host;
    std::vector<double> re(16, 1.0), im(16, 0.0);
    host.Expect("ERROR in FFTSolve of FFT");
    FFTCalc(host, re, im, 12);
    ASSERT_EQ(1u, host.boxes.size());
    EXPECT_EQ("ERROR in FFTSolve of FFT", host.boxes[0].title);
    EXPECT_EQ("Error: 5. Invalid procedure call or argument", host.boxes[0].text);
    FFTInvCalc(host, re, im, 16);
    EXPECT_EQ(1u, host.boxes.size());
    // re is still all ones after the refused call, so the inverse of all ones gives 1 at index 0.
    EXPECT_NEAR(1.0, re[0], 1e-15);
}
