// Primary-button presses and releases to clicks and double-clicks.
#include "shell/click_tracker.h"

#include <gtest/gtest.h>

namespace {

// The double-click comes out on the second press itself, and the release after it adds nothing.
TEST(ClickTrackerTest, ADoubleClickIsAClickThenADoubleClickOnTheSecondPress) {
  ClickTracker tracker;
  EXPECT_EQ(tracker.Press(1, true), ClickAction::None);
  EXPECT_EQ(tracker.Release(1, true), ClickAction::Click);
  EXPECT_EQ(tracker.Press(2, true), ClickAction::DoubleClick);
  EXPECT_EQ(tracker.Release(2, true), ClickAction::None);
}

// A release away from the picture cancels the click, a press away from it makes even a release
// over it no click, and a second press away from it is no double-click.
TEST(ClickTrackerTest, PressAndReleaseMustBothBeOverThePicture) {
  ClickTracker tracker;
  tracker.Press(1, true);
  EXPECT_EQ(tracker.Release(1, false), ClickAction::None);
  tracker.Press(1, false);
  EXPECT_EQ(tracker.Release(1, true), ClickAction::None);
  EXPECT_EQ(tracker.Press(2, false), ClickAction::None);
}

// A second release after one click gives nothing, so each press yields at most one click.
TEST(ClickTrackerTest, AReleaseWithoutAPressIsNoClick) {
  ClickTracker tracker;
  EXPECT_EQ(tracker.Release(1, true), ClickAction::None);
  tracker.Press(1, true);
  tracker.Release(1, true);
  EXPECT_EQ(tracker.Release(1, true), ClickAction::None);
}

}  // namespace
