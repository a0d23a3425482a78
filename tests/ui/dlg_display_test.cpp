// frmDisplayOpt through Options > Display Options and the attenuation frame: typed attenuation and
// what is stored, the immediate phase and font choices and their Cancel, the settings file rewrite
// and the redraw, the grid lines preference, and the display settings across a restart (also from
// a damaged settings file).
#include <QCheckBox>
#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSettings>

#include "dlg_fixture.h"
#include "model/settings_file.h"
#include "ui/frm_display_opt.h"

namespace quellon::ui::testing {
namespace {

class DisplayDialogTest : public DialogTest {
protected:
    // Reads the whole settings file from the temporary program folder. A failed open records a
    // test failure and still returns what readAll gives, which is then empty.
    std::string SettingsText() const {
        QFile f(tmp.filePath("PZSETUP"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll().toStdString();
    }
    // A second run of the program over the same folder and preferences.
    void Restart() {
        // The old window is destroyed before the session is replaced, because the window was built
        // on a reference to the session and must never outlive it.
        window.reset();
        session = std::make_unique<Session>(host);
        // Both paths point at the same temporary folder, so the new run reads exactly what the
        // previous run wrote there.
        session->ProgramFolder = tmp.path().toStdString();
        session->SettingsPath = tmp.filePath("PZSETUP").toStdString();
        window = std::make_unique<MainWindow>(*session);
        window->Load();
        window->resize(1000, 700);
        window->show();
        // Lets the pending show and layout events finish, so the tests look at a window that has
        // been drawn.
        QApplication::processEvents();
    }
};

TEST_F(DisplayDialogTest, TypedAttenuationIsStoredAndRedrawn) {
    // Frequencies are typed in the display unit and stored in hertz: a typed "2" is stored as 2 ×
    // FreqUnitScale.
    const double unit = session->design.FreqUnitScale;
    struct Case {
        QString length, rate, freq, exponent;
        bool enable;
        float sLength, sRate, sFreq, sExp;
    };
    // A negative length or rate is stored as its magnitude (−2.5 gives 2.5). Text that is not a
    // number, or empty text, gives 0. The enable flag is stored as it was set.
    const Case cases[] = {
        {"10", "0.5", "1", "1", true, 10, 0.5f, static_cast<float>(unit), 1},
        {"-2.5", "-0.3", "-2", "-1", true, 2.5f, 0.3f, static_cast<float>(2 * unit), -1},  // exponent keeps its sign
        {"abc", "", "3", "2", false, 0, 0, static_cast<float>(3 * unit), 2},
        {"1", "1", "0", "1", false, 1, 1, 0, 1},  // Fo = 0 is fine while attenuation is off
    };
    // The efficiency view is put on screen first, so the plot comparison at the end of the test
    // looks at a plot that attenuation affects.
    Trigger("mnuViewTxEff");
    for (const Case& c : cases) {
        // Cleared before each case, so each OK has to set the flag by itself.
        session->design.DesignChanged = kFalse;
        Drive("mnuOptionsItem_2", [&](QDialog& d) {
            // CmdView_1 switches the dialog to the attenuation frame and hides the phase frame.
            Click(d, "CmdView_1");
            EXPECT_TRUE(Shown(d, "FrameAttin"));
            EXPECT_FALSE(Shown(d, "FramePhase"));
            Paste(d, "txtAttenLength", c.length);
            Paste(d, "txtAttenRate", c.rate);
            Paste(d, "txtAttenFreq", c.freq);
            Paste(d, "txtAttenExp", c.exponent);
            Find<QCheckBox>(d, "chkAttenEnable")->setChecked(c.enable);
            Click(d, "cmdDisplayOptOK");
        });
        const Design& d = session->design;
        EXPECT_FLOAT_EQ(c.sLength, d.AttenLength) << c.length.toStdString();
        EXPECT_FLOAT_EQ(c.sRate, d.AttenRate);
        EXPECT_FLOAT_EQ(c.sFreq, d.AttenFreq);
        EXPECT_FLOAT_EQ(c.sExp, d.AttenExp);
        EXPECT_EQ(c.enable, IsTrue(d.AttenEnable));
        EXPECT_TRUE(IsTrue(d.DesignChanged)) << "attenuation is part of the design";
    }
    // The dialog shows the stored values in its pictures, the frequency in the display unit.
    Drive("mnuOptionsItem_2", [&](QDialog& d) {
        EXPECT_EQ("1.000", Text(d, "txtAttenLength"));
        EXPECT_EQ("0.000", Text(d, "txtAttenFreq"));
        EXPECT_EQ(session->design.FreqUnitName, Text(d, "lblAttenFreq"));
        Click(d, "cmdDisplayOptCancel");
    });

    // Attenuation changes the efficiency plot that is shown.
    const QImage before = window->PlotImage().copy();
    Drive("mnuOptionsItem_2", [&](QDialog& d) {
        Paste(d, "txtAttenLength", "20");
        Paste(d, "txtAttenRate", "1");
        Paste(d, "txtAttenFreq", "5");
        Find<QCheckBox>(d, "chkAttenEnable")->setChecked(true);
        Click(d, "cmdDisplayOptOK");
    });
    EXPECT_NE(before, window->PlotImage());
}

TEST_F(DisplayDialogTest, ZeroReferenceFrequencyWithAttenuationOnIsRefused) {
    const Design before = session->design;
    Drive("mnuOptionsItem_2", [&](QDialog& d) {
        Paste(d, "txtAttenFreq", "0");
        Find<QCheckBox>(d, "chkAttenEnable")->setChecked(true);
        // The refused OK must raise exactly one box, titled "Display Options", before Fo is
        // corrected.
        host.Expect("Display Options");
        Click(d, "cmdDisplayOptOK");
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open for a correction";
        EXPECT_TRUE(Shown(d, "FrameAttin"));
        Paste(d, "txtAttenFreq", "2");
        Click(d, "cmdDisplayOptOK");
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_EQ(1u, host.boxes.size());
    EXPECT_EQ("The reference frequency Fo must be greater than 0 when attenuation is enabled.", host.boxes[0].text);
    // After the correction to "2", the stored Fo is 2 × FreqUnitScale Hz.
    EXPECT_FLOAT_EQ(static_cast<float>(2 * session->design.FreqUnitScale), session->design.AttenFreq);
}

TEST_F(DisplayDialogTest, PhaseAndFontActAtOnceCancelUndoesThemOkRewritesTheSettings) {
    // This view holds a plain text widget whose font follows the dialog's font-size choice.
    Trigger("mnuViewTxTFPress");
    auto* text = window->findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    const int pointsBefore = text->font().pointSize();
    const int16_t phaseBefore = session->plot.PhaseMode;
    const std::string fileBefore = SettingsText();
    Drive("mnuOptionsItem_2", [&](QDialog& d) {
        // CmdView_2 is the font frame and CmdView_0 is the phase frame. optFontSize_2 gives 12
        // points, and optFontSize_1 gives 10 points.
        Click(d, "CmdView_2");
        Click(d, "optFontSize_2");
        EXPECT_EQ(12, text->font().pointSize()) << "the font changes at once";
        Click(d, "CmdView_0");
        Click(d, "optPhase_2");
        EXPECT_EQ(2, session->plot.PhaseMode);
        // Cancel has to undo both immediate changes and leave the settings file byte for byte as
        // it was.
        Click(d, "cmdDisplayOptCancel");
    });
    EXPECT_EQ(pointsBefore, text->font().pointSize());
    EXPECT_EQ(phaseBefore, session->plot.PhaseMode);
    EXPECT_EQ(fileBefore, SettingsText());

    Drive("mnuOptionsItem_2", [&](QDialog& d) {
        Click(d, "CmdView_2");
        Click(d, "optFontSize_1");
        Click(d, "CmdView_0");
        Click(d, "optPhase_2");
        Click(d, "cmdDisplayOptOK");
    });
    EXPECT_EQ(10, text->font().pointSize());
    EXPECT_EQ(2, session->plot.PhaseMode);
    // OK rewrites the whole settings file from the plot settings. It does not patch single lines.
    EXPECT_EQ(FormatPzSetup(session->plot), SettingsText());
    // Phase mode 2 makes the redrawn transfer function carry its delay on the right-hand axis.
    EXPECT_EQ("Delay", session->plot.RightName) << "the transfer function is redrawn with its delay";

    // A restart reads them back.
    Restart();
    // Font choice 1 comes back as TitleFontIndex 1, next to phase mode 2.
    EXPECT_EQ(2, session->plot.PhaseMode);
    EXPECT_EQ(1, session->plot.TitleFontIndex);
}

TEST_F(DisplayDialogTest, AttenuationFrameDoubleClickOpensTheDialog) {
    Trigger("mnuViewTxEff");
    QWidget* frame = window->findChild<QWidget*>("fraAtten");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isVisible());
    bool opened = false;
    // The timer fires inside the event loop of the modal dialog that the double click opens. It
    // records whether that dialog is frmDisplayOpt and rejects it, so the double click can return.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        opened = dlg && dlg->objectName() == "frmDisplayOpt";
        if (dlg) dlg->reject();
    });
    QTest::mouseDClick(frame, Qt::LeftButton, {}, QPoint(10, 10));
    QApplication::processEvents();
    EXPECT_TRUE(opened);
}

// Grid lines live in QSettings under kGridLinesKey, not in the settings file, and start out off.
TEST_F(DisplayDialogTest, GridLinesAreAPreferenceThatSurvivesARestart) {
    EXPECT_FALSE(session->render.GridLines) << "off by default";
    const QImage plain = window->PlotImage().copy();
    Drive("mnuOptionsItem_2", [&](QDialog& d) {
        auto* chk = Find<QCheckBox>(d, "chkGridLines");
        EXPECT_FALSE(chk->isChecked());
        chk->setChecked(true);
        Click(d, "cmdDisplayOptOK");
    });
    EXPECT_TRUE(session->render.GridLines);
    EXPECT_TRUE(QSettings().value(kGridLinesKey).toBool());
    // Turning grid lines on must change the plot that is shown.
    EXPECT_NE(plain, window->PlotImage()) << "the plot is redrawn with its grid";
    Restart();
    EXPECT_TRUE(session->render.GridLines);
    // A sample design is opened again after the restart, before the dialog is used.
    OpenSample("Imaging 5MHz.dat");
    Drive("mnuOptionsItem_2", [&](QDialog& d) {
        EXPECT_TRUE(Find<QCheckBox>(d, "chkGridLines")->isChecked());
        Find<QCheckBox>(d, "chkGridLines")->setChecked(false);
        Click(d, "cmdDisplayOptOK");
    });
    // A second restart proves that turning grid lines off is stored too.
    Restart();
    EXPECT_FALSE(session->render.GridLines);
}

TEST_F(DisplayDialogTest, DamagedSettingsStillStart) {
    {
        QFile f(tmp.filePath("PZSETUP"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Writes exactly 20 bytes that do not form a valid settings file.
        f.write(QByteArray("\x01\x02 garbage\r\n999,abc\r\n", 20));
    }
    // A grid-lines value that is not a flag must read back as off.
    QSettings().setValue(kGridLinesKey, "not a flag");
    // The damaged file raises one scripted error box during the restart. The window must still
    // come up.
    host.Expect("ERROR in ReadPzSetup of FILES");
    Restart();
    EXPECT_FALSE(session->render.GridLines);
    EXPECT_TRUE(window->isVisible());
    // The program goes on, and the next OK writes a whole settings file again.
    OpenSample("Imaging 5MHz.dat");
    // An OK with nothing changed still writes a complete, well-formed settings file over the
    // damaged one.
    Drive("mnuOptionsItem_2", [&](QDialog& d) { Click(d, "cmdDisplayOptOK"); });
    EXPECT_EQ(FormatPzSetup(session->plot), SettingsText());
}

}  // namespace
}  // namespace quellon::ui::testing
