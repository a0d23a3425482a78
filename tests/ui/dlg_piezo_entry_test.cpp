// frmPiezoEntry through the Input menu: material clamps, thickness conversions both ways, the
// layer count, polarity, the view buttons, velocity dispersion files, OK and Cancel.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <fstream>

#include "dlg_fixture.h"
#include "ui/frm_piezo_entry.h"

namespace quellon::ui::testing {
namespace {

// SetUp builds a known one-layer design after the base fixture creates the session. Density 7500
// with velocities 4000 and 2000 m/s gives impedances of 30 and 15 MRayls. before keeps the
// materials so Cancel can be checked against them.
class PiezoDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // A known starting point: one layer 1 mm thick, 4000 m/s, Fd 2 MHz.
        Design& d = session->design;
        d.NumPiezoLayers = 1;
        d.DesignFreq = 2e6;
        d.PiezoThick[1] = 0.001;
        d.PiezoPolarity[1] = 1;
        PiezoMaterial& m = d.PZMatl[1];
        m.Name = "PZ-test";
        m.LongVel = 4000;
        m.ShearVel = 2000;
        m.Density = 7500;
        m.DielConst = 700;
        m.Coupling = 0.5;
        m.TanDe = 0.02;
        m.TanDm = 0.01;
        // Layer 2 gets the same values that a switch back to one layer writes when confirmed, as
        // checked at the end of TwoLayersThenOneAgain.
        InitPZLayer2Like(d);
        before = d.PZMatl;
    }
    static void InitPZLayer2Like(Design& d) {
        // The values follow the aggregate order of PiezoMaterial's fields.
        d.PZMatl[2] = PiezoMaterial{"None", 2000, 1000, 1000, 1, 0, 0, 0, "None", "None"};
        d.PiezoThick[2] = 0;
        d.PiezoPolarity[2] = 1;
    }
    // Reads the dialog's working copy, which edits change before OK writes anything to the design.
    static const PiezoWorkingCopy& Working(QDialog& d) { return static_cast<PiezoEntryDialog&>(d).working(); }
    // Opening in binary keeps "\r\n" and embedded NUL bytes exactly as given. The file goes in the
    // fixture's temp directory, and the full path is returned.
    std::string Write(const char* name, const std::string& content) {
        std::string path = tmp.filePath(name).toStdString();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::array<PiezoMaterial, 3> before;
};

TEST_F(PiezoDialogTest, MaterialFieldsClampToTheirLimitsAndCancelLeavesTheDesign) {
    struct Case {
        const char* field;
        const char* typed;
        const char* shown;
        double stored;
        double PiezoMaterial::*member;
    };
    // Density is clamped to [1, 100000], coupling to at most 0.9999 and loss tangents to [0, 1].
    // Shear velocity is capped at LongVel·√2/2 and raised to at least 0.
    const Case cases[] = {
        {"txtPZDensity", "0.5", "1", 1, &PiezoMaterial::Density},
        {"txtPZDensity", "200000", "100000", 100000, &PiezoMaterial::Density},
        {"txtPZDensity", "7600", "7600", 7600, &PiezoMaterial::Density},
        {"txtPZLongVel", "0", "1.0", 1, &PiezoMaterial::LongVel},
        {"txtPZLongVel", "3000", "3000", 3000, &PiezoMaterial::LongVel},
        {"txtPZShearVel", "2500", "2121.3", 2121.3, &PiezoMaterial::ShearVel},  // 3000 x sqrt(2)/2
        {"txtPZShearVel", "-5", "0.0", 0, &PiezoMaterial::ShearVel},
        {"txtPZDielConst", "0.5", "1.00", 1, &PiezoMaterial::DielConst},
        {"txtPZDielConst", "2000000", "1000000.00", 1000000, &PiezoMaterial::DielConst},
        {"txtPZCoupling", "1.2", "0.9999", 0.9999, &PiezoMaterial::Coupling},
        {"txtPZCoupling", "-0.1", "0.0000", 0, &PiezoMaterial::Coupling},
        {"txtPZTanDe", "-1", "0.00000", 0, &PiezoMaterial::TanDe},
        {"txtPZTanDe", "3", "1.00000", 1, &PiezoMaterial::TanDe},
        {"txtPZTanDm", "2", "1.0000", 1, &PiezoMaterial::TanDm},
        {"txtPZTanDm", "abc", "abc", 0, &PiezoMaterial::TanDm},  // not a number: 0, in range
    };
    Drive("mnuInputPiezo", [&](QDialog& d) {
        Click(d, "CmdView_1");
        // All cases run in one dialog, in order. The shear cap of 2121.3 uses the 3000 m/s pasted
        // into LongVel just before it.
        for (const Case& c : cases) {
            Paste(d, c.field, c.typed);
            EXPECT_EQ(Text(d, c.field), c.shown) << c.field << " " << c.typed;
            EXPECT_DOUBLE_EQ(Working(d).PZMatl[1].*c.member, c.stored) << c.field << " " << c.typed;
        }
        Click(d, "cmdPiezoCancel");
    });
    // Cancel leaves the materials equal to before and does not set DesignChanged.
    EXPECT_EQ(session->design.PZMatl, before);
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));
}

