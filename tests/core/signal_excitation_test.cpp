// Tone bursts, unit-peak scaling, excitation files, the dialog's copy and convolution switch, the
// time display unit and the signal hooks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/session.h"
#include "signal/excitation.h"
#include "signal/sample_rate.h"
#include "signal/signal_hooks.h"
#include "signal/time_scale.h"
#include "util/host.h"

using namespace quellon;
namespace fs = std::filesystem;

namespace {

// Gives each test one scripted host and one session. Burst loads the tone-burst parameters into
// the Temp fields and runs the generator.
struct ExciteFixture : ::testing::Test {
    ScriptedHost host;
    Session s{host};

    // last is TempLastIndex L, so samples 0 to L are written. shape 2 gives the square burst, as
    // the test below shows.
    void Burst(double sampleFreq, float f, float cycles, float delay, float phase, int32_t last, int16_t shape = 1) {
        SignalState& g = s.sig;
        g.SampleFreq = sampleFreq;
        g.TempSource = 1;
        g.TempWaveType = shape;
        g.TempFreq = f;
        g.TempCycles = cycles;
        g.TempDelay = delay;
        g.TempPhase = phase;
        g.TempLastIndex = last;
        // The 9.0 fill shows which samples the generator actually wrote.
        std::fill(g.ExciteTemp.begin(), g.ExciteTemp.end(), 9.0);  // stale values must not survive
        // generated keeps the generator's result so the fault cases can check it after Burst
        // returns.
        generated = CalcExciteWfm(s);
    }
    bool generated = false;
    double T(int i) const { return s.sig.ExciteTemp[i]; }
};

}  // namespace

// ---- CalcExciteWfm --------------------------------------------------------------------------

TEST_F(ExciteFixture, SineBurstStartsAtItsPhaseAndEndsAfterItsCycles) {
    // 80 MHz divided by 10 MHz gives 8 samples per cycle, so 2 cycles span samples 0 to 16. With
    // phase 90 the burst follows cos, and T(0) is 1.
    Burst(80e6, 10e6, 2, 0, 90, 64);  // f = fs/8
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_NEAR(1.0, T(0), 1e-14);
    for (int i = 0; i <= 16; ++i) EXPECT_NEAR(std::cos(2 * M_PI * i / 8), T(i), 1e-6) << i;
    for (int i = 17; i <= 64; ++i) EXPECT_EQ(0.0, T(i)) << i;
    EXPECT_EQ(9.0, T(65));  // beyond L untouched
}

TEST_F(ExciteFixture, SquareBurstIsTheSignOfTheSine) {
    Burst(80e6, 10e6, 2, 0, 90, 64);
    const std::vector<double> sine(s.sig.ExciteTemp.begin(), s.sig.ExciteTemp.begin() + 65);
    Burst(80e6, 10e6, 2, 0, 90, 64, 2);
    // The square wave is the sign of the sine, taken sample by sample from the sine burst just
    // saved.
    for (int i = 0; i <= 64; ++i) EXPECT_EQ(sine[i] > 0 ? 1.0 : sine[i] < 0 ? -1.0 : 0.0, T(i)) << i;
    // An exact zero of the sine stays 0.
    Burst(80e6, 10e6, 1, 0, 0, 64, 2);
    EXPECT_EQ(0.0, T(0));
    EXPECT_EQ(1.0, T(1));
}

TEST_F(ExciteFixture, DelaysPlaceAndPhaseTheBurst) {
    // A delay beyond the waveform: only sample L, at the start phase.
    Burst(80e6, 10e6, 2, 1e-3, 30, 100);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(0.0, T(i)) << i;
    EXPECT_EQ(std::sin(static_cast<double>(static_cast<float>(30 * 3.14159265358979 / 180))), T(100));
    // A fractional delay of 2.3 samples: the burst starts at sample 2, timed from 2.3.
    Burst(80e6, 10e6, 1, static_cast<float>(2.3 / 80e6), 0, 100);
    // dS repeats the generator's float arithmetic for the delay in samples, so the expected T(2)
    // is timed from 2 - dS and matches to 1e-15.
    const double dS = static_cast<float>(static_cast<float>(2.3 / 80e6) * 80e6);
    EXPECT_EQ(0.0, T(1));
    EXPECT_NEAR(std::sin((2 - dS) * 6.28318530717958 * 10e6 / 80e6), T(2), 1e-15);
    EXPECT_NE(0.0, T(10));
    EXPECT_EQ(0.0, T(11));  // floor(8 + 2.3 + 0.5) = 10 is the last burst sample
    // More cycles than the waveform holds: cut at L.
    Burst(80e6, 10e6, 1000, 0, 90, 64);
    EXPECT_NE(0.0, T(64));
    EXPECT_EQ(9.0, T(65));
}

