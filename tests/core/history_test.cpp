// The undo history: every kind of edit taken back and forward exactly (field by field and as the
// saved file), the saved point, and steps that hold only what changed.
#include "model/history.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calc/response_engine.h"
#include "calc/sample_designs.h"
#include "model/design_file.h"
#include "model/session.h"
#include "util/host.h"

namespace quellon {
namespace {

std::string FileText(Session& s) {
    std::string text;
    EXPECT_TRUE(FormatDesignFile(s, text));
    return text;
}

struct Fixture {
    ScriptedHost host;
    std::unique_ptr<Session> s;
    int recalcs = 0;
    History::Recalculate recalc = [this](Design& d) {
        ++recalcs;
        calc::CalcDesignResponses(d, d.CalcDateTime);
        return true;
    };
    Fixture() {
        host.failOnUnexpected = true;
        s = std::make_unique<Session>(host);
        calc::BuildImaging5MHz(*s);
        s->design.DesignFileName = "probe.dat";
        s->design.DesignChanged = kFalse;
    }
    Design& d() { return s->design; }
};

// An edit as a commit point makes it: the inputs, and the responses when the edit recalculates.
struct Edit {
    const char* name;
    std::function<void(Design&)> change;
    bool recalculates;
};

const std::vector<Edit>& Edits() {
    static const std::vector<Edit> edits = {
        {"Title", [](Design& d) { d.DesignTitle = "Edited title"; }, false},
        {"Piezoelectric Layers", [](Design& d) { d.PiezoThick[1] *= 1.05; }, true},
        {"Face Layers",
         [](Design& d) {
             d.FaceMatl[1].Name = "Copied epoxy";
             d.FaceMatl[1].LongVel = 2650;
         },
         true},
        {"Network Insert", [](Design& d) { d.ElNet[1] = {1, 2.2e-6, 0, 0, 0, 0}; }, true},
        {"Frequency Limits and Points",
         [](Design& d) {
             d.NumFreqPoints = 640;
             d.FreqHigh *= 1.1;
         },
         true},
        {"Time Points", [](Design& d) { d.NumTimePoints = 8192; }, false},
        {"Acoustic Loads",
         [](Design& d) {
             d.ZFrontComplex = kTrue;
             for (int i = 100; i < 200; ++i) d.ZFrontRe[i] = 1.0 + i * 1e-3;
         },
         true},
        {"Velocity Dispersion",
         [](Design& d) {
             d.VelDispData[3][7] = 0.97;
             d.VelDispFile[3] = "slow.dsp";
         },
         false},
        {"Excitation Waveform",
         [](Design& d) {
             d.ExciteType = 2;
             d.ExciteWfm[12] = 0.5;
             d.ExciteLastIndex = 12;
         },
         false},
        {"Fit to Measured Impedance",
         [](Design& d) {
             d.PZMatl[1].Coupling = 0.47;
             d.PZMatl[1].DielConst *= 0.98;
             d.PZMatl[1].TanDm = 0.015;
         },
         true},
    };
    return edits;
}

// Each edit, undone, gives back the design and its saved file exactly; redone, the edited one.
TEST(History, EveryKindOfEditUndoesAndRedoesExactly) {
    for (const Edit& e : Edits()) {
        SCOPED_TRACE(e.name);
        Fixture f;
        History h;
        h.Reset(f.d());
        const std::string beforeText = FileText(*f.s);  // formatting marks the design as format 4
        const Design before = f.d();
        e.change(f.d());
        if (e.recalculates) calc::CalcDesignResponses(f.d(), "2026-12-13 06:00:00");
        ASSERT_TRUE(
            h.Commit(f.d(), e.name, e.recalculates ? ResponseOrigin::Calculated : ResponseOrigin::Stored));
        const std::string afterText = FileText(*f.s);
        const Design after = f.d();
        ASSERT_NE(beforeText, afterText);

        EXPECT_EQ(h.UndoName(), e.name);
        ASSERT_TRUE(h.Undo(f.d(), f.recalc));
        EXPECT_TRUE(f.d() == before);
        EXPECT_EQ(FileText(*f.s), beforeText);
        EXPECT_FALSE(h.CanUndo());
        EXPECT_EQ(h.RedoName(), e.name);

        ASSERT_TRUE(h.Redo(f.d(), f.recalc));
        EXPECT_TRUE(f.d() == after);
        EXPECT_EQ(FileText(*f.s), afterText);
        EXPECT_EQ(f.recalcs, 0);  // within the budget nothing is calculated again
    }
}

// With no room for calculated responses, a chain of recalculating edits still walks back and forth
// exactly: the engine calculates the dropped responses again. Responses read from a file are
// never dropped.
TEST(History, DroppedResponsesAreCalculatedAgainExactly) {
    Fixture f;
    History h;
    // The opened design's responses are not the engine's (as a file's, rounded to its digits).
    for (int i = 0; i <= f.d().NumFreqPoints; ++i) f.d().ZinElecRe[i] += 1e-9;
    h.Reset(f.d(), ResponseOrigin::Stored);
    h.SetCalculatedBudget(0);
    std::vector<Design> states{f.d()};
    for (const Edit& e : Edits()) {
        if (!e.recalculates) continue;
        e.change(f.d());
        calc::CalcDesignResponses(f.d(), "step " + std::string(e.name));
        ASSERT_TRUE(h.Commit(f.d(), e.name, ResponseOrigin::Calculated));
        states.push_back(f.d());
    }
    for (size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_TRUE(h.Undo(f.d(), f.recalc));
        ASSERT_TRUE(f.d() == states[k - 1]) << "undo to state " << k - 1;
    }
    // The calculated states were calculated again; the opened one, whose responses the engine
    // would not give, was held (the comparison above would fail otherwise).
    const int back = f.recalcs;
    EXPECT_GT(back, 0);
    for (size_t k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(h.Redo(f.d(), f.recalc));
        ASSERT_TRUE(f.d() == states[k]) << "redo to state " << k;
    }
    EXPECT_GT(f.recalcs, back);
    // Back once more: now the states before are calculated ones, and the budget holds none.
    for (size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_TRUE(h.Undo(f.d(), f.recalc));
        ASSERT_TRUE(f.d() == states[k - 1]) << "second undo to state " << k - 1;
    }
    // At the opened state every step holds a calculated state's responses: all dropped, so the
    // steps hold less than one set of responses.
    EXPECT_LT(h.StepBytes(), 12 * sizeof(double) * 1491);
}

TEST(History, FailedRecalculationLeavesTheDesignAsItWas) {
    Fixture f;
    History h;
    h.Reset(f.d(), ResponseOrigin::Calculated);
    h.SetCalculatedBudget(0);
    f.d().PiezoThick[1] *= 1.1;
    calc::CalcDesignResponses(f.d(), "x");
    ASSERT_TRUE(h.Commit(f.d(), "Piezoelectric Layers", ResponseOrigin::Calculated));
    const Design now = f.d();
    EXPECT_FALSE(h.Undo(f.d(), [](Design&) { return false; }));
    EXPECT_TRUE(f.d() == now);
    EXPECT_EQ(h.Position(), 1u);
    EXPECT_FALSE(h.Undo(f.d(), nullptr));
    EXPECT_TRUE(f.d() == now);
}

TEST(History, NothingChangedAddsNoStep) {
    Fixture f;
    History h;
    h.Reset(f.d());
    EXPECT_FALSE(h.Commit(f.d(), "Piezoelectric Layers", ResponseOrigin::Stored));
    // The file status is not an edit: a save renames the design and clears its flag.
    f.d().DesignFileName = "other.dat";
    f.d().DesignChanged = kTrue;
    f.d().FileVersion = 4;
    EXPECT_FALSE(h.Commit(f.d(), "Title", ResponseOrigin::Stored));
    EXPECT_FALSE(h.CanUndo());
    EXPECT_TRUE(h.AtSavedPoint());
    EXPECT_EQ(h.UndoName(), "");
}

TEST(History, UndoKeepsTheFileNameAndStatus) {
    Fixture f;
    History h;
    h.Reset(f.d());
    f.d().DesignTitle = "New";
    ASSERT_TRUE(h.Commit(f.d(), "Title", ResponseOrigin::Stored));
    f.d().DesignFileName = "saved elsewhere.dat";
    f.d().FileVersion = 4;
    ASSERT_TRUE(h.Undo(f.d(), f.recalc));
    EXPECT_EQ(f.d().DesignFileName, "saved elsewhere.dat");
    EXPECT_EQ(f.d().FileVersion, 4.0f);
    EXPECT_NE(f.d().DesignTitle, "New");
}

TEST(History, SavedPointFollowsSavesUndoAndNewSteps) {
    Fixture f;
    History h;
    h.Reset(f.d());
    EXPECT_TRUE(h.AtSavedPoint());
    f.d().DesignTitle = "A";
    ASSERT_TRUE(h.Commit(f.d(), "Title", ResponseOrigin::Stored));
    EXPECT_FALSE(h.AtSavedPoint());
    ASSERT_TRUE(h.Undo(f.d(), f.recalc));
    EXPECT_TRUE(h.AtSavedPoint());  // back where the file is: nothing to save
    ASSERT_TRUE(h.Redo(f.d(), f.recalc));
    h.MarkSaved();
    EXPECT_TRUE(h.AtSavedPoint());
    ASSERT_TRUE(h.Undo(f.d(), f.recalc));
    EXPECT_FALSE(h.AtSavedPoint());  // the file now holds "A"
    // A new step after undo drops the redo branch and, with it, the saved point.
    f.d().DesignTitle = "B";
    ASSERT_TRUE(h.Commit(f.d(), "Title", ResponseOrigin::Stored));
    EXPECT_FALSE(h.CanRedo());
    ASSERT_TRUE(h.Undo(f.d(), f.recalc));
    EXPECT_FALSE(h.AtSavedPoint());
    h.Clear();
    EXPECT_FALSE(h.Active());
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.Commit(f.d(), "Title", ResponseOrigin::Stored));
}

TEST(History, OriginFollowsTheCurrentPoint) {
    Fixture f;
    History h;
    h.Reset(f.d(), ResponseOrigin::Stored);
    f.d().PiezoThick[1] *= 1.1;
    ASSERT_TRUE(h.Commit(f.d(), "Piezoelectric Layers", ResponseOrigin::OutOfDate));
    EXPECT_EQ(h.Origin(), ResponseOrigin::OutOfDate);
    calc::CalcDesignResponses(f.d(), "y");
    ASSERT_TRUE(h.Commit(f.d(), "Calculate Responses", ResponseOrigin::Calculated));
    EXPECT_EQ(h.Origin(), ResponseOrigin::Calculated);
    ASSERT_TRUE(h.Undo(f.d(), f.recalc));
    EXPECT_EQ(h.Origin(), ResponseOrigin::OutOfDate);
    ASSERT_TRUE(h.Undo(f.d(), f.recalc));
    EXPECT_EQ(h.Origin(), ResponseOrigin::Stored);
}

// A step holds what changed: a title a few bytes, a dispersion point one point, responses only
// the points of the grid in use; never a design's capacity.
TEST(History, StepsHoldOnlyWhatChanged) {
    struct Case {
        const char* what;
        std::function<void(Design&)> change;
        size_t atMostBytes;
    };
    const size_t oneSet = 12 * sizeof(double) * 1491;  // twelve response arrays over the sample's grid
    const std::vector<Case> cases = {
        {"title", [](Design& d) { d.DesignTitle = "T"; }, 32 * 1024},
        {"one dispersion point", [](Design& d) { d.VelDispData[20][16000] = 0.5; }, 1024},
        {"one excitation sample", [](Design& d) { d.ExciteWfm[65535] = 0.25; }, 1024},
        {"recalculated responses",
         [](Design& d) {
             d.PiezoThick[1] *= 1.02;
             calc::CalcDesignResponses(d, "z");
         },
         oneSet + 16 * 1024},  // the new CalcDateTime brings the texts and numbers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        ASSERT_EQ(f.d().NumFreqPoints, 1490);
        History h;
        h.Reset(f.d());
        const size_t empty = h.StepBytes();
        c.change(f.d());
        ASSERT_TRUE(h.Commit(f.d(), c.what, ResponseOrigin::Stored));
        EXPECT_LE(h.StepBytes() - empty, c.atMostBytes);
    }
}

}  // namespace
}  // namespace quellon

namespace quellon {
namespace {

// An array whose length changed is held whole and comes back with its length.
TEST(History, AnArrayThatChangedLengthComesBackWhole) {
    Fixture f;
    History h;
    h.Reset(f.d());
    const Design before = f.d();
    f.d().ExciteWfm.assign(10, 0.5);
    f.d().ZinElecRe.resize(kFreqCap + 5, 2.0);
    ASSERT_TRUE(h.Commit(f.d(), "Excitation Waveform", ResponseOrigin::Stored));
    const Design after = f.d();
    ASSERT_TRUE(h.Undo(f.d(), f.recalc));
    EXPECT_TRUE(f.d() == before);
    ASSERT_TRUE(h.Redo(f.d(), f.recalc));
    EXPECT_TRUE(f.d() == after);
    EXPECT_EQ(f.d().ExciteWfm.size(), 10u);
}

}  // namespace
}  // namespace quellon