TEST_F(PiezoDialogTest, MaterialViewShowsDerivedParametersAndKeepsPoissonsRatio) {
    Drive("mnuInputPiezo", [&](QDialog& d) {
        EXPECT_TRUE(Shown(d, "FrameThickness"));
        EXPECT_FALSE(Shown(d, "FrameMaterial"));
        EXPECT_FALSE(Find<QPushButton>(d, "CmdView_2")->isEnabled());  // no dispersion
        Click(d, "CmdView_1");
        EXPECT_TRUE(Shown(d, "FrameMaterial"));
        EXPECT_FALSE(Shown(d, "FrameThickness"));
        EXPECT_FALSE(Shown(d, "fraPZLayer"));  // one layer
        EXPECT_TRUE(Find<QPushButton>(d, "cmdOpenPiezoDB")->isEnabled());
        EXPECT_EQ(Text(d, "txtPZLongVel"), "4000");
        EXPECT_EQ(Text(d, "txtPZDielConst"), "700.00");
        EXPECT_EQ(Text(d, "txtPZCoupling"), "0.5000");
        EXPECT_EQ(Text(d, "txtPZTanDe"), "0.02000");
        EXPECT_EQ(Text(d, "lblLongZ"), "Longit. impedance 30.000 MRayls");
        EXPECT_EQ(Text(d, "lblShearZ"), "Shear impedance 15.000 MRayls");
        // A velocity ratio of 0.5 gives (1−2·0.25)/(2·(1−0.25)) = 0.5/1.5 = 0.333.
        EXPECT_EQ(Text(d, "lblPoisson"), "Poisson's ratio 0.333");
        // A new longitudinal velocity keeps Poisson's ratio: the shear velocity follows.
        Paste(d, "txtPZLongVel", "6000");
        // Doubling LongVel to 6000 also doubles the shear velocity to 3000, so the ratio stays 0.5
        // and Poisson's ratio stays 0.333.
        EXPECT_EQ(Text(d, "txtPZShearVel"), "3000.0");
        EXPECT_EQ(Text(d, "lblPoisson"), "Poisson's ratio 0.333");
        Paste(d, "txtPZMatlName", "PZ-new");
        Click(d, "CmdView_0");
        EXPECT_EQ(Text(d, "lblPZName_0"), "PZ-new");
        // The wavelength is 6000 / 2e6 = 3 mm, so 1 mm is 0.33333 of it.
        EXPECT_EQ(Text(d, "txtPZLambda_0"), "0.33333");  // 1 mm at 2 MHz and 6000 m/s
        Click(d, "cmdPiezoOK");
    });
    const Design& d = session->design;
    EXPECT_EQ(d.PZMatl[1].Name, "PZ-new");
    EXPECT_DOUBLE_EQ(d.PZMatl[1].LongVel, 6000);
    EXPECT_DOUBLE_EQ(d.PZMatl[1].ShearVel, 3000);
    // Fp = 6000 / (2 · 0.001) = 3e6 Hz.
    EXPECT_DOUBLE_EQ(d.PiezoFp[1], 3e6);  // derived constants recomputed on OK
    EXPECT_TRUE(IsTrue(d.DesignChanged));
}

