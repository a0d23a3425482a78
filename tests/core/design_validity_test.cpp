// The validity rules of a design: the frequency grid, the time record, and the writer that refuses
// what the reader would refuse.
#include "model/design_validity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/design_file.h"
#include "model/session.h"
#include "test_designs.h"
#include "util/error.h"
#include "util/host.h"

namespace quellon {
namespace {

using test::FillDesign;
using test::ScratchDir;
using test::Slurp;
using test::Spit;

TEST(DesignValidity, FrequencyGridTakesOnlyWhatTheReaderTakes) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Boundary cases: 2 and 16000 points are the edges of the accepted range, and 1, 0 and 16001
    // fall just outside it. Equal or reversed limits, a negative lower limit and non-finite limits
    // are all refused.
    struct Case {
        double low, high;
        int32_t points;
        bool valid;
    } const cases[] = {
        {0, 1e6, 2, true},       {1e5, 1e7, 16000, true}, {0, 1e6, 1, false},  {0, 1e6, 0, false},
        {0, 1e6, 16001, false},  {-1, 1e6, 100, false},   {1e6, 1e6, 100, false}, {2e6, 1e6, 100, false},
        {0, inf, 100, false},    {nan, 1e6, 100, false},  {0, nan, 100, false},
    };
    for (const Case& c : cases) {
        // Problem returns an empty text exactly when a case is valid, so the same table also
        // serves as the reader's rule.
        EXPECT_EQ(FrequencyGrid::Problem(c.low, c.high, c.points).empty(), c.valid)
            << c.low << " " << c.high << " " << c.points;
        if (!c.valid) {
            // For each invalid case, Checked must throw a QuellonError whose description is the
            // very text Problem returns, so the thrown reason and the reported reason cannot drift
            // apart.
            try {
                (void)FrequencyGrid::Checked(c.low, c.high, c.points);
                // Reached only when Checked returned instead of throwing.
                ADD_FAILURE() << "no error for " << c.points;
            } catch (const QuellonError& e) {
                EXPECT_EQ(e.number, kErrInvalidCall);
                EXPECT_EQ(e.description, FrequencyGrid::Problem(c.low, c.high, c.points));
            }
        }
    }
    // Worked: 1e6 to 2e6 Hz with 4 points gives a step of (2e6 - 1e6) / 4 = 250000 Hz. The span is
    // divided by the point count, not by one less, so At(4) lands exactly on the upper limit.
    const FrequencyGrid g = FrequencyGrid::Checked(1e6, 2e6, 4);
    EXPECT_EQ(g.StepHz(), 250000.0);
    EXPECT_EQ(g.At(4), 2e6);
}

// kSizes is the accepted set. IsSize refuses zero, negatives, values between two sizes, and powers
// of two outside 256..65536 such as 128 and 131072. The message lists all nine sizes and ends with
// the refused value in brackets.
TEST(DesignValidity, TimeRecordIsOneOfTheNineSizes) {
    for (int32_t n : TimeRecord::kSizes) EXPECT_TRUE(TimeRecord::Problem(n).empty()) << n;
    for (int32_t n : {0, 128, 255, 257, 1000, 131072, -256}) EXPECT_FALSE(TimeRecord::IsSize(n)) << n;
    EXPECT_EQ(TimeRecord::Problem(1000),
              "the number of time points must be 256, 512, 1024, 2048, 4096, 8192, 16384, 32768 or 65536 "
              "(it is 1000)");
}

// Saving a design the reader would refuse is refused with the reason, before any question, and the
// file on disk stays as it was.
TEST(DesignValidity, TheWriterRefusesWhatTheReaderWouldRefuse) {
    // Each case spoils one field of an otherwise valid design and gives the exact reason
    // DesignProblem must report. spoil is a lambda without captures, so it converts to the plain
    // function pointer. The tone-burst reason quotes 16 and 15, the values that follow from
    // FillDesign.
    struct Case {
        void (*spoil)(Design&);
        const char* why;
    } const cases[] = {
        {[](Design& d) { d.NumFreqPoints = 1; }, "the number of frequency points must be 2 to 16000 (it is 1)"},
        {[](Design& d) { d.NumFreqPoints = 0; }, "the number of frequency points must be 2 to 16000 (it is 0)"},
        {[](Design& d) { d.NumTimePoints = 1000; },
         "the number of time points must be 256, 512, 1024, 2048, 4096, 8192, 16384, 32768 or 65536 (it is 1000)"},
        {[](Design& d) { d.FreqHigh = d.FreqLow; }, "the upper frequency limit must be above the lower one"},
        {[](Design& d) { d.FreqLow = -5; }, "the lower frequency limit must be 0 Hz or above"},
        {[](Design& d) { d.FreqHigh = std::numeric_limits<double>::infinity(); },
         "the frequency limits must be finite numbers"},
        {[](Design& d) { d.GenPoints = d.ExciteLastIndex + 1; },
         "the tone burst's number of points (16) must be its last sample index (15)"},
        {[](Design& d) { d.NumFaceLayers = 11; }, "the number of face layers must be 0 to 10 (it is 11)"},
        {[](Design& d) { d.FreqUnitScale = 0; }, "the frequency display unit must be a positive number of hertz"},
    };
    // One scratch file is reused for every case.
    ScratchDir dir;
    const std::string path = dir.File("keep.dat");
    for (const Case& c : cases) {
        Spit(path, "precious");
        ScriptedHost host;
        // Only a box with this title is expected; any other box would throw from the scripted
        // host.
        host.Expect("Quellon Save File");
        Session s(host);
        FillDesign(s.design);
        // The filled design must be valid before it is spoiled, so the single problem reported
        // comes from spoil alone.
        ASSERT_TRUE(DesignProblem(s.design).empty());
        c.spoil(s.design);
        s.design.DesignChanged = kTrue;
        EXPECT_FALSE(WriteDesignFile(s, path)) << c.why;
        // Exactly one box: the refusal itself, with no question asked before it.
        ASSERT_EQ(host.boxes.size(), 1u) << c.why;
        EXPECT_EQ(host.boxes[0].text, std::string("The design cannot be saved: ") + c.why + ".");
        EXPECT_EQ(host.boxes[0].style, kMbOkOnly | kMbExclamation);
        EXPECT_EQ(Slurp(path), "precious");
        EXPECT_EQ(s.design.DesignChanged, kTrue);
        // DesignProblem gives the bare reason; the writer's box adds the prefix and the final full
        // stop.
        EXPECT_EQ(DesignProblem(s.design), c.why);
    }
}

// Every design the writer accepts, the reader takes back (the rules are one).
TEST(DesignValidity, WhatTheWriterWritesTheReaderReads) {
    // The edge counts, 2 and 16000 frequency points with the smallest and largest time record, are
    // each formatted and read back. FreqLow 0 is the lowest lower limit allowed.
    for (int points : {2, 3, 16000})
        for (int timePoints : {256, 65536}) {
            ScriptedHost host;
            // b is a fresh session on the same host, so the read cannot lean on any state left in
            // a.
            Session a(host), b(host);
            FillDesign(a.design, {1, 0, 0, points, timePoints, 1, 63});
            a.design.FreqLow = 0;
            std::string text;
            ASSERT_TRUE(FormatDesignFile(a, text));
            EXPECT_TRUE(ReadDesignBytes(b, text)) << points << " " << timePoints;
            // No box may appear: the reader raised no complaint about a design the writer
            // produced.
            EXPECT_TRUE(host.boxes.empty());
        }
}

// Standard reports name what the C++ exception stands for; the numbers are those of error.h.
TEST(ErrorMapping, ExceptionsMapToDocumentedNumbers) {
    // Each case throws one kind of exception. Trapped must catch it, return false and show one box
    // reading "Error: ", the number and the description. runtime_error and length_error both fall
    // to 51.
    struct Case {
        void (*raise)();
        int number;
        const char* text;
    } const cases[] = {
        {[] { throw std::bad_alloc(); }, 7, "Error: 7. Out of memory"},
        {[] { throw std::out_of_range("x"); }, 9, "Error: 9. Subscript out of range"},
        {[] { throw std::runtime_error("x"); }, 51, "Error: 51. Internal error"},
        {[] { throw std::length_error("x"); }, 51, "Error: 51. Internal error"},
        {[] { Raise(kErrDivZero); }, 11, "Error: 11. Division by zero"},
    };
    for (const Case& c : cases) {
        ScriptedHost host;
        // The expected title is built from the procedure and module names passed to Trapped.
        host.Expect("ERROR in Step of MODULE");
        EXPECT_FALSE(Trapped(host, "Step", "MODULE", c.raise));
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, c.text);
        // The exception is raised again outside Trapped to check ErrorFromException on its own.
        // For the test to pass, the error thrown by Raise must also be caught as a std::exception.
        try {
            c.raise();
        } catch (const std::exception& e) {
            EXPECT_EQ(ErrorFromException(e).number, c.number);
        }
    }
    EXPECT_EQ(kErrOutOfMemory, 7);
    EXPECT_EQ(ErrorDescription(kErrInternal), "Internal error");
}

// A box no test step expects fails the test: the scripted host throws unless told otherwise.
TEST(ScriptedHostExpectations, AnUnexpectedBoxFailsByDefault) {
    // failOnUnexpected starts true, so MsgBox throws logic_error for a title nobody expects.
    ScriptedHost host;
    EXPECT_TRUE(host.failOnUnexpected);
    EXPECT_THROW(host.MsgBox("text", kMbOkOnly, "Some title"), std::logic_error);
    // An expectation for a different title does not cover this box.
    host.Expect("Other title");
    EXPECT_THROW(host.MsgBox("text", kMbOkOnly, "Some title"), std::logic_error);
    // An expectation can carry the answer MsgBox returns.
    host.Expect("Question", Answer::No);
    EXPECT_EQ(host.MsgBox("Go on?", kMbYesNo, "Question"), Answer::No);
    // With the flag off, the call returns No instead of throwing.
    host.failOnUnexpected = false;
    EXPECT_EQ(host.MsgBox("Go on?", kMbYesNo | kMbDefaultButton2, "Question"), Answer::No);
}

}  // namespace
}  // namespace quellon