TEST_F(ExciteFixture, GeneratorFaultsAreReportedWithoutTouchingMemoryBeyondTheArray) {
    struct Case {
        double fs;
        float f, cycles, delay;
        int32_t last;
        std::string text;
    };
    // Zero frequency gives error 11, and a 0/0 sample step gives 6. A negative delay gives 9. 1e35
    // s times 80e6 exceeds single range and gives 6. L = 65536 gives 9. Each raises one box and
    // returns false.
    const Case cases[] = {
        {80e6, 0, 2, 0, 64, "Error: 11. Division by zero"},       // zero frequency
        {0, 10e6, 2, 0, 64, "Error: 6. Overflow"},                // zero sample rate: 0 / 0
        {80e6, 10e6, 2, -1e-6, 64, "Error: 9. Subscript out of range"},  // negative delay
        {80e6, 10e6, 2, 1e35f, 64, "Error: 6. Overflow"},         // delay beyond single range in samples
        {80e6, 10e6, 2, 0, 65536, "Error: 9. Subscript out of range"},
    };
    for (const Case& c : cases) {
        host.boxes.clear();
        host.Expect("ERROR in CalcExciteWfm of frmExcite");
        Burst(c.fs, c.f, c.cycles, c.delay, 0, c.last);
        EXPECT_FALSE(generated) << c.text;
        ASSERT_EQ(1u, host.boxes.size()) << c.text;
        EXPECT_EQ("ERROR in CalcExciteWfm of frmExcite", host.boxes[0].title);
        EXPECT_EQ(c.text, host.boxes[0].text);
    }
    // Not the tone-burst source: nothing happens.
    host.boxes.clear();
    // Any source other than the tone burst leaves ExciteTemp untouched and returns true.
    s.sig.TempSource = 2;
    s.sig.ExciteTemp[0] = 4;
    EXPECT_TRUE(CalcExciteWfm(s));
    EXPECT_EQ(4.0, T(0));
    EXPECT_TRUE(host.boxes.empty());
}

// ---- Unit-peak scaling ----------------------------------------------------------------------

TEST_F(ExciteFixture, UnitPeakScaling) {
    struct Case {
        std::vector<double> in;
        int32_t last;
        std::vector<double> out;
        int32_t lastAfter;
    };
    // Samples 0 to L are divided by the peak magnitude, with sign kept: {0.5, -2, 1} over 2 gives
    // {0.25, -1, 0.5}. All zeros use a peak of 1. L = 0 is raised to 1, so only -4 and 2 are
    // scaled and 6 is not. L = -1 does nothing.
    const Case cases[] = {
        {{0.5, -2, 1}, 2, {0.25, -1, 0.5}, 2},
        {{2, -2, 1}, 2, {1, -1, 0.5}, 2},         // a tie takes the maximum
        {{0, 0, 0}, 2, {0, 0, 0}, 2},             // all zero: peak 1
        {{-4, 2, 6}, 0, {-1, 0.5, 6}, 1},         // L = 0 becomes 1
        {{3, 3, 3}, -1, {3, 3, 3}, -1},           // nothing to scale
    };
    for (const Case& c : cases) {
        std::fill(s.sig.ExciteTemp.begin(), s.sig.ExciteTemp.end(), 0.0);
        std::copy(c.in.begin(), c.in.end(), s.sig.ExciteTemp.begin());
        s.sig.TempLastIndex = c.last;
        EXPECT_TRUE(ScaleToUnitPeak(s));
        EXPECT_EQ(c.lastAfter, s.sig.TempLastIndex);
        for (size_t i = 0; i < c.out.size(); ++i) EXPECT_EQ(c.out[i], T(static_cast<int>(i))) << i;
    }
    // An L past the array is reported under the PreviewExcite title and returns false.
    s.sig.TempLastIndex = 70000;
    host.Expect("ERROR in PreviewExcite of frmExcite");
    EXPECT_FALSE(ScaleToUnitPeak(s));
    ASSERT_EQ(1u, host.boxes.size());
    EXPECT_EQ("ERROR in PreviewExcite of frmExcite", host.boxes[0].title);
}

// ---- CopyExciteToTemp -----------------------------------------------------------------------

