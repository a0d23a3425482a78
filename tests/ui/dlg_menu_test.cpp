// The Input menu's layer entries: a side left without layers loses its dispersion view, and a plot
// showing that view moves to the piezoelectric layer's, whether the dialog was confirmed or not.
#include "dlg_fixture.h"

namespace quellon::ui::testing {
namespace {

class LayerMenuTest : public DialogTest {};

TEST_F(LayerMenuTest, ASideWithoutLayersLeavesItsDispersionView) {
    struct Case {
        const char* menu;
        const char* view;
        int plot;
        int16_t Design::*layers;
    } cases[] = {
        {"mnuInputFP", "mnuViewDispFP", 51, &Design::NumFaceLayers},
        {"mnuInputBP", "mnuViewDispBP", 53, &Design::NumBackLayers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        if (&c != &cases[0]) {
            host.Expect("File Open", Answer::Yes);  // "Revert to the saved file ?"
            OpenSample("Imaging 5MHz.dat");
        }
        ASSERT_GE(session->design.*c.layers, 1);
        ASSERT_TRUE(Enabled(c.view));
        Trigger(c.view);
        ASSERT_EQ(session->plot.PlotNo, c.plot);

        // Cancel with the layers still there: the view stays.
        Drive(c.menu, [&](QDialog& d) { Click(d, "cmdFaceCancel"); });
        EXPECT_EQ(session->plot.PlotNo, c.plot);
        EXPECT_TRUE(Enabled(c.view));

        // Every layer removed and confirmed: the view goes, the plot shows the piezoelectric layer.
        Drive(c.menu, [&](QDialog& d) {
            for (int i = 0; i < 10; ++i) {
                auto* down = d.findChild<QAbstractButton*>("CmdFaceNumberDown");
                ASSERT_NE(down, nullptr);
                if (down->isEnabled()) down->click();
            }
            QApplication::processEvents();
            Click(d, "cmdFaceOK");
        });
        WaitForPreview();
        EXPECT_EQ(session->design.*c.layers, 0);
        EXPECT_EQ(session->plot.PlotNo, 52);
        EXPECT_FALSE(Enabled(c.view));
        EXPECT_TRUE(IsTrue(session->design.DesignChanged));
    }
}

}  // namespace
}  // namespace quellon::ui::testing
