// frmExcite through Options > Excitation Waveforms: typed burst settings and what is stored, the
// excitation file good and bad (the design's waveform stays on a bad one), Cancel, and the redraw
// and the design change that follow OK.
#include <QFile>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "dlg_fixture.h"
#include "ui/frm_excite.h"

namespace quellon::ui::testing {
namespace {

class ExciteDialogTest : public DialogTest {
protected:
    // Writes the bytes and returns the full path. The QFile closes as the function returns, so the
    // data are on disk before the caller uses the path.
    std::string WriteFile(const char* name, const QByteArray& bytes) {
        QFile f(tmp.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return tmp.filePath(name).toStdString();
    }
    // Largest absolute value over indices 0 through last, inclusive. When last is −1 no sample is
    // read and the result is 0.
    static double Peak(const std::vector<double>& w, int32_t last) {
        double m = 0;
        for (int32_t i = 0; i <= last; ++i) m = std::max(m, std::fabs(w[static_cast<size_t>(i)]));
        return m;
    }
};

TEST_F(ExciteDialogTest, TypedBurstSettingsAreStoredWithinTheirLimits) {
    // The generator frequency is capped at half the sample rate, so the second case stores fs/2
    // and not 1e6 × unit.
    const double fs = session->sig.SampleFreq;
    const double unit = session->design.FreqUnitScale;
    ASSERT_GT(fs, 0);
    struct Case {
        QString freq, cycles, delay, phase, points;
        bool square;
        float genFreq;
        float genCycles;
        int32_t genPoints;
    };
    // Points are raised to 64 (from 10), capped at 65535 (from 100000) and truncated (1000.4 gives
    // 1000). Negative cycles keep their magnitude, and text that is not a number is read as 0. A 0
    // Hz frequency is stored as 1 Hz without the unit scale.
    const Case cases[] = {
        {"5", "3", "0", "90", "512", false, static_cast<float>(5 * unit), 3, 512},
        {"1000000", "2", "0.1", "0", "10", true, static_cast<float>(fs / 2), 2, 64},    // above fs/2; 64 points
        {"0", "-4", "abc", "0", "100000", false, 1.0f, 4, 65535},                       // 0 Hz gives 1 Hz
        {"2.5", "1.5", "", "-45", "1000.4", true, static_cast<float>(2.5 * unit), 1.5f, 1000},
    };
    for (const Case& c : cases) {
        Drive("mnuOptionsItem_0", [&](QDialog& d) {
            // optXwfmSource_1 selects the tone burst, which shows the burst frame and hides the
            // file frame.
            Click(d, "optXwfmSource_1");
            EXPECT_TRUE(Shown(d, "fraToneBurst"));
            EXPECT_FALSE(Shown(d, "fraExciteFileParas"));
            Click(d, c.square ? "optSineSquare_1" : "optSineSquare_0");
            Paste(d, "txtExciteFreq", c.freq);
            Paste(d, "txtExciteCycles", c.cycles);
            Paste(d, "txtExciteDelay", c.delay);
            Paste(d, "txtExcitePhase", c.phase);
            Type(d, "txtExcitePoints", c.points);
            // The frequency box keeps what was typed; the generator takes the corrected value.
            EXPECT_EQ(c.freq.toStdString(), Text(d, "txtExciteFreq"));
            Click(d, "cmdExciteOK");
        });
        const Design& d = session->design;
        // ExciteType 1 is the burst. GenWaveType is 1 for a sine and 2 for a square.
        EXPECT_EQ(1, d.ExciteType) << c.freq.toStdString();
        EXPECT_EQ(c.square ? 2 : 1, d.GenWaveType);
        EXPECT_FLOAT_EQ(c.genFreq, d.GenFreq) << c.freq.toStdString();
        EXPECT_FLOAT_EQ(c.genCycles, d.GenCycles);
        EXPECT_EQ(c.genPoints, d.GenPoints);
        // The last waveform index stored equals the number of burst points.
        EXPECT_EQ(c.genPoints, d.ExciteLastIndex);
        // Every waveform the dialog stores has a largest magnitude of exactly 1, zeros beyond L.
        EXPECT_DOUBLE_EQ(1.0, Peak(d.ExciteWfm, d.ExciteLastIndex)) << c.freq.toStdString();
        // The tail vector holds size − L − 1 samples, so size − L − 2 is its last index. Every
        // sample past L must be zero.
        EXPECT_EQ(0.0, Peak(std::vector<double>(d.ExciteWfm.begin() + d.ExciteLastIndex + 1, d.ExciteWfm.end()),
                            static_cast<int32_t>(d.ExciteWfm.size()) - d.ExciteLastIndex - 2));
        EXPECT_TRUE(IsTrue(d.DesignChanged));
    }
    // The shown settings come back in the dialog's pictures.
    Drive("mnuOptionsItem_0", [&](QDialog& d) {
        EXPECT_EQ("2.5000", Text(d, "txtExciteFreq"));
        EXPECT_EQ("1.5000", Text(d, "txtExciteCycles"));
        EXPECT_EQ("45.0000", Text(d, "txtExcitePhase"));
        EXPECT_EQ("1000", Text(d, "txtExcitePoints"));
        EXPECT_EQ(session->design.FreqUnitName, Text(d, "lblExFreq"));
        EXPECT_EQ("Impulse waveform length = " + std::to_string(session->design.NumTimePoints) + " points",
                  Text(d, "lblTimePts"));
        // Only the start of the sample-rate label is checked, because its number depends on the
        // loaded design.
        EXPECT_EQ(0u, Text(d, "lblFsample").find("Sample rate = "));
    });
}

TEST_F(ExciteDialogTest, GoodFileIsTakenAndBadFilesLeaveTheExcitationAsItWas) {
    // A header line and then three numbers, separated by a comma and by a space. The peak
    // magnitude is 2, so the samples scale to 0.5, −1 and 0.25.
    const std::string good = WriteFile("three.xct", "Three samples\r\n1, -2 0.5\r\n");
    host.openDialogAnswers.push_back(good);
    Drive("mnuOptionsItem_0", [&](QDialog& d) {
        Click(d, "optXwfmSource_2");  // choosing a file source asks for the file
        EXPECT_EQ("File length: 3 points", Text(d, "lblExciteLength"));
        EXPECT_EQ("File text: Three samples", Text(d, "lblExciteFileHeader"));
        EXPECT_EQ("File name: " + good, Text(d, "lblExciteFileName"));
        EXPECT_TRUE(Shown(d, "fraExciteFileParas"));
        EXPECT_FALSE(Shown(d, "fraToneBurst"));
        Click(d, "cmdExciteOK");
    });
    ASSERT_FALSE(host.openDialogs.empty());
    // The file dialog's title and its filter string are part of the behavior under test.
    EXPECT_EQ("File Open", host.openDialogs.back().title);
    EXPECT_EQ("Excite Files (*.xct)|*.xct|All Files (*.*)|*.*", host.openDialogs.back().filter);
    const Design& design = session->design;
    EXPECT_EQ(2, design.ExciteType);
    EXPECT_EQ(good, design.ExciteFile);
    EXPECT_EQ("Three samples", design.ExciteComment);
    // Three samples give a last index of 3. The entry at index 3 is checked as 0 below.
    EXPECT_EQ(3, design.ExciteLastIndex);
    const std::vector<double> expected = {0.5, -1, 0.25, 0};  // scaled to unit peak
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ(expected[i], design.ExciteWfm[i]) << i;
    // Copied so that every bad file can be compared against the waveform of the good file.
    const std::vector<double> stored = design.ExciteWfm;

    // Bad files, opened again through the Open File button: each report, nothing changes.
    std::string big(200000, '7');
    struct Bad {
        std::string path;
        std::string number;
    };
    // Each bad file comes with the error number its message must carry. A missing path and an
    // empty file differ from malformed text (13) and from an overflowing value (6).
    const Bad bad[] = {
        {tmp.filePath("missing.xct").toStdString(), "53"},
        {WriteFile("empty.xct", ""), "62"},
        {WriteFile("words.xct", "hdr\n1, two, 3\n"), "13"},
        {WriteFile("binary.xct", QByteArray("hdr\n\x01\x02\x00\xff\xfe", 9)), "13"},
        {WriteFile("huge.xct", QByteArray::fromStdString("hdr\n" + big)), "13"},
        {WriteFile("overflow.xct", "hdr\n1e999\n"), "6"},
    };
    for (const Bad& b : bad) {
        host.openDialogAnswers.push_back(b.path);
        host.Expect("Open Excitation File");
        Drive("mnuOptionsItem_0", [&](QDialog& d) {
            // The file source chosen by the earlier OK is still selected when the dialog reopens.
            EXPECT_TRUE(d.findChild<QRadioButton*>("optXwfmSource_2")->isChecked());
            Click(d, "cmdOpenExciteFile");
            // The earlier file's waveform and labels stay.
            EXPECT_EQ("File length: 3 points", Text(d, "lblExciteLength"));
            EXPECT_EQ("File name: " + good, Text(d, "lblExciteFileName"));
            Click(d, "cmdExciteOK");
        });
        ASSERT_FALSE(host.boxes.empty());
        EXPECT_EQ("Open Excitation File", host.boxes.back().title);
        // The fixed text before the number is 39 characters and the line break after it is 2, so
        // "53" compares the first 43 characters. Anything after that line break is ignored.
        EXPECT_EQ("The following error occured: \r\nError # " + b.number + "\r\n",
                  host.boxes.back().text.substr(0, 41 + b.number.size()))
            << b.path;
        EXPECT_EQ(2, design.ExciteType);
        EXPECT_EQ(good, design.ExciteFile);
        EXPECT_EQ(3, design.ExciteLastIndex);
        EXPECT_EQ(stored, design.ExciteWfm) << b.path;
    }

    // From a burst, a bad file (or a cancelled file dialog) returns to the burst.
    session->design.ExciteType = 1;
    session->design.GenFreq = 5e6f, session->design.GenCycles = 2, session->design.GenPoints = 256;
    // Both a missing file and a cancelled file dialog (a nullopt answer) must leave the burst
    // selected. Only the missing file raises a box.
    for (bool cancel : {false, true}) {
        if (cancel) {
            host.openDialogAnswers.push_back(std::nullopt);
        } else {
            host.openDialogAnswers.push_back(tmp.filePath("missing.xct").toStdString());
            host.Expect("Open Excitation File");
        }
        Drive("mnuOptionsItem_0", [&](QDialog& d) {
            Click(d, "optXwfmSource_2");
            EXPECT_TRUE(d.findChild<QRadioButton*>("optXwfmSource_1")->isChecked()) << cancel;
            EXPECT_TRUE(Shown(d, "fraToneBurst"));
            Click(d, "cmdExciteOK");
        });
        EXPECT_EQ(1, session->design.ExciteType);
        // The burst's 256 points still set the last index after the failed file choice.
        EXPECT_EQ(256, session->design.ExciteLastIndex);
    }
}

// The fixture starts with no excitation (type 0). Edits followed by Cancel must keep it that way.
TEST_F(ExciteDialogTest, CancelKeepsTheDesign) {
    session->design.DesignChanged = kFalse;
    const std::vector<double> before = session->design.ExciteWfm;
    Drive("mnuOptionsItem_0", [&](QDialog& d) {
        Click(d, "optXwfmSource_1");
        Paste(d, "txtExciteFreq", "3");
        Paste(d, "txtExcitePoints", "300");
        Click(d, "cmdExciteCancel");
    });
    EXPECT_EQ(0, session->design.ExciteType);
    EXPECT_EQ(before, session->design.ExciteWfm);
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));
    // OK without a change is no edit either.
    Drive("mnuOptionsItem_0", [&](QDialog& d) { Click(d, "cmdExciteOK"); });
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));
}