TEST_F(ExciteFixture, CopyTakesTheDesignsSettingsAndChoosesATimeUnitOnce) {
    Design& d = s.design;
    d.ExciteType = 1;
    d.GenWaveType = 2;
    d.GenFreq = 5e6;
    d.GenCycles = 3;
    d.GenDelay = 1e-6f;
    d.GenPhase = 45;
    d.GenPoints = 512;
    d.NumTimePoints = 1024;
    s.sig.SampleFreq = 18.432e6;
    s.plot.TimeWindowPct = 20;  // floor(204.8) / 18.432 MHz = 11 us
    // With ExciteType 1 the Gen fields are copied and L = GenPoints. The unit comes from
    // floor(1024 x 20%) = 204 samples divided by 18.432 MHz, about 11 us, which gives usec.
    EXPECT_TRUE(CopyExciteToTemp(s));
    EXPECT_EQ(1, s.sig.TempSource);
    EXPECT_EQ(2, s.sig.TempWaveType);
    EXPECT_EQ(5e6f, s.sig.TempFreq);
    EXPECT_EQ(3.0f, s.sig.TempCycles);
    EXPECT_EQ(1e-6f, s.sig.TempDelay);
    EXPECT_EQ(45.0f, s.sig.TempPhase);
    EXPECT_EQ(512, s.sig.TempLastIndex);
    EXPECT_EQ("usec", s.plot.TimeUnitName);
    EXPECT_EQ(1e-6, s.plot.TimeUnitScale);
    // A unit already chosen stays; a file source leaves L alone.
    s.plot.TimeUnitName = "msec";
    s.plot.TimeUnitScale = 1e-3;
    d.ExciteType = 2;
    s.sig.TempLastIndex = 77;
    EXPECT_TRUE(CopyExciteToTemp(s));
    EXPECT_EQ("msec", s.plot.TimeUnitName);
    EXPECT_EQ(77, s.sig.TempLastIndex);
    // No sample rate yet: seconds, and the copy still happens.
    s.plot.TimeUnitScale = 0;
    s.sig.SampleFreq = 0;
    d.GenFreq = 7e6;
    EXPECT_TRUE(CopyExciteToTemp(s));
    EXPECT_EQ("sec", s.plot.TimeUnitName);
    EXPECT_EQ(1, s.plot.TimeUnitScale);
    EXPECT_EQ(7e6f, s.sig.TempFreq);
    EXPECT_TRUE(host.boxes.empty());
}

// ---- ReadExciteFile -------------------------------------------------------------------------

namespace {

struct FileCase {
    std::string name;
    std::string content;
    // A readable file with n numbers gives L = n, with sample n set to 0. With no numbers, L is
    // still 1.
    std::vector<double> samples;  // expected ExciteTemp(0..L)
    std::string firstLine;
    std::string error;            // "" or the box text
};

// Writes a header line, then count integers from 0. They are separated by ", " with a CRLF after
// every tenth, to test a large multi-line file.
std::string Numbers(int count) {
    std::string t = "twenty thousand\r\n";
    for (int i = 0; i < count; ++i) t += std::to_string(i) + (i % 10 == 9 ? "\r\n" : ", ");
    return t;
}

}  // namespace

