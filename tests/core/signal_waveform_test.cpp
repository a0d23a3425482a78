// Sample rate, aliasing warning, Roundit, time responses and the excitation convolution.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "model/session.h"
#include "signal/convolve.h"
#include "signal/sample_rate.h"
#include "signal/waveform.h"
#include "util/host.h"

using namespace quellon;

namespace {

struct SignalFixture : ::testing::Test {
    ScriptedHost host;
    Session s{host};

    // A design band and record; runs SampleRate as the design reader would. sampleRateBox: the
    // report the band makes SampleRate show, when it is one it cannot take.
    void Band(double lo, double hi, int32_t nf, int32_t nt, bool sampleRateBox = false) {
        if (sampleRateBox) host.Expect("ERROR in SampleRate of FFT");
        Design& d = s.design;
        d.FreqLow = lo;
        d.FreqHigh = hi;
        d.NumFreqPoints = nf;
        d.NumTimePoints = nt;
        d.FreqUnitScale = 1e6f;
        d.FreqUnitName = "MHz";
        sampleRateOk = SampleRate(s);
    }
    bool sampleRateOk = false;
    void SetWork(int32_t k, double re, double im = 0) { s.plot.WorkData[k] = {re, im}; }
    void ExpectBox(const std::string& title, const std::string& text) {
        ASSERT_FALSE(host.boxes.empty()) << "expected " << title << ": " << text;
        EXPECT_EQ(title, host.boxes.back().title);
        EXPECT_EQ(text, host.boxes.back().text);
    }
    void ExpectAllFinite(const std::vector<double>& v) {
        for (size_t i = 0; i < v.size(); ++i) ASSERT_TRUE(std::isfinite(v[i])) << i;
    }
};

}  // namespace

// ---- SampleRate -----------------------------------------------------------------------------

TEST_F(SignalFixture, SampleRateDerivesTheRecordAndTexts) {
    Band(1e6, 10e6, 500, 1024);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_DOUBLE_EQ(18000, s.sig.FreqStep);
    EXPECT_DOUBLE_EQ(18.432e6, s.sig.SampleFreq);
    EXPECT_EQ(0, s.sig.TimeStart);
    EXPECT_DOUBLE_EQ(1023 / 18.432e6, s.sig.TMax);
    EXPECT_EQ("1.0", s.sig.FreqLowText);
    EXPECT_EQ("10.0", s.sig.FreqHighText);
    // 256 points at 25.6 MHz: 255 / 25.6 us.
    Band(0, 12.8e6, 128, 256);
    EXPECT_DOUBLE_EQ(25.6e6, s.sig.SampleFreq);
    EXPECT_NEAR(9.9609375e-6, s.sig.TMax, 1e-20);
}

TEST_F(SignalFixture, SampleRateFaultsAreReportedAndKeepWhatWasComputed) {
    struct Case {
        double lo, hi;
        int32_t nf, nt;
        std::string text;
        double freqStep;  // expected afterwards (NAN: the previous value kept)
    };
    const Case cases[] = {
        {1e6, 2e6, 0, 1024, "Error: 11. Division by zero", NAN},
        {1e6, 1e6, 0, 1024, "Error: 6. Overflow", NAN},
        {1e6, 2e6, 100, 0, "Error: 11. Division by zero", 1e4},
    };
    for (const Case& c : cases) {
        s.sig.FreqStep = 123;
        host.boxes.clear();
        Band(c.lo, c.hi, c.nf, c.nt, true);
        EXPECT_FALSE(sampleRateOk);
        ExpectBox("ERROR in SampleRate of FFT", c.text);
        EXPECT_EQ(std::isnan(c.freqStep) ? 123 : c.freqStep, s.sig.FreqStep);
        EXPECT_TRUE(std::isfinite(s.sig.SampleFreq) && std::isfinite(s.sig.TMax));
    }
}

