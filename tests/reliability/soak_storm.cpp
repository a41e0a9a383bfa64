// Random real input through XTEST.
#include "tests/reliability/soak_storm.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Primary presses this far apart or more never count as a double-click (that takes 500 ms).
constexpr auto kShortestPressGap = 700ms;

}  // namespace

// Scans every keycode in the server's keyboard map; a code with any symbol on any level counts as
// bound, and one that types Escape on any level becomes escape_ and is kept out of keys_.
InputStorm::InputStorm(std::uint32_t seed) : display_(XOpenDisplay(nullptr)), engine_(seed) {
  if (!display_) throw std::runtime_error("cannot open the display named by DISPLAY");
  int first = 0, last = 0, per_key = 0;
  XDisplayKeycodes(display_, &first, &last);
  // The map holds per_key symbols for each code in turn, hence the (code − first) * per_key +
  // level index below.
  KeySym* map =
      XGetKeyboardMapping(display_, static_cast<KeyCode>(first), last - first + 1, &per_key);
  for (int code = first; code <= last; ++code) {
    bool types_escape = false;
    bool bound = false;
    for (int level = 0; level < per_key; ++level) {
      const KeySym sym = map[(code - first) * per_key + level];
      bound = bound || sym != NoSymbol;
      types_escape = types_escape || sym == XK_Escape;
    }
    if (types_escape) escape_ = static_cast<KeyCode>(code);
    if (bound && !types_escape) keys_.push_back(static_cast<KeyCode>(code));
  }
  // The mapping is released as soon as keys_ and escape_ are filled; nothing keeps a pointer into
  // it.
  XFree(map);
  shift_ = XKeysymToKeycode(display_, XK_Shift_L);
  // XKeysymToKeycode gives 0 for an unmapped symbol, and 0 is also escape_'s starting value, so
  // both are tested against 0 before Key and TypeEscape could use them.
  if (keys_.empty() || escape_ == 0 || shift_ == 0) {
    throw std::runtime_error("the keyboard map lacks Escape, Shift or other keys");
  }
}

// Copying is deleted, so the one connection the constructor opened is closed exactly once here.
InputStorm::~InputStorm() {
  XCloseDisplay(display_);
}

void InputStorm::Run(Window window, Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    OneAction(window);
    // XSync flushes the faked events and waits for the server to process them before the pause of
    // 0 to 1999 µs.
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::microseconds(Draw(2000)));
  }
}

void InputStorm::OneAction(Window window) {
  // Out of 100 draws: 45 keys, 45 moves, 5 other buttons, 5 primary-button actions.
  const std::uint32_t choice = Draw(100);
  if (choice < 45) {
    Key();
  } else if (choice < 90) {
    MoveSomewhere(window);
  } else if (choice < 95) {
    // Middle, secondary, the wheel both ways and sideways: none of them may act.
    const unsigned int button = 2 + Draw(6);
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    ++counts_.other_buttons;
  } else {
    PrimaryButton();
  }
}

void InputStorm::Key() {
  const KeyCode key = keys_[Draw(static_cast<std::uint32_t>(keys_.size()))];
  // One key in four is typed with Shift held around both its press and release.
  const bool shifted = Draw(4) == 0;
  if (shifted) XTestFakeKeyEvent(display_, shift_, True, CurrentTime);
  XTestFakeKeyEvent(display_, key, True, CurrentTime);
  XTestFakeKeyEvent(display_, key, False, CurrentTime);
  if (shifted) XTestFakeKeyEvent(display_, shift_, False, CurrentTime);
  ++counts_.keys;
}

void InputStorm::MoveSomewhere(Window window) {
  const int screen = DefaultScreen(display_);
  int x = 0, y = 0;
  // Offsets 2 to 513 across and 2 to 385 down inside the window are translated to root
  // coordinates, since the faked motion takes screen positions.
  if (Draw(10) < 6) {  // over the picture, which is where moves act
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_),
                          2 + static_cast<int>(Draw(512)), 2 + static_cast<int>(Draw(384)), &x, &y,
                          &child);
  } else {
    x = static_cast<int>(Draw(static_cast<std::uint32_t>(DisplayWidth(display_, screen))));
    y = static_cast<int>(Draw(static_cast<std::uint32_t>(DisplayHeight(display_, screen))));
  }
  XTestFakeMotionEvent(display_, screen, x, y, CurrentTime);
  ++counts_.moves;
}

// A click, or the start or end of a drag, during which the captured pointer reports positions
// anywhere on the screen.
void InputStorm::PrimaryButton() {
  // A press left held by an earlier call is released here, and the release adds nothing to clicks.
  if (primary_held_) {
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    primary_held_ = false;
    return;
  }
  const auto now = Clock::now();
  // A press closer than 700 ms plus a random 0 to 799 ms to the last one is dropped, so nothing is
  // sent or counted.
  if (now - last_press_ < kShortestPressGap + std::chrono::milliseconds(Draw(800))) return;
  last_press_ = now;
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  // One press in three is left held to start a drag, ended by a later call or by TypeEscape.
  if (Draw(3) == 0) {
    primary_held_ = true;
  } else {
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  }
  ++counts_.clicks;
}

void InputStorm::TypeEscape() {
  // Any held button is released before Escape, and XSync pushes both out so the caller's timing of
  // the exit begins after they reached the server.
  if (primary_held_) XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  primary_held_ = false;
  XTestFakeKeyEvent(display_, escape_, True, CurrentTime);
  XTestFakeKeyEvent(display_, escape_, False, CurrentTime);
  XSync(display_, False);
}
