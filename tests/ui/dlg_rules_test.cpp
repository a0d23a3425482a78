// The dialog rules without widgets: displayed relations and clamps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/dialog_rules.h"
#include "util/error.h"

namespace quellon {
namespace {

TEST(DialogRules, Relations) {
    EXPECT_DOUBLE_EQ(ImpedanceMRayl(7500, 4000), 30);
    EXPECT_NEAR(PoissonRatio(4000, 2000), 1.0 / 3, 1e-15);
    EXPECT_EQ(PoissonRatio(0, 2000), 0);
    // A shear velocity at the longitudinal one: a large negative ratio, not a division by zero.
    EXPECT_LT(PoissonRatio(3000, 3000), -1e9);
    EXPECT_NEAR(ShearVelForPoisson(6000, PoissonRatio(4000, 2000)), 3000, 1e-9);
    EXPECT_NEAR(MaxShearVel(3000), 2121.3203435596, 1e-9);
    EXPECT_DOUBLE_EQ(ParallelFreq(4000, 1), 2e6);
    EXPECT_EQ(ParallelFreq(4000, 0), 0);
    EXPECT_DOUBLE_EQ(MmToLambdas(1, 2e6, 4000), 0.5);
    EXPECT_DOUBLE_EQ(MmToLambdas(1, 2e6, 0), 2000);    // velocity 0 counts as 1 m/s
    EXPECT_DOUBLE_EQ(LambdasToMm(0.5, 0, 4000), 2e6);  // frequency 0 counts as 1 Hz
    EXPECT_DOUBLE_EQ(LambdasToMm(0.25, 2e6, 4000), 0.5);
}

TEST(DialogRules, ShearLimitStaysAtOrBelowTheLimitAfterRounding) {
    // 2121.36 rounds up to 2121.4 in one decimal, above the limit: one step below instead.
    const double longVel = 2121.36 / (std::sqrt(2.0) * 0.5);
    auto t = ClampPiezoField(PiezoField::ShearVel, 5000, longVel);
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, "2121.3");
    EXPECT_FALSE(ClampPiezoField(PiezoField::ShearVel, 2000, 3000));
    EXPECT_EQ(PolarityText(1), "+");
    EXPECT_EQ(PolarityText(-1), "-");
    EXPECT_EQ(PolarityText(2), "-");  // any value but 1 is read as "-"
    EXPECT_EQ(ReversedPolarity(2), 1);
    EXPECT_EQ(ReversedPolarity(-1), 1);
    EXPECT_EQ(ReversedPolarity(1), -1);
}

}  // namespace
}  // namespace quellon
