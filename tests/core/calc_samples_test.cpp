// The shipped sample designs: each committed file is what the sample's builder and the engine make
// now, and each behaves like the transducer it stands for.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "calc/response_engine.h"
#include "calc/sample_designs.h"
#include "model/design_file.h"
#include "model/session.h"
#include "util/host.h"

namespace quellon {
namespace {

std::string SamplePath(const std::string& name) {
    return std::string(QUELLON_SOURCE_DIR) + "/data/DATA/" + name;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<const FreqArray*> Responses(const Design& d) {
    return {&d.ZinElecRe, &d.ZinElecIm, &d.ZinAcRe, &d.ZinAcIm, &d.EffTx,      &d.EffRx,
            &d.TxTFRe,    &d.TxTFIm,    &d.RxTFRe,  &d.RxTFIm,  &d.TwoWayTFRe, &d.TwoWayTFIm};
}

// Reading a committed sample and calculating it again gives its stored responses.
TEST(CalcSamples, CommittedResponsesAreWhatTheEngineCalculates) {
    for (const auto& sample : calc::SampleDesigns()) {
        SCOPED_TRACE(sample.fileName);
        ScriptedHost host;
        host.failOnUnexpected = true;
        auto s = std::make_unique<Session>(host);
        ASSERT_TRUE(ReadDesignFile(*s, SamplePath(sample.fileName)));
        const Design& d = s->design;
        EXPECT_FALSE(d.CalcDateTime.empty());
        calc::ResponseSet fresh;
        calc::CalcResponses(d, fresh);
        const Design* stored = &d;
        const auto want = Responses(*stored);
        const std::vector<const FreqArray*> got = {&fresh.ZinElecRe, &fresh.ZinElecIm,  &fresh.ZinAcRe,
                                                   &fresh.ZinAcIm,   &fresh.EffTx,      &fresh.EffRx,
                                                   &fresh.TxTFRe,    &fresh.TxTFIm,     &fresh.RxTFRe,
                                                   &fresh.RxTFIm,    &fresh.TwoWayTFRe, &fresh.TwoWayTFIm};
        for (size_t a = 0; a < want.size(); ++a) {
            double scale = 0;
            for (int i = 0; i <= d.NumFreqPoints; ++i) scale = std::max(scale, std::fabs((*want[a])[i]));
            for (int i = 0; i <= d.NumFreqPoints; ++i)
                ASSERT_NEAR((*got[a])[i], (*want[a])[i], 1e-10 * scale) << "array " << a << " point " << i;
        }
    }
}

// Building a sample in code gives the committed file exactly: every input, the excitation samples,
// and (through the test above, to a tolerance that allows another compiler's last digit) the
// responses.
TEST(CalcSamples, CommittedFilesAreWhatTheBuildersMake) {
    for (const auto& sample : calc::SampleDesigns()) {
        SCOPED_TRACE(sample.fileName);
        ScriptedHost host;
        host.failOnUnexpected = true;
        auto committed = std::make_unique<Session>(host);
        ASSERT_TRUE(ReadDesignFile(*committed, SamplePath(sample.fileName)));
        auto built = std::make_unique<Session>(host);
        sample.build(*built);
        EXPECT_TRUE(host.boxes.empty());
        built->design.CalcDateTime = committed->design.CalcDateTime;
        const auto from = Responses(committed->design);
        const auto to = Responses(built->design);
        for (size_t a = 0; a < from.size(); ++a) *const_cast<FreqArray*>(to[a]) = *from[a];
        std::string text;
        ASSERT_TRUE(FormatDesignFile(*built, text));
        EXPECT_TRUE(text == Slurp(SamplePath(sample.fileName)))
            << "regenerate with: quellon-cli calc --samples data/DATA --yes";
    }
}

// Each sample behaves like the transducer it is named after: a pulse-echo response centred within
// 10 % of its design frequency, a -6 dB bandwidth of at least 30 %, an insertion loss better than
// -15 dB, an efficiency below 1.
TEST(CalcSamples, EachSampleIsARealisticTransducer) {
    for (const auto& sample : calc::SampleDesigns()) {
        SCOPED_TRACE(sample.fileName);
        ScriptedHost host;
        auto s = std::make_unique<Session>(host);
        sample.build(*s);
        const Design& d = s->design;
        auto mag = [&](int i) { return std::hypot(d.TwoWayTFRe[i], d.TwoWayTFIm[i]); };
        int peak = 0;
        for (int i = 0; i <= d.NumFreqPoints; ++i)
            if (mag(i) > mag(peak)) peak = i;
        int lo = peak, hi = peak;
        while (lo > 0 && mag(lo) > mag(peak) / 2) --lo;
        while (hi < d.NumFreqPoints && mag(hi) > mag(peak) / 2) ++hi;
        ASSERT_GT(lo, 0);
        ASSERT_LT(hi, d.NumFreqPoints);
        const double fc = (d.FreqAt(lo) + d.FreqAt(hi)) / 2;
        EXPECT_NEAR(fc / d.DesignFreq, 1.0, 0.1);
        EXPECT_GT((d.FreqAt(hi) - d.FreqAt(lo)) / fc, 0.3);
        EXPECT_GT(20 * std::log10(mag(peak) / 0.25), -15.0);
        for (int i = 0; i <= d.NumFreqPoints; ++i) {
            ASSERT_LT(d.EffTx[i], 1.0);
            ASSERT_LT(d.EffRx[i], 1.0);
            ASSERT_GE(d.ZinElecRe[i], 0.0);
        }
        // The time record resolves the band.
        EXPECT_GE((d.FreqHigh - d.FreqLow) * d.NumTimePoints / d.NumFreqPoints, 2 * d.FreqHigh);
    }
}

}  // namespace
}  // namespace quellon
