// A call of one of the window's handlers, translated from the windowing system's input when it
// arrives and made at the next event pump.
#pragma once

#include <deque>

#include "shell/picture_area.h"

class QOV;

struct HandlerCall {
  enum class Kind { KeyPress, PointerMove, Click, DoubleClick, EndProgram };

  Kind kind;
  unsigned char code = 0;  // KeyPress
  int buttons = 0;         // PointerMove, in the classic bit layout, as shift is
  int shift = 0;
  PictureUnits at{};
};

using HandlerCalls = std::deque<HandlerCall>;

// Makes the waiting calls in arrival order, taking each off the queue before it is made.
void MakeHandlerCalls(HandlerCalls& calls, QOV& window);