TEST_F(PiezoDialogTest, ThicknessConvertsBetweenMillimetresAndWavelengths) {
    struct Case {
        const char* box;  // typed into
        const char* typed;
        double fd;
        const char* lambdaShown;
        const char* mmShown;
        double storedM;
    };
    // λ = thickness·Fd/LongVel, so 1 mm · 2e6 / 4000 = 0.5. Going back, 0.25 λ gives 0.25 · 4000 /
    // 2e6 = 0.5 mm. With Fd taken as 1 Hz, 0.5 λ is 2000 m. The stored thickness is the value
    // rounded to five decimals in mm.
    const Case cases[] = {
        {"txtPZmm_0", "1", 2e6, "0.50000", "1.00000", 0.001},
        {"txtPZmm_0", "0.123456789", 2e6, "0.06173", "0.12346", 0.00012346},
        {"txtPZLambda_0", "0.25", 2e6, "0.25000", "0.50000", 0.0005},
        {"txtPZLambda_0", "0.5", 0, "0.50000", "2000000.00000", 2000},  // Fd 0 counts as 1 Hz
        {"txtPZmm_0", "", 2e6, "0.00000", "0.00000", 0},
    };
    for (const Case& c : cases) {
        session->design.DesignFreq = c.fd;
        // The value is read inside the lambda because the dialog closes on Cancel. The -1 start
        // shows whether the lambda ran.
        double stored = -1;
        Drive("mnuInputPiezo", [&](QDialog& d) {
            Type(d, c.box, c.typed);
            LeaveBox(d, c.box);
            EXPECT_EQ(Text(d, "txtPZLambda_0"), c.lambdaShown) << c.box << " " << c.typed;
            EXPECT_EQ(Text(d, "txtPZmm_0"), c.mmShown) << c.box << " " << c.typed;
            stored = Working(d).PiezoThick[1];
            Click(d, "cmdPiezoCancel");
        });
        EXPECT_NEAR(stored, c.storedM, 1e-12) << c.box << " " << c.typed;
        // Each case cancels, so the design stays at 1 mm for the next one.
        EXPECT_DOUBLE_EQ(session->design.PiezoThick[1], 0.001);
    }
}

TEST_F(PiezoDialogTest, FrequencyLabelsFollowTheThickness) {
    session->design.FreqUnitScale = 1e6f;
    session->design.FreqUnitName = "MHz";
    Drive("mnuInputPiezo", [&](QDialog& d) {
        // Fp = 4000 / (2 · 0.001) = 2 MHz. At 2 mm it halves to 1 MHz. Layer 2's zero thickness
        // shows as Fp(front) 0.000.
        EXPECT_EQ(Text(d, "lblFd"), "Design center freq Fd = 2.000 MHz");
        EXPECT_EQ(Text(d, "lblFp"), "Parallel resonant freq Fp = 2.000 MHz");
        Type(d, "txtPZmm_0", "2");
        EXPECT_EQ(Text(d, "lblFp"), "Parallel resonant freq Fp = 1.000 MHz");
        Click(d, "optPiezoNum_1");
        EXPECT_EQ(Text(d, "lblFp"), "Parallel resonant freq Fp(rear) = 1.000 MHz, Fp(front) = 0.000 MHz");
        Click(d, "cmdPiezoCancel");
    });
}

