// frmSizeEntry and frmElecTermEntry through the Input menu: captions by shape, the area and size
// text of each shape, the terminations as typed, OK and Cancel.
#include <QRadioButton>

#include "dlg_fixture.h"
#include "util/format.h"

namespace quellon::ui::testing {
namespace {

using SizeDialogTest = DialogTest;

// Each case picks a shape, pastes dimensions in millimetres and checks the area in square metres:
// the 10 mm disk gives pi x 0.005² = 7.854E-05. Annulus dimensions are stored outer first,
// whichever box holds the larger. Equal diameters give the 1E-20 floor instead of zero area. A
// negative length is stored positive, and text that is no number reads as 0.
TEST_F(SizeDialogTest, ShapesGiveTheirAreaAndSizeText) {
    struct Case {
        const char* option;
        const char* dim1;
        const char* dim2;
        double area;
        const char* text;
        double stored1, stored2;
    };
    const Case cases[] = {
        {"optCircle", "10", "", 7.853981633974476E-05, "10 mm disk", 10, 0},
        {"optAnnulus", "10", "4", (0.005 * 0.005 - 0.002 * 0.002) * 3.14159265358979, "4 x 10 mm annulus", 10,
         4},
        {"optAnnulus", "4", "10", (0.005 * 0.005 - 0.002 * 0.002) * 3.14159265358979, "4 x 10 mm annulus", 10,
         4},
        {"optAnnulus", "6", "6", 1E-20, "6 x 6 mm annulus", 6, 6},
        {"optRect", "10", "5", 5E-05, "10 x 5 mm rect. bar", 10, 5},
        {"optRect", "-3", "2.5", 7.5E-06, "3 x 2.5 mm rect. bar", 3, 2.5},
        {"optRect", "abc", "2", 1E-20, "0 x 2 mm rect. bar", 0, 2},
    };
    for (const Case& c : cases) {
        Drive("mnuInputSz", [&](QDialog& d) {
            Click(d, c.option);
            Paste(d, "txtPiezoDim1", c.dim1);
            // The second box is filled only when the shape shows it; the disk hides it.
            if (Shown(d, "txtPiezoDim2")) Paste(d, "txtPiezoDim2", c.dim2);
            Click(d, "cmdSizeOK");
        });
        const Design& d = session->design;
        EXPECT_DOUBLE_EQ(d.ElementArea, c.area) << c.option << " " << c.dim1 << " " << c.dim2;
        EXPECT_EQ(d.ElementSizeText, c.text);
        EXPECT_DOUBLE_EQ(d.ElementDim1, c.stored1);
        EXPECT_DOUBLE_EQ(d.ElementDim2, c.stored2);
    }
    // The clamped capacitance follows the area.
    const Design& d = session->design;
    // C0 is area x dielectric constant x 8.85E-12 / thickness, here computed with the last case's
    // 1E-20 area.
    EXPECT_NEAR(d.PiezoC0[1], 1E-20 * d.PZMatl[1].DielConst * 8.85E-12 / d.PiezoThick[1], 1e-40);
}

// The 7 pasted into the second box first must be gone once the disk is picked. Cancel must leave
// the shape, area, text and changed flag untouched.
TEST_F(SizeDialogTest, CaptionsFollowTheShapeAndCancelKeepsTheDesign) {
    struct Case {
        const char* option;
        const char* caption1;
        const char* caption2;
        bool second;
    };
    const Case cases[] = {
        {"optAnnulus", "Outer Diameter", "Inner Diameter", true},
        {"optRect", "Length", "Width", true},
        {"optCircle", "Diameter", "", false},
    };
    const Design before = session->design;
    Drive("mnuInputSz", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Element Size and Shape");
        Paste(d, "txtPiezoDim2", "7");
        for (const Case& c : cases) {
            Click(d, c.option);
            EXPECT_EQ(Text(d, "lblPiezoDim1"), c.caption1);
            EXPECT_EQ(Text(d, "lblPiezoDim2"), c.caption2);
            EXPECT_EQ(Shown(d, "txtPiezoDim2"), c.second);
            EXPECT_EQ(Shown(d, "lblPiezoUnit2"), c.second);
        }
        EXPECT_EQ(Text(d, "txtPiezoDim2"), "");  // the disk clears the second dimension
        Click(d, "cmdSizeCancel");
    });
    EXPECT_EQ(session->design.ElementShape, before.ElementShape);
    EXPECT_EQ(session->design.ElementArea, before.ElementArea);
    EXPECT_EQ(session->design.ElementSizeText, before.ElementSizeText);
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));

    // Reopened, the dialog shows the stored shape and dimensions.
    Drive("mnuInputSz", [&](QDialog& d) {
        // ElementShape 1 is the disk, 2 the annulus, and any other value the rectangle.
        const char* option = before.ElementShape == 1   ? "optCircle"
                             : before.ElementShape == 2 ? "optAnnulus"
                                                        : "optRect";
        EXPECT_TRUE(Find<QRadioButton>(d, option)->isChecked());
        // The first dimension is shown as the GeneralNumber format of the stored value.
        EXPECT_EQ(Text(d, "txtPiezoDim1"), GeneralNumber(before.ElementDim1));
        Click(d, "cmdSizeCancel");
    });
}

using ElecTermDialogTest = DialogTest;

// The terminations are stored as read from the text. Empty and non-numeric text give 0, while a
// negative value and surrounding spaces are accepted. Every OK sets DesignChanged.
TEST_F(ElecTermDialogTest, BoxesAreStoredAsTyped) {
    struct Case {
        const char* xmtr;
        const char* rcvr;
        double storedX, storedR;
    };
    const Case cases[] = {
        {"50", "50", 50, 50},
        {"", "1E+06", 0, 1e6},
        {"-12.5", "abc", -12.5, 0},
        {"  75 ", "0.5", 75, 0.5},
    };
    for (const Case& c : cases) {
        Drive("mnuInputElTerm", [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Electrical Terminatons");
            Paste(d, "txtXmtrZ", c.xmtr);
            Paste(d, "txtRcvrZ", c.rcvr);
            Click(d, "cmdElecOK");
        });
        EXPECT_DOUBLE_EQ(session->design.XmtrZ, c.storedX) << c.xmtr;
        EXPECT_DOUBLE_EQ(session->design.RcvrZ, c.storedR) << c.rcvr;
        EXPECT_TRUE(IsTrue(session->design.DesignChanged));
    }
    session->design.XmtrZ = 50;
    session->design.RcvrZ = 1e6;
    Drive("mnuInputElTerm", [&](QDialog& d) {
        EXPECT_EQ(Text(d, "txtXmtrZ"), "50");
        // Reopened, the dialog shows 1e6 in full digits, and the 10 pasted before Cancel is
        // dropped.
        EXPECT_EQ(Text(d, "txtRcvrZ"), "1000000");
        Paste(d, "txtXmtrZ", "10");
        Click(d, "cmdElecCancel");
    });
    EXPECT_EQ(session->design.XmtrZ, 50);
}

}  // namespace
}  // namespace quellon::ui::testing
