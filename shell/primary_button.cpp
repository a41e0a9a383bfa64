// Clicks and double-clicks from the primary button's presses and releases.
#include "shell/primary_button.h"

#include "shell/picture_area.h"

ClickAction PrimaryButton::Press(std::uint32_t time_ms, int x, int y) {
  press_count_ = presses_.Press(time_ms, x, y);
  return clicks_.Press(press_count_, IsOverPicture(x - kBorderWidth, y - kBorderWidth));
}

ClickAction PrimaryButton::Release(int x, int y) {
  return clicks_.Release(press_count_, IsOverPicture(x - kBorderWidth, y - kBorderWidth));
}
