// Turns presses and releases of the primary button into clicks and double-clicks.
#pragma once

enum class ClickAction { None, Click, DoubleClick };

class ClickTracker {
 public:
  // clicks is the platform's count of quick successive presses (1, 2, 3 …); an even count is the
  // second press of a double-click.
  ClickAction Press(int clicks, bool over_picture);

  // A click is an odd-counted press and its release, both over the picture.
  ClickAction Release(int clicks, bool over_picture);

 private:
  bool pressed_over_picture_ = false;
};