TEST_F(PiezoDialogTest, TwoLayersThenOneAgain) {
    Drive("mnuInputPiezo", [&](QDialog& d) {
        EXPECT_FALSE(Shown(d, "fraConnection"));
        EXPECT_FALSE(Shown(d, "txtPZmm_1"));
        EXPECT_FALSE(Shown(d, "lblPiezoNum_0"));
        Click(d, "optPiezoNum_1");
        EXPECT_TRUE(Shown(d, "fraConnection"));
        EXPECT_TRUE(Shown(d, "txtPZmm_1"));
        EXPECT_TRUE(Shown(d, "lblLayer"));
        EXPECT_EQ(Text(d, "txtPZmm_1"), "0.00000");  // layer 2's stored thickness
        EXPECT_EQ(Text(d, "txtPZpolar_1"), "+");
        EXPECT_EQ(Text(d, "lblPZName_1"), "None");
        Type(d, "txtPZmm_1", "0.5");
        QTest::mouseClick(Find(d, "txtPZpolar_1"), Qt::LeftButton);
        EXPECT_EQ(Text(d, "txtPZpolar_1"), "-");
        // The first connection option is stored as PiezoConnect 1, named "Series".
        Click(d, "optPZConnect_0");
        // The material view offers both layers.
        Click(d, "CmdView_1");
        EXPECT_TRUE(Shown(d, "fraPZLayer"));
        // The layer options switch which material the fields edit. Density 2500 goes to layer 2
        // only, and layer 1 still shows 7500.
        Click(d, "optPZLayer_1");
        EXPECT_EQ(Text(d, "txtPZMatlName"), "None");
        Paste(d, "txtPZDensity", "2500");
        Click(d, "optPZLayer_0");
        EXPECT_EQ(Text(d, "txtPZDensity"), "7500");
        Click(d, "cmdPiezoOK");
    });
    const Design& d = session->design;
    EXPECT_EQ(d.NumPiezoLayers, 2);
    EXPECT_EQ(d.PiezoConnect, 1);
    EXPECT_EQ(d.PiezoConnectName, "Series");
    EXPECT_DOUBLE_EQ(d.PiezoThick[2], 0.0005);
    EXPECT_EQ(d.PiezoPolarity[2], -1);
    EXPECT_DOUBLE_EQ(d.PZMatl[2].Density, 2500);
    EXPECT_DOUBLE_EQ(d.PZMatl[2].TanDe, 1E-05);  // a zero loss tangent is stored as 1E-05
    // Face layer 0 holds half of layer 2's 0.5 mm.
    EXPECT_DOUBLE_EQ(d.FaceThick[0], 0.00025);   // the front half in the face stack

    Drive("mnuInputPiezo", [&](QDialog& dlg) {
        EXPECT_TRUE(Find<QRadioButton>(dlg, "optPiezoNum_1")->isChecked());
        EXPECT_TRUE(Find<QRadioButton>(dlg, "optPZConnect_0")->isChecked());
        EXPECT_EQ(Text(dlg, "txtPZpolar_1"), "-");  // a loaded design keeps its polarity
        // Going back to one layer and confirming restores layer 2's defaults and sets the
        // connection to 0, "None".
        Click(dlg, "optPiezoNum_0");
        EXPECT_FALSE(Shown(dlg, "txtPZmm_1"));
        Click(dlg, "cmdPiezoOK");
    });
    EXPECT_EQ(d.NumPiezoLayers, 1);
    EXPECT_EQ(d.PiezoConnect, 0);
    EXPECT_EQ(d.PiezoConnectName, "None");
    EXPECT_EQ(d.PZMatl[2].Name, "None");  // layer 2 back to its defaults
    EXPECT_DOUBLE_EQ(d.PiezoThick[2], 0);
}

