// The handler calls made at an event pump.
#include "shell/handler_call.h"

#include "shell/qov.h"

void MakeHandlerCalls(HandlerCalls& calls, QOV& window) {
  while (!calls.empty()) {
    // The call is copied and popped before its handler runs, so a handler that throws leaves it
    // off the queue; calls queued while the loop runs are made in this same pump.
    const HandlerCall call = calls.front();
    calls.pop_front();
    switch (call.kind) {
      case HandlerCall::Kind::KeyPress:
        window.OnKeyPress(call.code);
        break;
      case HandlerCall::Kind::PointerMove:
        window.OnPointerMove(call.buttons, call.shift, call.at.X, call.at.Y);
        break;
      case HandlerCall::Kind::Click:
        window.OnClick();
        break;
      case HandlerCall::Kind::DoubleClick:
        window.OnDoubleClick();
        break;
      // Calls still waiting after this one are still made.
      case HandlerCall::Kind::EndProgram:
        window.EndProgram();
        break;
    }
  }
}