TEST_F(ExciteFixture, ExcitationFilesHostileAndFriendly) {
    // The process id makes the scratch folder unique to this run.
    const fs::path dir = fs::temp_directory_path() / ("quellon_excite_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string mismatch = "The following error occured: \r\nError # 13\r\nType mismatch";
    const FileCase cases[] = {
        {"three", "Three samples\r\n1, 2 3\r\n", {1, 2, 3, 0}, "Three samples", ""},
        {"header_only", "Only its first line\r\n", {0, 0}, "Only its first line", ""},
        {"no_newline", "Header without end", {0, 0}, "Header without end", ""},
        {"forms", "Unix lines\n1.5E-3,-2D+2\n+.5\t7.\n1e-400\n", {0.0015, -200, 0.5, 7, 0, 0}, "Unix lines", ""},
        {"cr_only", "Old Mac\r4\r5", {4, 5, 0}, "Old Mac", ""},
        {"garbage", "hdr\n1, abc, 3\n", {}, "", mismatch},
        {"nan", "hdr\n1 nan\n", {}, "", mismatch},
        {"inf", "hdr\ninf\n", {}, "", mismatch},
        {"lonely_sign", "hdr\n-\n", {}, "", mismatch},
        {"binary", std::string("hdr\n\x01\x02\0\xff", 8), {}, "", mismatch},
        {"binary_header", std::string("a\x01\0b\n2\n", 6), {2, 0}, "a  b", ""},
        {"long_header", std::string(100000, 'x') + "\n1\n", {1, 0}, std::string(255, 'x'), ""},
        {"overflow", "hdr\n2, 1e999\n", {}, "", "The following error occured: \r\nError # 6\r\nOverflow"},
        {"empty", "", {}, "", "The following error occured: \r\nError # 62\r\nInput past end of file"},
    };
    for (const FileCase& c : cases) {
        const fs::path path = dir / (c.name + ".xct");
        std::ofstream(path, std::ios::binary) << c.content;
        host.boxes.clear();
        // Each case starts from the same marker state: 9 everywhere, L = 65535 and empty text. A
        // failed read must leave all three as they were.
        std::fill(s.sig.ExciteTemp.begin(), s.sig.ExciteTemp.end(), 9.0);
        s.sig.TempLastIndex = 65535;
        s.sig.TempFileText = "";
        s.sig.TempFile = path.string();
        if (!c.error.empty()) host.Expect("Open Excitation File");
        const bool ok = ReadExciteFile(s);
        // Commas, spaces, tabs and any of LF, CR or CRLF separate numbers. D works as an exponent,
        // and 1e-400 reads as 0. Control bytes in the header become spaces, and the header is cut
        // to 255 characters.
        EXPECT_EQ(c.error.empty(), ok) << c.name;
        // A file that fails changes nothing of the working waveform: no sample, text or length.
        EXPECT_EQ(c.error.empty() ? static_cast<int32_t>(c.samples.size()) - 1 : 65535, s.sig.TempLastIndex)
            << c.name;
        for (size_t i = 0; i < c.samples.size(); ++i) EXPECT_EQ(c.samples[i], T(static_cast<int>(i))) << c.name << " " << i;
        // The sample after the expected ones is still 9, so nothing past L is written.
        EXPECT_EQ(9.0, T(static_cast<int>(c.samples.size()))) << c.name;
        EXPECT_EQ(c.firstLine, s.sig.TempFileText) << c.name;
        if (c.error.empty()) {
            EXPECT_TRUE(host.boxes.empty()) << c.name;
        } else {
            ASSERT_EQ(1u, host.boxes.size()) << c.name;
            EXPECT_EQ("Open Excitation File", host.boxes[0].title);
            EXPECT_EQ(16, host.boxes[0].style);
            EXPECT_EQ(c.error, host.boxes[0].text) << c.name;
        }
    }

    // 20000 numbers: samples 0..16000 are read, and L = 16000.
    const fs::path big = dir / "big.xct";
    // Only samples 0 to 16000 are kept. T(16000) holds 16000, so the values are not shifted, and
    // the extra zero is not written at the cap.
    std::ofstream(big, std::ios::binary) << Numbers(20000);
    s.sig.TempFile = big.string();
    std::fill(s.sig.ExciteTemp.begin(), s.sig.ExciteTemp.end(), 9.0);
    EXPECT_TRUE(ReadExciteFile(s));
    EXPECT_EQ(16000, s.sig.TempLastIndex);
    EXPECT_EQ(16000.0, T(16000));
    EXPECT_EQ(9.0, T(16001));

    // Names that cannot be read.
    struct Bad {
        std::string path;
        int number;
    };
    // A missing file gives 53. An empty name and a folder name both give 75. Neither disturbs the
    // 16000-sample waveform read before.
    for (const Bad& b : {Bad{(dir / "missing.xct").string(), 53}, Bad{"", 75}, Bad{dir.string(), 75}}) {
        host.boxes.clear();
        s.sig.TempFile = b.path;
        host.Expect("Open Excitation File");
        EXPECT_FALSE(ReadExciteFile(s));
        ASSERT_EQ(1u, host.boxes.size());
        EXPECT_NE(std::string::npos, host.boxes[0].text.find("Error # " + std::to_string(b.number) + "\r\n")) << b.path;
        EXPECT_EQ(16000, s.sig.TempLastIndex);  // the waveform read before stays
        EXPECT_EQ(16000.0, T(16000));
    }
    fs::remove_all(dir);
}

TEST_F(ExciteFixture, BundledExampleFilesRead) {
    const fs::path dir = fs::path(QUELLON_SOURCE_DIR) / "data" / "EXCITE";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".xct") continue;
        ++files;
        s.sig.TempFile = entry.path().string();
        EXPECT_TRUE(ReadExciteFile(s)) << entry.path();
        // Every bundled .xct must read without a box and give L above 8 and a non-empty header.
        EXPECT_GT(s.sig.TempLastIndex, 8) << entry.path();
        EXPECT_FALSE(s.sig.TempFileText.empty());
    }
    EXPECT_GT(files, 0);
    EXPECT_TRUE(host.boxes.empty());
}