TEST_F(ExciteDialogTest, OkRedrawsTheExcitationResponseAndIsADesignChange) {
    session->design.DesignChanged = kFalse;
    auto burst = [&](const char* cycles) {
        Drive("mnuOptionsItem_0", [&](QDialog& d) {
            Click(d, "optXwfmSource_1");
            Paste(d, "txtExciteFreq", "5");
            Paste(d, "txtExciteCycles", cycles);
            Paste(d, "txtExcitePoints", "512");
            Click(d, "cmdExciteOK");
        });
    };
    burst("1");
    // The excitation response view can only be chosen once an excitation exists. It is plot number
    // 17.
    ASSERT_TRUE(Enabled("mnuViewTxExcite"));
    Trigger("mnuViewTxExcite");
    ASSERT_EQ(17, session->plot.PlotNo);
    const QImage one = window->PlotImage().copy();
    // Six cycles instead of one must give a different picture of the response that is shown.
    burst("6");
    EXPECT_NE(one, window->PlotImage()) << "a longer burst redraws the excitation response";
    EXPECT_TRUE(IsTrue(session->design.DesignChanged));

    // None: the excitation views go, and the transmit impulse response is shown instead.
    Drive("mnuOptionsItem_0", [&](QDialog& d) {
        // No excitation hides the burst frame. After OK, plot 16 replaces plot 17, and the
        // excitation view is disabled.
        Click(d, "optXwfmSource_0");
        EXPECT_FALSE(Shown(d, "fraToneBurst"));
        Click(d, "cmdExciteOK");
    });
    EXPECT_EQ(16, session->plot.PlotNo);
    EXPECT_FALSE(Enabled("mnuViewTxExcite"));

    // The changed design is protected by the save-changes question.
    host.Expect("Quellon", Answer::Cancel);
    Trigger("mnuFileItem_0");
    EXPECT_TRUE(session->DataValid);
}

}  // namespace
}  // namespace quellon::ui::testing
