// Click and double-click recognition for the primary button.
#include "shell/click_tracker.h"

ClickAction ClickTracker::Press(int clicks, bool over_picture) {
  // A press off the picture clears the flag, so the release that follows is no click.
  pressed_over_picture_ = over_picture;
  return over_picture && clicks % 2 == 0 ? ClickAction::DoubleClick : ClickAction::None;
}

ClickAction ClickTracker::Release(int clicks, bool over_picture) {
  const bool click = pressed_over_picture_ && over_picture && clicks % 2 == 1;
  // The flag is cleared on every release, so a release with no press over the picture before it
  // gives no click.
  pressed_over_picture_ = false;
  return click ? ClickAction::Click : ClickAction::None;
}
