// Rules of the face and back layer dialog without widgets: conversions, limits, layer counts.
#include "model/plate_entry.h"

#include <gtest/gtest.h>

namespace quellon::plate_entry {
namespace {

TEST(PlateEntry, ThicknessConversionsBothWays) {
    struct Case {
        double mm, fd, v, lambdas;
    };
    const Case cases[] = {
        {0.125, 5e6, 2500, 0.25},
        {1.0, 5e6, 0, 5000},  // no velocity: 1 m/s
        {1.0, 0, 2000, 0.0},  // mm to wavelengths at 0 Hz
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(MmToLambda(c.mm, c.fd, c.v), c.lambdas) << c.mm;
    EXPECT_DOUBLE_EQ(LambdaToMm(0.25, 5e6, 2500), 0.125);
    EXPECT_DOUBLE_EQ(LambdaToMm(2, 5e6, 0), 0);       // no velocity: 0 mm
    EXPECT_DOUBLE_EQ(LambdaToMm(0.5, 0, 2000), 1e6);  // 0 Hz counts as 1 Hz
}

TEST(PlateEntry, ShearLimitNeverShowsAboveTheLimit) {
    // 2000.1 m/s: the limit 1414.284 shows as 1414.3 in "#0.0", above it, so one tenth less.
    const Entry e = MaterialEntry(MatlField::ShearVel, "1500", 2000.1);
    EXPECT_TRUE(e.rewritten);
    EXPECT_EQ(e.text, "1414.2");
    EXPECT_DOUBLE_EQ(e.value, 1414.2);
    const Entry f = MaterialEntry(MatlField::ShearVel, "1500", 2000);
    EXPECT_EQ(f.text, "1414.2");
    EXPECT_FALSE(MaterialEntry(MatlField::ShearVel, "1414.2", 2000).rewritten);
}

TEST(PlateEntry, PoissonRatio) {
    EXPECT_NEAR(PoissonRatio(2000, 1000), 1.0 / 3, 1e-12);
    EXPECT_EQ(PoissonRatio(0, 1000), 0);
    EXPECT_LT(PoissonRatio(1000, 1000), -1e9);  // equal velocities: very negative, finite
    EXPECT_NEAR(ShearForPoisson(4000, 1.0 / 3), 2000, 1e-9);
}

TEST(PlateEntry, LayerCountKeepsTheRemovedLayersAndSwitchesDispersionOff) {
    Design d;
    for (auto& col : d.VelDispData) col.assign(kFreqCap, 0.9);
    d.NumFaceLayers = 1;
    d.VelDispFace = kTrue;
    d.FaceMatl[1].Name = "Layer one";
    WorkingCopy w = FromDesign(d, Stack::Face);
    EXPECT_TRUE(LayerDown(w));
    EXPECT_FALSE(LayerDown(w));
    EXPECT_FALSE(w.TempVelDispPlates);
    EXPECT_EQ(w.DispData[1][0], 1.0);
    EXPECT_EQ(w.TempAcMatl[1].Name, "Layer one");
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(LayerUp(w));
    EXPECT_FALSE(LayerUp(w));
    EXPECT_EQ(w.TempAcMatl[1], BlankMaterial());
    EXPECT_EQ(w.TempPlateThick[10], 0);
    EXPECT_EQ(w.TempPlateArea[10], 1);
}

}  // namespace
}  // namespace quellon::plate_entry