TEST_F(PiezoDialogTest, DispersionFilesGoodAndBad) {
    struct Case {
        bool exists;
        std::string content;
        std::string box;  // the message's text
    };
    const std::string err = "The following error occured: \r\nError # ";
    // Each bad file produces exactly one critical box and leaves the working copy untouched. The
    // NUL case passes its length of 13 explicitly because the literal contains a "\0".
    const Case cases[] = {
        {false, "", err + "53\r\nFile not found"},
        {true, "", err + "62\r\nInput past end of file"},
        {true, "comment only\n\n", err + "62\r\nInput past end of file"},
        {true, "comment\n1.01\nfast\n", err + "13\r\nType mismatch in line 3"},
        {true, std::string("comment\n1.0\0\n", 13), err + "13\r\nType mismatch in line 2"},
    };
    for (const Case& c : cases) {
        const std::string path =
            c.exists ? Write("bad.csv", c.content) : tmp.filePath("none.csv").toStdString();
        host.boxes.clear();
        Drive("mnuInputPiezo", [&](QDialog& d) {
            Find<QCheckBox>(d, "chkPZVelDisp")->click();
            Click(d, "CmdView_2");
            // The file path and the Ok for the error box are queued before the click. An empty
            // answers list afterwards proves the box was shown.
            host.openDialogAnswers.push_back(path);
            host.answers.push_back(Answer::Ok);
            Click(d, "CmdLoadFile");
            EXPECT_EQ(Text(d, "LblComment"), "Empty");  // nothing of the file is taken
            EXPECT_DOUBLE_EQ(Working(d).DispData[0][0], 1.0);
            Click(d, "cmdPiezoCancel");
        });
        EXPECT_TRUE(host.answers.empty());
        ASSERT_EQ(host.boxes.size(), 1u) << c.content;
        EXPECT_EQ(host.boxes[0].title, "Open Velocity Dispersion File");
        EXPECT_EQ(host.boxes[0].text, c.box);
        EXPECT_EQ(host.boxes[0].style, kMbCritical);
    }

    // A good file: three points of slots 0 and 11; Cancel first, then OK.
    const std::string good = Write("disp.csv", "Measured on the bench\r\n1.01\r\n1.02\r\n0.99\r\n");
    // Cancel runs first, so its check sees the design still at defaults. Only the later OK stores
    // 1.02, the comment, the flag and the file name.
    for (bool ok : {false, true}) {
        Drive("mnuInputPiezo", [&](QDialog& d) {
            Find<QCheckBox>(d, "chkPZVelDisp")->click();
            Click(d, "CmdView_2");
            EXPECT_TRUE(Shown(d, "FrameDispersion"));
            host.openDialogAnswers.push_back(good);
            Click(d, "CmdLoadFile");
            EXPECT_EQ(Text(d, "LblComment"), "Comment : Measured on the bench");
            EXPECT_EQ(Text(d, "LblFilename"), "FileName : disp.csv");
            ASSERT_FALSE(host.openDialogs.empty());
            EXPECT_EQ(host.openDialogs.back().title, "File Open");
            EXPECT_EQ(host.openDialogs.back().filter, "All Files (*.*)|*.*|Data Files (*.csv)|*.csv");
            Click(d, ok ? "cmdPiezoOK" : "cmdPiezoCancel");
        });
        const Design& d = session->design;
        for (int slot : {0, 11}) {
            EXPECT_EQ(d.VelDispData[slot][1], ok ? 1.02 : 1.0) << slot;
            EXPECT_EQ(d.VelDispData[slot][3], 1.0) << slot;
            EXPECT_EQ(d.VelDispComment[slot] == "Measured on the bench", ok) << slot;
        }
        EXPECT_EQ(IsTrue(d.VelDispPiezo), ok);
        if (ok) {
            EXPECT_EQ(d.VelDispFile[11], "disp.csv");
        }
    }
    // Unchecking clears the element's dispersion data.
    Drive("mnuInputPiezo", [&](QDialog& d) {
        EXPECT_TRUE(Find<QPushButton>(d, "CmdView_2")->isEnabled());
        Find<QCheckBox>(d, "chkPZVelDisp")->click();
        EXPECT_FALSE(Find<QPushButton>(d, "CmdView_2")->isEnabled());
        Click(d, "cmdPiezoOK");
    });
    EXPECT_EQ(session->design.VelDispData[0][1], 1.0);
    EXPECT_EQ(session->design.VelDispComment[11], "");
    EXPECT_FALSE(IsTrue(session->design.VelDispPiezo));
}

}  // namespace
}  // namespace quellon::ui::testing