TEST_F(SignalFixture, SampleRateRegeneratesAShownBurstUnscaled) {
    Design& d = s.design;
    d.ExciteType = 1;
    d.GenWaveType = 1;
    d.GenFreq = 1e6;
    d.GenCycles = 2;
    d.GenDelay = 0;
    d.GenPhase = 0;
    d.GenPoints = 100;
    d.ExciteLastIndex = 100;
    std::fill(d.ExciteWfm.begin(), d.ExciteWfm.end(), 7.0);
    s.plot.TimeUnitScale = 1e-6;
    s.plot.PlotNo = 16;  // impulse response: nothing regenerated
    Band(0, 4e6, 100, 1024);
    EXPECT_EQ(7.0, d.ExciteWfm[5]);
    for (int16_t plot : {17, 27, 34}) {
        std::fill(d.ExciteWfm.begin(), d.ExciteWfm.end(), 7.0);
        s.plot.PlotNo = plot;
        Band(0, 4e6, 100, 1024);  // fs = 40.96 MHz
        const double fs = s.sig.SampleFreq;
        EXPECT_EQ(0.0, d.ExciteWfm[0]);
        EXPECT_NEAR(std::sin(10 * 2 * M_PI * 1e6 / fs), d.ExciteWfm[10], 1e-12);
        EXPECT_EQ(0.0, d.ExciteWfm[100]);  // the burst ends at sample 82
        EXPECT_EQ(0.0, d.ExciteWfm[101]);
        EXPECT_EQ(0.0, d.ExciteWfm[65535]);
    }
    EXPECT_TRUE(host.boxes.empty());
}

// A burst is regenerated whole or not at all: a generator that fails leaves the stored samples
// (never samples of an earlier waveform left in the work buffer), and a point count that differs
// from the stored last index gives the whole new burst.
TEST_F(SignalFixture, ABurstIsRegeneratedWholeOrTheStoredOneStays) {
    Design& d = s.design;
    d.ExciteType = 1;
    d.GenWaveType = 1;
    d.GenFreq = 0;  // the generator divides by it
    d.GenCycles = 2;
    d.GenPoints = 63;
    d.ExciteLastIndex = 63;
    for (int i = 0; i < kWfmCap; ++i) d.ExciteWfm[i] = i <= 63 ? 0.5 : 0.0;
    std::fill(s.sig.ExciteTemp.begin(), s.sig.ExciteTemp.end(), 9.0);  // an earlier waveform
    s.plot.TimeUnitScale = 1e-6;
    s.plot.PlotNo = 17;
    host.Expect("ERROR in CalcExciteWfm of frmExcite");
    Band(0, 4e6, 100, 1024);
    EXPECT_FALSE(sampleRateOk);
    EXPECT_EQ(d.ExciteLastIndex, 63);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(d.ExciteWfm[i], i <= 63 ? 0.5 : 0.0) << i;

    d.GenFreq = 1e6;
    d.GenPoints = 120;  // more points than stored: the burst comes whole, with its last index
    std::fill(s.sig.ExciteTemp.begin(), s.sig.ExciteTemp.end(), 9.0);
    Band(0, 4e6, 100, 1024);
    EXPECT_TRUE(sampleRateOk);
    EXPECT_EQ(d.ExciteLastIndex, 120);
    EXPECT_EQ(d.GenPoints, 120);
    for (int i = 83; i <= 120; ++i) ASSERT_EQ(d.ExciteWfm[i], 0.0) << i;  // after the burst's 2 cycles
    EXPECT_EQ(d.ExciteWfm[121], 0.0);
}

// ---- ValidIFT and Roundit -------------------------------------------------------------------

