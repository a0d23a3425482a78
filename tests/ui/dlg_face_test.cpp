// frmFaceEntry on a scripted host: views, layer counts, thickness and material rules as tables of
// cases (typed text, shown text, stored value), dispersion files, OK and Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "calc/sample_designs.h"
#include "model/plate_entry.h"
#include "model/session.h"
#include "ui/frm_face_entry.h"
#include "util/host.h"

namespace quellon::ui {
namespace {

using plate_entry::Stack;

// Builds its own session from the Imaging 5 MHz sample and opens the dialog directly, without the
// main window.
class FaceDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Any message box that a test has not scripted fails the test.
        host.failOnUnexpected = true;
        calc::BuildImaging5MHz(s);
        s.ProgramFolder = tmp.path().toStdString();
        Design& d = s.design;
        // With MHz as the unit and Fd = 5 MHz, one wavelength at 2500 m/s is 2500 / 5e6 m = 0.5
        // mm. The conversion tests rely on this.
        d.FreqUnitScale = 1e6f;
        d.FreqUnitName = "MHz";
        d.DesignFreq = 5e6;
        // Two face layers. Layer 1 has Z = 2000 × 2500 = 5 MRayl. Layer 2 has no velocity, to
        // exercise the 1 m/s fallback. Layer 7 lies above the count.
        d.NumFaceLayers = 2;
        d.FaceMatl[1].Name = "Alumina epoxy";
        d.FaceMatl[1].LongVel = 2500;
        d.FaceMatl[1].ShearVel = 1250;
        d.FaceMatl[1].Density = 2000;
        d.FaceThick[1] = 0.000125;
        d.FaceArea[1] = 1;
        d.FaceMatl[2].Name = "No velocity";
        d.FaceMatl[2].LongVel = 0;
        d.FaceThick[2] = 0.0001;
        d.FaceArea[2] = 1;
        d.FaceMatl[7].Name = "Beyond the count";
        d.VelDispFace = kFalse;
        // Every dispersion slot starts at 1.0 with no file or comment, so any slot a test changes
        // stands out.
        for (int k = 0; k < kDispSlots; ++k) {
            d.VelDispData[k].assign(kFreqCap, 1.0);
            d.VelDispFile[k] = "";
            d.VelDispComment[k] = "";
        }
        d.FaceThick[0] = 0.0002;  // the piezoelectric half: never the dialog's
    }
    // Replacing dlg destroys the dialog opened before.
    void Open(Stack stack = Stack::Face) {
        dlg = std::make_unique<FaceEntryDialog>(s, stack);
        dlg->show();
        QApplication::processEvents();
    }
    template <typename T>
    T* W(const QString& name) {
        // A missing widget is reported, but null is still returned, so the caller's next use of it
        // fails at once.
        T* w = dlg->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QLineEdit* Edit(const QString& name) { return W<QLineEdit>(name); }
    QString Text(const QString& name) {
        if (auto* e = dlg->findChild<QLineEdit*>(name)) return e->text();
        // Anything that is not a line edit is read as a label.
        return W<QLabel>(name)->text();
    }
    // Types text into a field as the user would, replacing what it held.
    void Type(const QString& name, const QString& text) {
        // selectAll followed by key clicks replaces the whole content and raises an edit for each
        // key.
        QLineEdit* e = Edit(name);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    void Click(const QString& name) { W<QPushButton>(name)->click(); }
    std::string WriteFile(const char* name, const QByteArray& bytes) {
        QFile f(tmp.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return tmp.filePath(name).toStdString();
    }

    // Members are destroyed in reverse order, so the dialog goes before the session and host it
    // uses. The host is declared before the session that holds a reference to it.
    QTemporaryDir tmp;
    ScriptedHost host;
    Session s{host};
    std::unique_ptr<FaceEntryDialog> dlg;
};

TEST_F(FaceDialogTest, OpensOnTheThicknessViewOfTheStack) {
    for (const Stack stack : {Stack::Face, Stack::Back}) {
        const bool face = stack == Stack::Face;
        Open(stack);
        EXPECT_EQ(dlg->windowTitle(), face ? "Faceplate Entry" : "Backplate Entry");
        EXPECT_EQ(Text("lblNumAcLayers"), face ? "Number of Faceplates" : "Number of Backplates");
        // The face stack shows its two layers. The back stack shows the one backplate of the
        // sample design.
        EXPECT_EQ(Text("txtNFace"), face ? "2" : "1");
        EXPECT_EQ(Text("lblFdes"), "Design center freq Fd = 5.000 MHz");
        EXPECT_EQ(Text("Label10"), face ? "Current Faceplate" : "Current Backplate");
        EXPECT_TRUE(W<QWidget>("FrameThick")->isVisible());
        EXPECT_FALSE(W<QWidget>("FrameMaterial")->isVisible());
        EXPECT_TRUE(W<QPushButton>("CmdView_1")->isVisible());
        EXPECT_FALSE(W<QPushButton>("CmdView_2")->isEnabled());
        EXPECT_TRUE(W<QPushButton>("cmdOpenAcousticDB")->isEnabled());
        EXPECT_EQ(W<QPushButton>("CmdView_0")->text(), "Thickness");
        EXPECT_EQ(W<QPushButton>("CmdView_2")->text(), "Dispersion");
        EXPECT_TRUE(W<QLineEdit>("txtFaceMM_0")->isVisible());
        // Only the face stack has a second row visible; the back stack has one layer.
        EXPECT_EQ(W<QLineEdit>("txtFaceMM_1")->isVisible(), face);
        EXPECT_FALSE(W<QLineEdit>("txtFaceMM_2")->isVisible());
    }
    Open();
    EXPECT_EQ(Text("txtFaceMM_0"), "0.12500");
    // One wavelength is 0.5 mm, so 0.125 mm / 0.5 mm = 0.25 wavelengths.
    EXPECT_EQ(Text("txtFaceLambda_0"), "0.25000");  // 0.125 mm at 5 MHz and 2500 m/s
    EXPECT_EQ(Text("txtFaceArea_0"), "1.0000");
    EXPECT_EQ(Text("lblFaceMatl_0"), "Alumina epoxy");
    // Impedance is density × velocity, 2000 × 2500 = 5.00 MRayl.
    EXPECT_EQ(Text("lblZ_0"), "5.00");
    // Rows are numbered from 1, so row index 9 is labelled 10.
    EXPECT_EQ(Text("lblFaceNum_9"), "10");
}

TEST_F(FaceDialogTest, ThicknessAndAreaRules) {
    struct Case {
        const char* box;
        const char* typed;
        const char* shown;
        double thick;       // stored thickness of the row's layer, m (negative: not checked)
        double area;        // stored area (negative: not checked)
        const char* other;  // the converted box of the row
        const char* otherShown;
    };
    // 1.5 mm / 0.5 mm gives 3 wavelengths, and 0.5 wavelengths give 0.25 mm. Negative thickness
    // becomes 0. A negative area goes back to 1, while an area that is not a number is shown as
    // typed and stored as 0.
    const Case cases[] = {
        {"txtFaceMM_0", "1.5", "1.5", 0.0015, -1, "txtFaceLambda_0", "3.00000"},
        {"txtFaceMM_0", "-2", "0.00000", 0, -1, "txtFaceLambda_0", "0.00000"},
        {"txtFaceLambda_0", "0.5", "0.5", 0.00025, -1, "txtFaceMM_0", "0.25000"},
        {"txtFaceLambda_0", "-1", "0.00000", 0, -1, "txtFaceMM_0", "0.00000"},
        // A layer without velocity converts with 1 m/s; wavelengths then give 0 mm.
        {"txtFaceMM_1", "1", "1", 0.001, -1, "txtFaceLambda_1", "5000.00000"},
        {"txtFaceLambda_1", "2", "2", 0, -1, "txtFaceMM_1", "0.00000"},
        {"txtFaceArea_0", "0.8", "0.8", -1, 0.8, nullptr, nullptr},
        {"txtFaceArea_0", "-3", "1.0000", -1, 1.0, nullptr, nullptr},
        {"txtFaceArea_1", "abc", "abc", -1, 0.0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Open();
        QSignalSpy changed(dlg.get(), &InputDialog::workingCopyChanged);
        Type(c.box, c.typed);
        // Box names count rows from 0, and layers are stored from index 1 because index 0 is the
        // piezoelectric half. So txtFaceMM_1 is layer 2.
        const int k = QString(c.box).back().digitValue() + 1;
        EXPECT_EQ(Text(c.box), c.shown) << c.box << " " << c.typed;
        if (c.thick >= 0) {
            // A tolerance, because a conversion through wavelengths may not round-trip to the last
            // bit.
            EXPECT_NEAR(dlg->WorkingCopy().TempPlateThick[k], c.thick, 1e-15) << c.box << c.typed;
        }
        if (c.area >= 0) {
            EXPECT_DOUBLE_EQ(dlg->WorkingCopy().TempPlateArea[k], c.area) << c.box << c.typed;
        }
        if (c.other) {
            EXPECT_EQ(Text(c.other), c.otherShown) << c.box << " " << c.typed;
        }
        // Every typed edit must announce a change of the working copy.
        EXPECT_GE(changed.count(), 1);
        Click("cmdFaceOK");
        if (c.thick >= 0) {
            EXPECT_NEAR(s.design.FaceThick[k], c.thick, 1e-15);
        }
        if (c.area >= 0) {
            EXPECT_DOUBLE_EQ(s.design.FaceArea[k], c.area);
        }
        // OK must never write the piezoelectric half's thickness.
        EXPECT_EQ(s.design.FaceThick[0], 0.0002);
    }
}

TEST_F(FaceDialogTest, LeavingABoxShowsTheColumnInItsPicture) {
    Open();
    Type("txtFaceMM_0", "1.234567");
    // Leaving the box applies the five-decimal picture, so 1.234567 is shown and stored as 1.23457
    // mm.
    emit Edit("txtFaceMM_0")->editingFinished();
    EXPECT_EQ(Text("txtFaceMM_0"), "1.23457");
    EXPECT_EQ(Text("txtFaceMM_1"), "0.10000");
    EXPECT_DOUBLE_EQ(dlg->WorkingCopy().TempPlateThick[1], 0.00123457);
    EXPECT_DOUBLE_EQ(dlg->WorkingCopy().TempPlateThick[2], 0.0001);  // unchanged row keeps its value
    // The area column uses a four-decimal picture.
    Type("txtFaceArea_1", ".5");
    emit Edit("txtFaceArea_1")->editingFinished();
    EXPECT_EQ(Text("txtFaceArea_1"), "0.5000");
}

TEST_F(FaceDialogTest, LayerCountUpToTenAndDownToNone) {
    s.design.VelDispFace = kTrue;
    s.design.VelDispData[1][0] = 0.9;
    s.design.VelDispComment[1] = "layer 1";
    Open();
    EXPECT_TRUE(W<QCheckBox>("chkAcVelDisp")->isChecked());
    // Ten clicks from two layers stop at the limit of ten.
    for (int i = 0; i < 10; ++i) Click("CmdFaceNumberUP");
    EXPECT_EQ(Text("txtNFace"), "10");
    EXPECT_TRUE(W<QLineEdit>("txtFaceMM_9")->isVisible());
    // A layer added by raising the count gets BlankMaterial, area 1 and zero thickness. Row index
    // 2 is layer 3 of the working copy.
    EXPECT_EQ(Text("lblFaceMatl_2"), "Blank");
    EXPECT_EQ(Text("lblZ_2"), "2.00");
    EXPECT_EQ(Text("txtFaceArea_2"), "1.0000");
    EXPECT_EQ(Text("txtFaceLambda_2"), "0.00000");
    EXPECT_EQ(Text("txtFaceMM_2"), "0.00000");
    EXPECT_EQ(dlg->WorkingCopy().TempAcMatl[3], plate_entry::BlankMaterial());
    Click("cmdFaceOK");
    EXPECT_EQ(s.design.NumFaceLayers, 10);
    // Raising the count past layer 7 overwrites that layer's earlier material with Blank.
    EXPECT_EQ(s.design.FaceMatl[7].Name, "Blank");
    EXPECT_EQ(s.design.FaceArea[10], 1.0);

    Open();
    // Nine clicks leave one layer, and dispersion is still available.
    for (int i = 0; i < 9; ++i) Click("CmdFaceNumberDown");
    EXPECT_TRUE(W<QCheckBox>("chkAcVelDisp")->isEnabled());
    Click("CmdFaceNumberDown");
    Click("CmdFaceNumberDown");  // nothing left to remove
    EXPECT_EQ(Text("txtNFace"), "0");
    EXPECT_FALSE(W<QLineEdit>("txtFaceMM_0")->isVisible());
    EXPECT_FALSE(W<QPushButton>("CmdView_1")->isVisible());
    // With no layers, dispersion is unchecked and disabled. OK then stores it as off and resets
    // slot 1 to 1.0.
    EXPECT_FALSE(W<QCheckBox>("chkAcVelDisp")->isEnabled());
    EXPECT_FALSE(W<QCheckBox>("chkAcVelDisp")->isChecked());
    EXPECT_EQ(Text("TxtCurrentLayer"), "");
    Click("cmdFaceOK");
    EXPECT_EQ(s.design.NumFaceLayers, 0);
    EXPECT_EQ(s.design.VelDispFace, kFalse);
    EXPECT_EQ(s.design.VelDispData[1][0], 1.0);
    EXPECT_EQ(s.design.FaceMatl[1].Name, "Alumina epoxy");  // layers above the count stay
}

TEST_F(FaceDialogTest, CancelLeavesTheDesignUntouched) {
    s.design.VelDispFace = kTrue;
    s.design.VelDispData[2][5] = 0.8;
    s.design.VelDispComment[2] = "kept";
    Open();
    Type("txtFaceMM_0", "3");
    Click("CmdFaceNumberUP");
    // Dispersion was on, so this click turns it off in the working copy only.
    W<QCheckBox>("chkAcVelDisp")->click();  // off: the working copy's slots are reset
    EXPECT_EQ(dlg->WorkingCopy().DispData[2][5], 1.0);
    Click("CmdView_1");
    Type("txtAcDensity", "3000");
    Click("cmdFaceCancel");
    // Every edit above, including the layer count, dispersion and density, must stay out of the
    // design.
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(s.design.NumFaceLayers, 2);
    EXPECT_EQ(s.design.FaceThick[1], 0.000125);
    EXPECT_EQ(s.design.FaceMatl[1].Density, 2000);
    EXPECT_EQ(s.design.VelDispFace, kTrue);
    EXPECT_EQ(s.design.VelDispData[2][5], 0.8);
    EXPECT_EQ(s.design.VelDispComment[2], "kept");
}

TEST_F(FaceDialogTest, MaterialFieldRules) {
    // Exactly one of the two member pointers is set, so each case can point at a double or a float
    // field.
    struct Case {
        const char* field;
        const char* typed;
        const char* shown;
        double AcousticMaterial::*dbl;
        float AcousticMaterial::*flt;
        double stored;
    };
    // Loss is limited to 0–1000, its exponent to 0–5 and its frequency to 0–100000. Density is
    // limited to 1–100000 and longitudinal velocity has a minimum of 1. A limited value is shown
    // in the field's picture, while an in-range value stays as typed. Text that is not a number is
    // shown as typed and stored as 0.
    const Case cases[] = {
        {"txtAcLoss", "1500", "1000.00", nullptr, &AcousticMaterial::Loss, 1000},
        {"txtAcLoss", "-1", "0.00", nullptr, &AcousticMaterial::Loss, 0},
        {"txtAcLoss", "2.5", "2.5", nullptr, &AcousticMaterial::Loss, 2.5},
        {"txtAcLossExp", "7", "5.0000", nullptr, &AcousticMaterial::LossExp, 5},
        {"txtAcLossExp", "-2", "0.0000", nullptr, &AcousticMaterial::LossExp, 0},
        {"txtAcLossFreq", "200000", "100000.0000", nullptr, &AcousticMaterial::LossFreq, 100000},
        {"txtAcLossFreq", "-3", "0.0000", nullptr, &AcousticMaterial::LossFreq, 0},
        {"txtAcDensity", "200000", "100000", &AcousticMaterial::Density, nullptr, 100000},
        {"txtAcDensity", "0", "1", &AcousticMaterial::Density, nullptr, 1},
        {"txtAcShearVel", "-5", "0.0", &AcousticMaterial::ShearVel, nullptr, 0},
        // At most 2500 x sqrt(2)/2 = 1767.767 m/s (Poisson's ratio 0), shown 1767.8, above it: 1767.7.
        {"txtAcShearVel", "1800", "1767.7", &AcousticMaterial::ShearVel, nullptr, 1767.7},
        {"txtAcShearVel", "1767", "1767", &AcousticMaterial::ShearVel, nullptr, 1767},
        {"txtAcShearVel", "x", "x", &AcousticMaterial::ShearVel, nullptr, 0},
        // Last: each case commits to the same design, and this one changes the velocity.
        {"txtAcLongVel", "0", "1.0", &AcousticMaterial::LongVel, nullptr, 1},
    };
    for (const Case& c : cases) {
        Open();
        Click("CmdView_1");
        // The material view opens on layer 1.
        EXPECT_EQ(Text("txtMatlLayer"), "1");
        Type(c.field, c.typed);
        EXPECT_EQ(Text(c.field), c.shown) << c.field << " " << c.typed;
        const AcousticMaterial& m = dlg->WorkingCopy().TempAcMatl[1];
        // Reads whichever member the case names, widening a float to double.
        const double got = c.dbl ? m.*(c.dbl) : m.*(c.flt);
        EXPECT_NEAR(got, c.stored, 1e-9) << c.field << " " << c.typed;
        Click("cmdFaceOK");
        const AcousticMaterial& d = s.design.FaceMatl[1];
        EXPECT_NEAR(c.dbl ? d.*(c.dbl) : d.*(c.flt), c.stored, 1e-9);
    }
}

TEST_F(FaceDialogTest, MaterialViewDerivedParametersAndLayers) {
    Open();
    Click("CmdView_1");
    EXPECT_TRUE(W<QWidget>("FrameMaterial")->isVisible());
    EXPECT_EQ(Text("txtAcMatlName"), "Alumina epoxy");
    EXPECT_EQ(Text("txtAcLongVel"), "2500.0");
    // Z is 2000 × 2500 = 5 MRayl for longitudinal waves and 2000 × 1250 = 2.5 MRayl for shear. A
    // shear-to-longitudinal ratio r = 0.5 gives ν = (1 − 2r²) / (2(1 − r²)) = 0.5 / 1.5 = 0.333.
    EXPECT_EQ(Text("lblLongZ"), "Longit. impedance 5.000 MRayls");
    EXPECT_EQ(Text("lblShearZ"), "Shear impedance 2.500 MRayls");
    EXPECT_EQ(Text("lblPoisson"), "Poisson's ratio 0.333");
    // A new longitudinal velocity keeps Poisson's ratio: the shear velocity follows.
    Type("txtAcLongVel", "4000");
    // 4000 × 0.5 = 2000 m/s keeps r, and so keeps ν. Z becomes 2000 × 4000 = 8 MRayl.
    EXPECT_EQ(Text("txtAcShearVel"), "2000.0");
    EXPECT_EQ(Text("lblPoisson"), "Poisson's ratio 0.333");
    EXPECT_EQ(Text("lblLongZ"), "Longit. impedance 8.000 MRayls");
    Type("txtAcMatlName", "Stiffer");
    // The next layer; the grid row of the layer left follows its new material.
    Click("CmdMatlLayerUp");
    EXPECT_EQ(Text("txtMatlLayer"), "2");
    EXPECT_EQ(Text("txtAcMatlName"), "No velocity");
    // The layer number stops at the layer count, 2.
    Click("CmdMatlLayerUp");  // at the last layer
    EXPECT_EQ(Text("txtMatlLayer"), "2");
    Click("CmdMatlLayerDown");
    Click("CmdMatlLayerDown");
    EXPECT_EQ(Text("txtMatlLayer"), "1");
    EXPECT_EQ(Text("lblFaceMatl_0"), "Stiffer");
    EXPECT_EQ(Text("lblZ_0"), "8.00");
    Click("CmdView_0");
    // One wavelength at 4000 m/s is 0.8 mm, and 0.125 / 0.8 = 0.15625 is shown as 0.1563.
    EXPECT_EQ(Text("txtFaceLambda_0"), "0.1563");  // 0.125 mm at 4000 m/s, "#0.0000"
    Click("cmdFaceOK");
    EXPECT_EQ(s.design.FaceMatl[1].Name, "Stiffer");
    EXPECT_EQ(s.design.FaceMatl[1].LongVel, 4000);
    EXPECT_EQ(s.design.FaceMatl[1].ShearVel, 2000);
    EXPECT_EQ(s.design.FaceThick[1], 0.000125);
}

TEST_F(FaceDialogTest, OpeningAMaterialOutOfRangeShowsAndStoresTheLimit) {
    s.design.FaceMatl[1].Loss = 1500;
    // Both values are read when the dialog opens. An out-of-range value is clamped, while an
    // in-range value is only rounded for display.
    s.design.FaceMatl[1].LongVel = 2843.75;  // kept exactly: within range
    Open();
    Click("CmdView_1");
    EXPECT_EQ(Text("txtAcLoss"), "1000.00");
    EXPECT_EQ(Text("txtAcLongVel"), "2843.8");
    Click("cmdFaceOK");
    // The clamp shown on open is also what OK stores. The velocity keeps its exact 2843.75.
    EXPECT_EQ(s.design.FaceMatl[1].Loss, 1000);
    EXPECT_EQ(s.design.FaceMatl[1].LongVel, 2843.75);
}

TEST_F(FaceDialogTest, DispersionFiles) {
    const std::string good = WriteFile("layer2.csv", "Epoxy dispersion\r\n0.99\r\n0.98\r\n");
    const std::string bad = WriteFile("bad.csv", "Epoxy\r\n0.99\r\nzero\r\n");
    for (const Stack stack : {Stack::Face, Stack::Back}) {
        // Three back layers, so the back stack can reach layer 3 while the face stack stops at 2.
        s.design.NumBackLayers = 3;
        // How a design file without dispersion data marks the slots: shown as "Empty".
        s.design.VelDispFile[plate_entry::DispSlot(stack, 1)] = "blank";
        s.design.VelDispComment[plate_entry::DispSlot(stack, 1)] = "blank";
        Open(stack);
        // The click turns dispersion on for the stack, which enables the dispersion view.
        W<QCheckBox>("chkAcVelDisp")->click();
        ASSERT_TRUE(W<QPushButton>("CmdView_2")->isEnabled());
        Click("CmdView_2");
        EXPECT_EQ(Text("TxtCurrentLayer"), "1");
        EXPECT_EQ(Text("LblComment"), "Empty");
        EXPECT_EQ(Text("LblFilename"), "");
        Click("CmdLayerUp");
        Click("CmdLayerUp");
        const int layer = stack == Stack::Face ? 2 : 3;
        EXPECT_EQ(Text("TxtCurrentLayer"), QString::number(layer));
        host.openDialogAnswers.push_back(good);
        // The load asks for a file once, starting in the program folder's "Velocity dispersion"
        // folder. The label shows the file name without its folder.
        Click("CmdLoadFile");
        ASSERT_EQ(host.openDialogs.size(), 1u);
        EXPECT_EQ(host.openDialogs[0].title, "File Open");
        EXPECT_EQ(host.openDialogs[0].filter, "All Files (*.*)|*.*|Data Files (*.csv)|*.csv");
        EXPECT_EQ(host.openDialogs[0].initialDir, s.ProgramFolder + "/Velocity dispersion");
        EXPECT_EQ(Text("LblComment"), "Comment : Epoxy dispersion");
        EXPECT_EQ(Text("LblFilename"), "FileName : layer2.csv");
        // A bad file: the message, and the layer keeps what it had.
        host.openDialogAnswers.push_back(bad);
        // The scripted OK answers the critical error box. The third line, "zero", is the value
        // that fails.
        host.answers.push_back(Answer::Ok);
        Click("CmdLoadFile");
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].title, "open velocity dispersion file");
        EXPECT_EQ(host.boxes[0].text,
                  "The following error occured: \r\nError # 13\r\nType mismatch in line 3");
        EXPECT_EQ(host.boxes[0].style, kMbCritical);
        EXPECT_EQ(Text("LblComment"), "Comment : Epoxy dispersion");
        // Another layer is still empty; the layer number typed out of range takes the limit.
        Type("TxtCurrentLayer", "9");
        EXPECT_EQ(Text("TxtCurrentLayer"), QString::number(stack == Stack::Face ? 2 : 3));
        Click("CmdLayerDown");
        EXPECT_EQ(Text("LblComment"), "Empty");
        Click("cmdFaceOK");
        const int slot = plate_entry::DispSlot(stack, layer);  // back layer 3 is slot 14
        EXPECT_EQ(slot, stack == Stack::Face ? 2 : 14);
        // The file's two values fill the start of the slot, and the rest keeps 1.0. The file name
        // is stored without its folder.
        EXPECT_EQ(s.design.VelDispData[slot][0], 0.99);
        EXPECT_EQ(s.design.VelDispData[slot][1], 0.98);
        EXPECT_EQ(s.design.VelDispData[slot][2], 1.0);
        EXPECT_EQ(s.design.VelDispFile[slot], "layer2.csv");
        EXPECT_EQ(s.design.VelDispComment[slot], "Epoxy dispersion");
        EXPECT_EQ(IsTrue(stack == Stack::Face ? s.design.VelDispFace : s.design.VelDispBack), true);
        // No other slot, of either stack, may be touched by the load.
        for (int other = 0; other < kDispSlots; ++other)
            if (other != slot) {
                EXPECT_EQ(s.design.VelDispData[other][0], 1.0) << other;
            }
        // No file chosen: the layer's data go back to 1.0.
        Open(stack);
        Click("CmdView_2");
        Type("TxtCurrentLayer", QString::number(layer));
        Click("CmdLoadFile");
        EXPECT_EQ(Text("LblComment"), "Empty");
        EXPECT_EQ(Text("LblFilename"), "");
        Click("cmdFaceOK");
        EXPECT_EQ(s.design.VelDispData[slot][0], 1.0);
        EXPECT_EQ(s.design.VelDispComment[slot], "");
        // Cleared so the next stack's checks of the box and file-dialog counts start again from
        // zero.
        host.boxes.clear();
        host.openDialogs.clear();
    }
}

TEST_F(FaceDialogTest, OpensOnTheMaterialViewOfALayerWhenAsked) {
    // How the materials database hands a chosen material back: the material view of that layer.
    dlg = std::make_unique<FaceEntryDialog>(s, Stack::Face, nullptr, true, 2);
    dlg->show();
    QApplication::processEvents();
    EXPECT_TRUE(W<QWidget>("FrameMaterial")->isVisible());
    EXPECT_TRUE(W<QPushButton>("CmdView_1")->isChecked());
    EXPECT_EQ(Text("txtMatlLayer"), "2");
    EXPECT_EQ(Text("txtAcMatlName"), "No velocity");
    // Layer numbers beyond the count show the last layer.
    dlg = std::make_unique<FaceEntryDialog>(s, Stack::Face, nullptr, true, 9);
    // Read without showing the dialog. The layer number is already limited when the dialog is
    // built.
    EXPECT_EQ(Text("txtMatlLayer"), "2");
}

}  // namespace
}  // namespace quellon::ui
