// The session allocates its fixed capacities once.
#include <gtest/gtest.h>

#include "model/session.h"

namespace quellon {

TEST(Session, FixedCapacities) {
    ScriptedHost host;
    Session s(host);
    EXPECT_EQ(s.design.VelDispData.size(), 22u);
    EXPECT_EQ(s.design.VelDispData[21].size(), 16001u);
    EXPECT_EQ(s.design.ExciteWfm.size(), 65536u);
    EXPECT_EQ(s.plot.WorkData.size(), 16001u);
    EXPECT_EQ(s.sig.ImpulseRe.size(), 65536u);
}

}  // namespace quellon
