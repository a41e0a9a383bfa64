// A call of one of the window's handlers, translated from the compositor's events when they
// arrive and made at the next event pump.
#pragma once

#include <deque>

#include "shell/picture_area.h"

struct HandlerCall {
  enum class Kind { KeyPress, PointerMove, Click, DoubleClick, EndProgram };

  Kind kind;
  unsigned char code = 0;  // KeyPress
  int buttons = 0;         // PointerMove, in the classic bit layout, as shift is
  int shift = 0;
  PictureUnits at{};
};

using HandlerCalls = std::deque<HandlerCall>;
