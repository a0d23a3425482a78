// frmAcoustLoad on a scripted host: impedance texts, real and complex media, load files good and
// bad, OK with the effective loads, Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "calc/sample_designs.h"
#include "model/session.h"
#include "ui/frm_acoust_load.h"
#include "util/host.h"

namespace quellon::ui {
namespace {

class LoadDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture builds the sample design, then gives it 4 frequency points and real front
        // and back loads of 1.5e6 and 400. Its correction tables hold the factor 1 + 0i at every
        // index up to kFreqCap, so a real load times the table gives the plain value.
        host.failOnUnexpected = true;
        calc::BuildImaging5MHz(s);
        s.ProgramFolder = tmp.path().toStdString();
        Design& d = s.design;
        d.NumFreqPoints = 4;
        d.ZLoadFront = 1.5e6;
        d.ZLoadBack = 400;
        d.ZFrontComplex = d.ZBackComplex = kFalse;
        d.ZFrontFile = d.ZBackFile = "blank";
        d.ZFrontComment = d.ZBackComment = "none";
        d.ZFrontRe.assign(kFreqCap, 1.0);
        d.ZFrontIm.assign(kFreqCap, 0.0);
        d.ZBackRe.assign(kFreqCap, 1.0);
        d.ZBackIm.assign(kFreqCap, 0.0);
        good = WriteFile("water.lac", "Water, 20 C\r\n1,0\r\n0.5,-0.2\r\n");
        bad = WriteFile("bad.lac", "Bad\r\n1,0\r\n0.5\r\n");
    }
    // Each call replaces the previous dialog with a fresh one built from the session's current
    // design, so reopening shows what the last OK committed. processEvents lets the shown widgets
    // settle before visibility checks.
    void Open() {
        dlg = std::make_unique<AcoustLoadDialog>(s);
        dlg->show();
        QApplication::processEvents();
    }
    // Looks a child up by object name and records a non-fatal failure naming it when absent. It
    // still returns null, so a later dereference ends the test there.
    template <typename T>
    T* W(const char* name) {
        T* w = dlg->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Line edits are read first and labels otherwise, so one helper serves the impedance boxes and
    // the file-name and comment labels.
    QString Text(const char* name) {
        if (auto* e = dlg->findChild<QLineEdit*>(name)) return e->text();
        return W<QLabel>(name)->text();
    }
    // selectAll makes the typed text replace the box's contents instead of appending. keyClicks
    // sends real key events, so the dialog's edit handlers run and emit workingCopyChanged.
    void Type(const char* name, const QString& text) {
        QLineEdit* e = W<QLineEdit>(name);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    void Click(const char* name) { W<QAbstractButton>(name)->click(); }
    // Returns the absolute path as std::string, the form the host's open-dialog answers take. A
    // failed open is not checked.
    std::string WriteFile(const char* name, const QByteArray& bytes) {
        QFile f(tmp.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return tmp.filePath(name).toStdString();
    }

    QTemporaryDir tmp;
    ScriptedHost host;
    // Members initialise in declaration order, so host exists before s is built with a reference
    // to it.
    Session s{host};
    std::unique_ptr<AcoustLoadDialog> dlg;
    std::string good, bad;
};

TEST_F(LoadDialogTest, OpensWithTheMedia) {
    Open();
    EXPECT_EQ(dlg->windowTitle(), "Acoustic Terminations");
    // The design's 1.5e6 shows as "1.5": the box shows the value divided by 1e6.
    EXPECT_EQ(Text("txtAcoustFrontZ"), "1.5");
    EXPECT_EQ(Text("txtAcoustBackZ"), "0.0004");  // air: "##0.##0" would show 0.0
    EXPECT_TRUE(W<QRadioButton>("OptFrontLoad_0")->isChecked());
    EXPECT_TRUE(W<QRadioButton>("OptBackLoad_0")->isChecked());
    EXPECT_EQ(W<QRadioButton>("OptFrontLoad_1")->text(), "Complex");
    EXPECT_FALSE(W<QPushButton>("CmdLoadFrontComplex")->isEnabled());
    EXPECT_FALSE(W<QLabel>("lblFrontFilename")->isVisible());
    EXPECT_FALSE(W<QLabel>("lblRearCmt")->isVisible());
}

TEST_F(LoadDialogTest, ImpedanceTexts) {
    struct Case {
        const char* typed;
        const char* shown;
        double rayl;
    };
    // Typed text is shown as typed. "abc" stores 0, "0.000415" gives 415, and the exponent form
    // "1.5E+01" gives 15e6, because the stored value is the text times 1e6.
    const Case cases[] = {
        {"2.5", "2.5", 2.5e6},
        {"abc", "abc", 0},
        {"0.000415", "0.000415", 415},
        {"1.5E+01", "1.5E+01", 15e6},
    };
    for (const Case& c : cases) {
        Open();
        // The spy is made after Open, so it counts only this case's edits, at least one signal per
        // box.
        QSignalSpy changed(dlg.get(), &InputDialog::workingCopyChanged);
        Type("txtAcoustFrontZ", c.typed);
        Type("txtAcoustBackZ", c.typed);
        EXPECT_EQ(Text("txtAcoustFrontZ"), c.shown);
        EXPECT_GE(changed.count(), 2);
        Click("cmdAcoustTermOK");
        EXPECT_DOUBLE_EQ(s.design.ZLoadFront, c.rayl) << c.typed;
        EXPECT_DOUBLE_EQ(s.design.ZLoadBack, c.rayl) << c.typed;
        // Both media are real, so every point from 0 to NumFreqPoints takes the plain value with
        // no imaginary part.
        for (int i = 0; i <= s.design.NumFreqPoints; ++i) {
            EXPECT_DOUBLE_EQ(s.design.LoadFrontRe[i], c.rayl);
            EXPECT_EQ(s.design.LoadBackIm[i], 0);
        }
    }
}

TEST_F(LoadDialogTest, ComplexFrontFromAFileAndOk) {
    Open();
    // Choosing Complex opens the file dialog at once, so its answer must be queued before the
    // click.
    host.openDialogAnswers.push_back(good);
    Click("OptFrontLoad_1");
    ASSERT_EQ(host.openDialogs.size(), 1u);
    EXPECT_EQ(host.openDialogs[0].title, "File Open");
    EXPECT_EQ(host.openDialogs[0].filter, "Acoustic load Files (*.lac)|*.lac|All Files (*.*)|*.*");
    EXPECT_EQ(host.openDialogs[0].initialDir, s.ProgramFolder + "/Acoustic loads");
    EXPECT_TRUE(W<QPushButton>("CmdLoadFrontComplex")->isEnabled());
    EXPECT_TRUE(W<QLabel>("lblFrontFilename")->isVisible());
    EXPECT_EQ(Text("lblFrontFilename"), QString::fromStdString("File name: " + good));
    EXPECT_EQ(Text("lblFrontCmt"), "Comment: Water, 20 C");
    Click("cmdAcoustTermOK");
    EXPECT_TRUE(host.boxes.empty());
    const Design& d = s.design;
    EXPECT_EQ(d.ZFrontComplex, kTrue);
    EXPECT_EQ(d.ZFrontFile, good);
    EXPECT_EQ(d.ZFrontComment, "Water, 20 C");
    // Each effective load is ZLoadFront times the file's factor at that point. Point 0 is 1.5e6 ×
    // (1, 0) and point 1 is 1.5e6 × (0.5, −0.2) = 750000 − 300000i. Point 2 lies past the file's
    // two rows.
    EXPECT_DOUBLE_EQ(d.LoadFrontRe[0], 1500000);
    EXPECT_DOUBLE_EQ(d.LoadFrontIm[0], 0);
    EXPECT_DOUBLE_EQ(d.LoadFrontRe[1], 750000);
    EXPECT_DOUBLE_EQ(d.LoadFrontIm[1], -300000);
    EXPECT_DOUBLE_EQ(d.LoadFrontRe[2], 1500000);  // points beyond the file keep the factor 1
    EXPECT_EQ(d.ZBackComplex, kFalse);
    EXPECT_EQ(d.LoadBackRe[3], 400);

    // Reopened: the medium shows complex; back to real and OK stores "blank" and "none".
    Open();
    // The new dialog reads the committed design, so the complex option and the file's comment come
    // back.
    EXPECT_TRUE(W<QRadioButton>("OptFrontLoad_1")->isChecked());
    EXPECT_EQ(Text("lblFrontCmt"), "Comment: Water, 20 C");
    Click("OptFrontLoad_0");
    EXPECT_FALSE(W<QLabel>("lblFrontCmt")->isVisible());
    EXPECT_FALSE(W<QPushButton>("CmdLoadFrontComplex")->isEnabled());
    // Switching back to real and pressing OK resets the file and comment fields and makes every
    // point the plain real load again.
    Click("cmdAcoustTermOK");
    EXPECT_EQ(d.ZFrontComplex, kFalse);
    EXPECT_EQ(d.ZFrontFile, "blank");
    EXPECT_EQ(d.ZFrontComment, "none");
    for (int i = 0; i <= d.NumFreqPoints; ++i) {
        EXPECT_EQ(d.LoadFrontRe[i], 1500000);
        EXPECT_EQ(d.LoadFrontIm[i], 0);
    }
}

TEST_F(LoadDialogTest, NoFileOrABadFileLeavesTheMediumAsItWas) {
    Open();
    // The file dialog cancelled: no message, the medium stays real.
    Click("OptBackLoad_1");
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(W<QRadioButton>("OptBackLoad_0")->isChecked());
    EXPECT_FALSE(W<QPushButton>("CmdLoadBackComplex")->isEnabled());
    // A bad file: the message, and still real.
    host.openDialogAnswers.push_back(bad);
    // Answer::Ok dismisses the critical message box the bad file raises.
    host.answers.push_back(Answer::Ok);
    Click("OptBackLoad_1");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].title, "open Rear Acoustic Load file");
    EXPECT_EQ(host.boxes[0].text, "The following error occured: \r\nError # 13\r\nType mismatch in line 3");
    EXPECT_EQ(host.boxes[0].style, kMbCritical);
    EXPECT_TRUE(W<QRadioButton>("OptBackLoad_0")->isChecked());
    // A good file, then a missing one through "Select File": the good table stays.
    host.openDialogAnswers.push_back(good);
    Click("OptBackLoad_1");
    host.openDialogAnswers.push_back(tmp.filePath("missing.lac").toStdString());
    host.answers.push_back(Answer::Ok);
    // "Select File" with a missing path fails with error 53 but keeps the table already loaded.
    // Point 1 stays 400 × (0.5, −0.2) = 200 − 80i.
    Click("CmdLoadBackComplex");
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].title, "open Rear Acoustic Load file");
    EXPECT_EQ(host.boxes[1].text, "The following error occured: \r\nError # 53\r\nFile not found");
    EXPECT_EQ(Text("lblRearCmt"), "Comment: Water, 20 C");
    Click("cmdAcoustTermOK");
    EXPECT_EQ(s.design.ZBackComplex, kTrue);
    EXPECT_EQ(s.design.ZBackFile, good);
    EXPECT_DOUBLE_EQ(s.design.LoadBackRe[1], 200);
    EXPECT_DOUBLE_EQ(s.design.LoadBackIm[1], -80);
}

