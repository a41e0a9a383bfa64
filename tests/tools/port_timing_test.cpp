// The rendered engine's ports open and close where a two-stroke's do: the exhaust first on the way
// down, then the transfers, both around bottom dead centre, and the crown closes them again in the
// opposite order on the way up.
#include <gtest/gtest.h>

#include "tools/render/engine_model.h"

namespace {

using namespace scene;

struct OpenInterval {
  double opens = -1, closes = -1;  // crank angles in degrees after top dead centre
};

// Where, over one turn, the crown lies below the port's top.
OpenInterval OpenWhile(double portTop) {
  OpenInterval interval;
  bool was_open = false;
  for (int tenth = 0; tenth <= 3600; ++tenth) {
    const double degrees = tenth / 10.0;
    const bool open = crownHeight(poseAt(degrees * kPi / 180.0)) < portTop;
    if (open && !was_open) interval.opens = degrees;
    if (!open && was_open) interval.closes = degrees;
    was_open = open;
  }
  return interval;
}

TEST(PortTimingTest, ExhaustLeadsTheTransfersAroundBottomDeadCentre) {
  const OpenInterval exhaust = OpenWhile(kExhaustPortTop);
  const OpenInterval transfer = OpenWhile(kTransferPortTop);
  EXPECT_GT(exhaust.opens, 80);
  EXPECT_LT(exhaust.opens, transfer.opens - 10) << "no blowdown before the transfers open";
  EXPECT_LT(transfer.opens, 135);
  EXPECT_GT(transfer.closes, 225);
  EXPECT_LT(transfer.closes, exhaust.closes - 10) << "the exhaust closes before the transfers";
  EXPECT_LT(exhaust.closes, 280);
  // The crown passes both at the same height on the way up as on the way down.
  EXPECT_NEAR(exhaust.opens + exhaust.closes, 360, 0.2);
  EXPECT_NEAR(transfer.opens + transfer.closes, 360, 0.2);
  // At bottom dead centre the crown is level with the ports' floors: both fully open.
  EXPECT_NEAR(crownHeight(poseAt(kPi)), kPortFloor, 1e-9);
}

// At 20 degrees a frame, the animation shows the exhaust open alone both on the way down and on the
// way up, so that a viewer stepping through it sees the order.
TEST(PortTimingTest, SomeFramesShowTheExhaustOpenAndTheTransfersClosed) {
  std::vector<int> exhaust_alone;
  for (int frame = 0; frame < 18; ++frame) {
    const double crown = crownHeight(poseAt(frame * 2 * kPi / 18));
    if (crown < kExhaustPortTop && crown >= kTransferPortTop) exhaust_alone.push_back(frame);
  }
  EXPECT_EQ(exhaust_alone, (std::vector<int>{5, 13}));
}

}  // namespace