// ---- EnableConvolve, GetTimeScale, hooks ----------------------------------------------------

TEST_F(ExciteFixture, EnableConvolveSwitchesToTheImpulseResponse) {
    std::vector<bool> calls;
    s.hooks.EnableExciteViews = [&](Session&, bool on) { calls.push_back(on); };
    struct Case {
        int16_t source, plot, plotAfter;
    };
    // With source 0, plots 17, 27 and 34 step down to 16, 26 and 33, and other plots stay. A
    // nonzero source leaves the plot. The hook is called once, with source != 0.
    for (const Case& c : {Case{0, 17, 16}, Case{0, 27, 26}, Case{0, 34, 33}, Case{0, 16, 16}, Case{0, 41, 41},
                          Case{1, 17, 17}, Case{2, 34, 34}}) {
        calls.clear();
        s.plot.PlotNo = c.plot;
        EnableConvolve(s, c.source);
        EXPECT_EQ(c.plotAfter, s.plot.PlotNo) << c.source << " " << c.plot;
        EXPECT_EQ(std::vector<bool>{c.source != 0}, calls);
    }
    // Without the hook the plot still changes, so a null hook is skipped rather than called.
    s.hooks.EnableExciteViews = nullptr;
    s.plot.PlotNo = 27;
    EnableConvolve(s, 0);
    EXPECT_EQ(26, s.plot.PlotNo);
}

TEST(SignalTimeScale, ChoosesTheUnitByDecade) {
    ScriptedHost host;
    Session s(host);
    struct Case {
        double t;
        const char* name;
        double scale;
    };
    // The unit goes by decade of the magnitude. 1e-3 gives msec, but 9.99e-4 gives usec. 1e-9
    // gives nsec, but 1e-10, 0 and 1e-100 give psec. 5 and 1e100 give sec. -2.5e-6 gives usec,
    // like its positive.
    const Case cases[] = {
        {2.5e-6, "usec", 1e-6}, {0.02, "msec", 1e-3},  {1e-9, "nsec", 1e-9},   {1e-10, "psec", 1e-12},
        {1e-100, "psec", 1e-12}, {0, "psec", 1e-12},    {1e-6, "usec", 1e-6},   {9.99e-4, "usec", 1e-6},
        {1e-3, "msec", 1e-3},   {5, "sec", 1},          {1e100, "sec", 1},      {-2.5e-6, "usec", 1e-6},
    };
    for (const Case& c : cases) {
        GetTimeScale(s, c.t);
        EXPECT_EQ(c.name, s.plot.TimeUnitName) << c.t;
        EXPECT_EQ(c.scale, s.plot.TimeUnitScale) << c.t;
    }
    // Out of range keeps the unit; with none chosen yet it falls back to seconds.
    GetTimeScale(s, 2.5e-6);
    // 1e-101, 1e200, NaN and infinity fall outside the accepted range. They keep the current unit,
    // or set sec with scale 1 on a fresh session.
    for (double t : {1e-101, 1e200, static_cast<double>(NAN), static_cast<double>(INFINITY)}) {
        GetTimeScale(s, t);
        EXPECT_EQ("usec", s.plot.TimeUnitName) << t;
        Session fresh(host);
        GetTimeScale(fresh, t);
        EXPECT_EQ("sec", fresh.plot.TimeUnitName) << t;
        EXPECT_EQ(1, fresh.plot.TimeUnitScale) << t;
    }
}

TEST(SignalHooks, InstallConnectsSampleRateAndEnableConvolve) {
    ScriptedHost host;
    Session s(host);
    InstallSignalHooks(s);
    ASSERT_TRUE(s.hooks.SampleRate);
    ASSERT_TRUE(s.hooks.EnableConvolve);
    s.design.FreqLow = 0;
    s.design.FreqHigh = 1e6;
    s.design.NumFreqPoints = 100;
    s.design.NumTimePoints = 1024;
    s.design.FreqUnitScale = 1e6f;
    s.hooks.SampleRate(s);
    // The expected rate equals 1024 x (1e6 - 0) / 100 = 10.24e6. FreqUnitScale plays no part in
    // this result.
    EXPECT_DOUBLE_EQ(10.24e6, s.sig.SampleFreq);
    s.plot.PlotNo = 34;
    s.hooks.EnableConvolve(s, 0);
    EXPECT_EQ(33, s.plot.PlotNo);
    EXPECT_TRUE(host.boxes.empty());
}