TEST_F(LoadDialogTest, OkWithoutEditsKeepsTheImpedancesExactly) {
    s.design.ZLoadFront = 1234567.891;
    Open();
    // 1234567.891 / 1e6 is shown to three decimals as "1.235". OK must not parse that rounded text
    // back, or the stored value would become 1235000.
    EXPECT_EQ(Text("txtAcoustFrontZ"), "1.235");
    Click("cmdAcoustTermOK");
    EXPECT_EQ(s.design.ZLoadFront, 1234567.891);
    EXPECT_EQ(s.design.ZLoadBack, 400);
    EXPECT_EQ(s.design.LoadBackRe[0], 400);
}

TEST_F(LoadDialogTest, CancelLeavesTheDesignUntouched) {
    Open();
    Type("txtAcoustFrontZ", "9");
    host.openDialogAnswers.push_back(good);
    // The file is loaded into the dialog's working state only. Cancel discards it together with
    // the typed 9.
    Click("OptFrontLoad_1");
    Click("cmdAcoustTermCancel");
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    const Design& d = s.design;
    EXPECT_EQ(d.ZLoadFront, 1.5e6);
    EXPECT_EQ(d.ZFrontComplex, kFalse);
    EXPECT_EQ(d.ZFrontFile, "blank");
    EXPECT_EQ(d.ZFrontComment, "none");
    // The correction tables set in SetUp also stay as they were.
    EXPECT_EQ(d.ZFrontRe[1], 1.0);
    EXPECT_EQ(d.ZFrontIm[1], 0.0);
}

TEST_F(LoadDialogTest, ApplyToAPreviewCopyLeavesTheSessionDesign) {
    Open();
    Type("txtAcoustFrontZ", "3");
    // ApplyTo writes into any Design it is given. Here a copy takes the typed 3 as 3e6 and its
    // per-point loads, while the session's design keeps 1.5e6.
    auto copy = std::make_unique<Design>(s.design);
    dlg->ApplyTo(*copy);
    EXPECT_EQ(copy->ZLoadFront, 3e6);
    EXPECT_EQ(copy->LoadFrontRe[2], 3e6);
    EXPECT_EQ(s.design.ZLoadFront, 1.5e6);
}

}  // namespace
}  // namespace quellon::ui