TEST_F(SignalFixture, AliasWarningHasItsTextStyleAndAnswers) {
    Band(1e6, 10e6, 500, 1024);  // 18.432 MHz < 20 MHz
    const std::string text =
        "Frequency limits are currently 1 to 10MHz.\n\r"
        "No. of points in frequency and time domains: 500; 1024.\n\r"
        "The resultant waveform sample rate is 18.432MHz.\n\r"
        "The time waveform will be undersampled, which will result in aliasing.\n\r"
        "To avoid undersampling, you must enter an upper frequency limit which is\n\r"
        "at least 42.666 x (lower frequency limit).  Using a factor of 2 x (lower\n\r"
        "limit) will result in a more satisfactory waveform plot in most cases.\n\r\n\r"
        "Choose OK to continue, Cancel to exit.";
    struct Case {
        std::optional<Answer> answer;  // nullopt: Enter on the default button
        Flag abort;
    };
    for (const Case& c : {Case{Answer::Ok, kFalse}, Case{Answer::Cancel, kTrue}, Case{std::nullopt, kTrue}}) {
        host.boxes.clear();
        // Enter answers with the box's default button.
        host.Expect("WARNING:  ALIASING ERROR", c.answer.value_or(DefaultAnswer(273)));
        Flag abort = 99;
        ValidIFT(s, abort);
        ASSERT_EQ(1u, host.boxes.size());
        EXPECT_EQ("WARNING:  ALIASING ERROR", host.boxes[0].title);
        EXPECT_EQ(273, host.boxes[0].style);
        EXPECT_EQ(text, host.boxes[0].text);
        EXPECT_EQ(c.abort, abort);
    }
}

TEST_F(SignalFixture, AliasThresholdAndFactorCases) {
    struct Case {
        double lo, hi;
        int32_t nf, nt;
        bool warned;
        std::string factorOrError;  // the factor's text in line 6, or the error box text
    };
    const Case cases[] = {
        {0, 10e6, 500, 1000, false, ""},                                // 2 FreqHigh = SampleFreq exactly
        {0, 10e6, 500, 1024, false, ""},
        {1e6, 10e6, 600, 1024, true, "at least -5.818 x"},               // negative factor keeps its sign
        {1e6, 10e6, 512, 1024, false, "Error: 11. Division by zero"},    // NumTimePoints = 2 NumFreqPoints
    };
    for (const Case& c : cases) {
        host.boxes.clear();
        Band(c.lo, c.hi, c.nf, c.nt);
        host.answers.push_back(Answer::Ok);
        Flag abort = 99;
        ValidIFT(s, abort);
        host.answers.clear();
        EXPECT_EQ(kFalse, abort) << c.nf;
        if (c.factorOrError.rfind("Error", 0) == 0) {
            ASSERT_EQ(1u, host.boxes.size());
            ExpectBox("ERROR in ValidIFT of FFT", c.factorOrError);
        } else if (c.warned) {
            ASSERT_EQ(1u, host.boxes.size());
            EXPECT_NE(std::string::npos, host.boxes[0].text.find(c.factorOrError)) << host.boxes[0].text;
        } else {
            EXPECT_TRUE(host.boxes.empty()) << c.nt;
        }
    }
}

TEST(SignalRoundit, CutsTowardZero) {
    ScriptedHost host;
    struct Case {
        double x;
        int32_t n;
        double want;
    };
    for (const Case& c : {Case{2.71828, 3, 2.718}, Case{-1.7777, 3, -1.777}, Case{1024.0 / 24, 3, 42.666},
                          Case{5.999, 0, 5}, Case{-0.0004, 3, 0}, Case{1234.5, -2, 1200}}) {
        EXPECT_DOUBLE_EQ(c.want, Roundit(host, c.x, c.n)) << c.x;
    }
    EXPECT_TRUE(host.boxes.empty());
    host.Expect("ERROR in Roundit of FFT");
    EXPECT_EQ(0, Roundit(host, 1e300, 10));
    ASSERT_EQ(1u, host.boxes.size());
    EXPECT_EQ("ERROR in Roundit of FFT", host.boxes[0].title);
    EXPECT_EQ("Error: 6. Overflow", host.boxes[0].text);
}

// ---- Waveform -------------------------------------------------------------------------------

TEST_F(SignalFixture, FlatBandFromZeroGivesASymmetricSinc) {
    Band(0, 1e6, 100, 1024);
    for (int k = 0; k <= 100; ++k) SetWork(k, 1);
    Waveform(s);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(kFalse, s.sig.IFTAborted);
    EXPECT_NEAR(2.0 * 101 / 1024, s.sig.ImpulseRe[0], 1e-15);
    for (int n = 1; n < 512; ++n) ASSERT_NEAR(s.sig.ImpulseRe[n], s.sig.ImpulseRe[1024 - n], 1e-14) << n;
    for (int n = 1; n < 512; ++n) ASSERT_NEAR(-s.sig.ImpulseIm[n], s.sig.ImpulseIm[1024 - n], 1e-14) << n;
}

