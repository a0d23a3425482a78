// The dialog rules without widgets: displayed relations, clamps, and the dispersion file reader.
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

TEST(DialogRules, DispersionText) {
    struct Case {
        std::string text;
        int error;  // 0: read
        std::string comment;
        size_t values;
    };
    std::string many = "many\n";
    for (int i = 0; i < 20000; ++i) many += "1.5\n";
    const Case cases[] = {
        {"c\n1\n2\n3", 0, "c", 3},
        {"\xEF\xBB\xBFwith mark\r\n1.0\r\n2e-1\r\n\r\n\r\n", 0, "with mark", 2},
        {"only a comment\n", 0, "only a comment", 0},
        {many, 0, "many", 16001},
        {"", kErrPastEof, "", 0},
        {"c\n1\n 2 x\n", kErrTypeMismatch, "", 0},
        {"c\n1\n\n2\n", kErrTypeMismatch, "", 0},
        {"c\nnan\n", kErrTypeMismatch, "", 0},
        {"c\n1,5\n", kErrTypeMismatch, "", 0},
        {std::string("c\x00\n1\n", 5), kErrTypeMismatch, "", 0},
        {"c\n" + std::string(70000, '1') + "\n", kErrTypeMismatch, "", 0},
    };
    for (const Case& c : cases) {
        try {
            DispersionFile f = ParseDispersionText(c.text);
            EXPECT_EQ(c.error, 0) << c.text.substr(0, 20);
            EXPECT_EQ(f.comment, c.comment);
            EXPECT_EQ(f.values.size(), c.values);
        } catch (const QuellonError& e) {
            EXPECT_EQ(e.number, c.error) << c.text.substr(0, 20);
        }
    }
    EXPECT_THROW(ReadDispersionFile("/nonexistent/none.csv"), QuellonError);
}

}  // namespace
}  // namespace quellon