TEST_F(SignalFixture, NoOffsetCorrectionUpToTheThreshold) {
    // FreqLow 0 and FreqLow 0.00001 Hz: the same bits.
    std::vector<double> re0, im0;
    for (double lo : {0.0, 0.00001}) {
        Band(lo, 1e6, 100, 1024);
        for (int k = 0; k <= 100; ++k) SetWork(k, std::cos(k * 0.1), std::sin(k * 0.05));
        Waveform(s);
        if (re0.empty()) {
            re0 = s.sig.ImpulseRe;
            im0 = s.sig.ImpulseIm;
        } else {
            EXPECT_EQ(0, std::memcmp(re0.data(), s.sig.ImpulseRe.data(), 1024 * sizeof(double)));
            EXPECT_EQ(0, std::memcmp(im0.data(), s.sig.ImpulseIm.data(), 1024 * sizeof(double)));
        }
    }
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(SignalFixture, SingleBinLandsAtItsTrueFrequency) {
    struct Case {
        double lo, hi;
        int32_t nf, nt, k0;
    };
    for (const Case& c : {Case{1e6, 2e6, 100, 1024, 37}, Case{0.5e6, 3.3e6, 777, 4096, 0},
                          Case{0, 10e6, 16000, 65536, 16000}}) {
        Band(c.lo, c.hi, c.nf, c.nt);
        std::fill(s.plot.WorkData.begin(), s.plot.WorkData.end(), Cpx{});
        SetWork(c.k0, 1);
        Waveform(s);
        const double f = c.lo + c.k0 * s.sig.FreqStep, fs = s.sig.SampleFreq, amp = 2.0 / c.nt;
        for (int32_t n = 0; n < c.nt; n += 1 + c.nt / 512) {
            const double ang = 2 * M_PI * f * n / fs;
            ASSERT_NEAR(amp * std::cos(ang), s.sig.ImpulseRe[n], 1e-9 * amp) << c.nt << " " << n;
            ASSERT_NEAR(amp * std::sin(ang), s.sig.ImpulseIm[n], 1e-9 * amp) << c.nt << " " << n;
        }
    }
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(SignalFixture, CancelAtTheWarningLeavesTheRecordUntouched) {
    Band(1e6, 10e6, 500, 1024);
    for (int k = 0; k <= 500; ++k) SetWork(k, 1);
    for (int n = 0; n < kWfmCap; ++n) s.sig.ImpulseRe[n] = s.sig.ImpulseIm[n] = n * 0.5;
    const std::vector<double> re = s.sig.ImpulseRe, im = s.sig.ImpulseIm;
    host.answers.push_back(Answer::Cancel);
    Waveform(s);
    EXPECT_EQ(kTrue, s.sig.IFTAborted);
    EXPECT_EQ(re, s.sig.ImpulseRe);
    EXPECT_EQ(im, s.sig.ImpulseIm);
    // OK goes on and clears the flag.
    host.answers.push_back(Answer::Ok);
    Waveform(s);
    EXPECT_EQ(kFalse, s.sig.IFTAborted);
    EXPECT_NE(re, s.sig.ImpulseRe);
}

TEST_F(SignalFixture, WaveformFaultsAreRunTimeErrorsAndNeverNonFinite) {
    // Equal limits: omega divides by zero (the sample rate is set by hand to pass the check).
    Band(1e6, 1e6, 100, 1024, true);
    s.sig.SampleFreq = 1e9;
    host.boxes.clear();
    SetWork(0, 1);
    host.Expect("ERROR in WaveformIFT of FFT");
    Waveform(s);
    ExpectBox("ERROR in WaveformIFT of FFT", "Error: 11. Division by zero");
    ExpectAllFinite(s.sig.ImpulseRe);

    // A hostile stored response near the top of the double range overflows when doubled.
    Band(0, 1e6, 100, 1024);
    host.boxes.clear();
    SetWork(3, 1e308);
    host.Expect("ERROR in Waveform of FFT");
    Waveform(s);
    ExpectBox("ERROR in Waveform of FFT", "Error: 6. Overflow");
    ExpectAllFinite(s.sig.ImpulseRe);
    ExpectAllFinite(s.sig.ImpulseIm);

    // Large but doubling safely: the inverse transform scales it down first and goes through.
    host.boxes.clear();
    SetWork(3, 4e307);
    SetWork(4, -4e307);
    Waveform(s);
    EXPECT_TRUE(host.boxes.empty());
    ExpectAllFinite(s.sig.ImpulseRe);

    // A record size beyond the arrays never reaches them.
    SetWork(3, 0);
    SetWork(4, 0);
    s.design.NumTimePoints = 131072;
    s.sig.SampleFreq = 1e12;
    host.boxes.clear();
    host.Expect("ERROR in Waveform of FFT");
    Waveform(s);
    ExpectBox("ERROR in Waveform of FFT", "Error: 9. Subscript out of range");
}

// ---- Convolve -------------------------------------------------------------------------------

TEST_F(SignalFixture, UnitImpulseExcitationReproducesTheImpulseResponse) {
    struct Case {
        double lo, hi;
        int32_t nf, nt, shift;
    };
    // The second band starts on the record's grid (1 MHz = 100 steps of 10 kHz).
    for (const Case& c : {Case{0, 1e6, 100, 1024, 0}, Case{1e6, 2e6, 100, 1024, 100}}) {
        Band(c.lo, c.hi, c.nf, c.nt);
        for (int k = 0; k <= c.nf; ++k) SetWork(k, std::exp(-0.001 * (k - 50) * (k - 50)), 0.01 * k);
        std::fill(s.design.ExciteWfm.begin(), s.design.ExciteWfm.end(), 0.0);
        s.design.ExciteWfm[0] = 1;
        Waveform(s);
        Convolve(s);
        EXPECT_TRUE(host.boxes.empty());
        EXPECT_EQ(c.shift, s.sig.SpecShift);
        for (int32_t n = 0; n < c.nt; ++n) {
            ASSERT_NEAR(s.sig.ImpulseRe[n], s.sig.ExcRespRe[n], 1e-13) << n;
            ASSERT_NEAR(s.sig.ImpulseIm[n], s.sig.ExcRespIm[n], 1e-13) << n;
        }
        for (int32_t k = 0; k <= c.nf; ++k) {
            ASSERT_NEAR(s.sig.ImpulseSpecDb[k], s.sig.ExcRespSpecDb[k], 1e-9) << k;
            ASSERT_NEAR(0.0, s.sig.ExciteSpecDb[k], 1e-9) << k;  // |E| = 1
            // The impulse spectrum is the stored response doubled, at its own frequency.
            const Cpx h = s.plot.WorkData[k];
            ASSERT_NEAR(10 * std::log10(4 * (h.re * h.re + h.im * h.im)), s.sig.ImpulseSpecDb[k], 1e-7) << k;
        }
    }
}

TEST_F(SignalFixture, ExcitationImaginaryPartIsItsHilbertTransform) {
    Band(0, 1e6, 100, 1024);
    for (int n = 0; n < 1024; ++n) s.design.ExciteWfm[n] = std::cos(2 * M_PI * 5 * n / 1024) + 0.25;
    Waveform(s);
    Convolve(s);
    for (int n = 0; n < 1024; ++n)
        ASSERT_NEAR(std::sin(2 * M_PI * 5 * n / 1024), s.sig.ExciteIm[n], 1e-12) << n;
}

TEST_F(SignalFixture, ZeroSpectraReadMinus380DbAndStaleBinsNeverLeakIn) {
    // The band reaches past a 256-point record (the user went on at the warning): bins from 256 on
    // are zero, whatever an earlier, longer record left there.
    Band(1e6, 10e6, 900, 256);
    for (int k = 0; k <= 900; ++k) SetWork(k, 1);
    std::fill(s.sig.SpecWorkRe.begin(), s.sig.SpecWorkRe.end(), 5.0);
    std::fill(s.sig.ExciteWork.begin(), s.sig.ExciteWork.end(), 5.0);
    std::fill(s.design.ExciteWfm.begin(), s.design.ExciteWfm.end(), 0.0);
    host.answers.push_back(Answer::Ok);
    Waveform(s);
    Convolve(s);
    EXPECT_EQ(1u, host.boxes.size());  // the warning only
    EXPECT_EQ(100, s.sig.SpecShift);
    for (int k = 0; k <= 900; ++k) ASSERT_EQ(-380.0, s.sig.ExciteSpecDb[k]) << k;
    for (int k = 156; k <= 900; ++k) ASSERT_EQ(-380.0, s.sig.ImpulseSpecDb[k]) << k;
    for (int k = 0; k <= 900; ++k) ASSERT_EQ(-380.0, s.sig.ExcRespSpecDb[k]) << k;
}

// A valid grid whose first bin lies just below 2^31: the band's last bin would overflow a 32-bit
// index. It is refused as out of range before any index is formed.
TEST_F(SignalFixture, ConvolveBandIndicesNeverOverflow) {
    // shift = FreqLow x NumFreqPoints / (FreqHigh - FreqLow) = 2147483520; + 16000 passes 2^31.
    Band(134217.72, 134218.72, 16000, 256);
    ASSERT_TRUE(sampleRateOk);
    host.Expect("ERROR in Convolve of FFT");
    Convolve(s);
    ASSERT_EQ(1u, host.boxes.size());
    EXPECT_EQ("Error: 9. Subscript out of range", host.boxes[0].text);
}

TEST_F(SignalFixture, ConvolveFaultsAreRunTimeErrorsAndFinite) {
    struct Case {
        double lo, hi;
        int32_t nf, nt;
        double sampleFreq;  // 0: as SampleRate computes it
        std::string text;
    };
    const Case cases[] = {
        {1e8, 1.001e8, 100, 256, 0, "Error: 9. Subscript out of range"},  // band far beyond the arrays
        {1e6, 2e6, 100, 256, -1, "Error: 11. Division by zero"},         // no sample rate
    };
    for (const Case& c : cases) {
        Band(c.lo, c.hi, c.nf, c.nt);
        std::fill(s.design.ExciteWfm.begin(), s.design.ExciteWfm.end(), 0.0);
        if (c.sampleFreq != 0) s.sig.SampleFreq = c.sampleFreq < 0 ? 0 : c.sampleFreq;
        host.boxes.clear();
        host.Expect("ERROR in Convolve of FFT");
        Convolve(s);
        ExpectBox("ERROR in Convolve of FFT", c.text);
        ExpectAllFinite(s.sig.ExcRespRe);
        ExpectAllFinite(s.sig.ImpulseSpecDb);
    }
    // An excitation too large to transform: the forward transform refuses it, and the product's
    // power then overflows; everything left behind is finite.
    Band(0, 1e6, 100, 256);
    SetWork(1, 1);
    Waveform(s);
    s.design.ExciteWfm[0] = s.design.ExciteWfm[1] = 1e308;
    host.boxes.clear();
    host.Expect("ERROR in FFTSolve of FFT");
    host.Expect("ERROR in Convolve of FFT");
    Convolve(s);
    ASSERT_EQ(2u, host.boxes.size());
    EXPECT_EQ("ERROR in FFTSolve of FFT", host.boxes[0].title);
    EXPECT_EQ("Error: 6. Overflow", host.boxes[0].text);
    EXPECT_EQ("ERROR in Convolve of FFT", host.boxes[1].title);
    EXPECT_EQ("Error: 6. Overflow", host.boxes[1].text);
    for (auto* v : {&s.sig.ExcRespRe, &s.sig.ExcRespIm, &s.sig.ExciteIm, &s.sig.ImpulseSpecDb,
                    &s.sig.ExciteSpecDb, &s.sig.ExcRespSpecDb})
        ExpectAllFinite(*v);
}
