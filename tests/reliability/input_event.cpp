// Delivering and printing user actions.
#include "tests/reliability/input_event.h"

// Each kind leads to exactly one window handler call; a move passes zeros as the first two
// arguments and the event's X and Y after them.
void Deliver(const InputEvent& event, QOV& window) {
  switch (event.kind) {
    case InputEvent::Kind::Key:
      window.OnKeyPress(event.code);
      break;
    case InputEvent::Kind::Move:
      window.OnPointerMove(0, 0, event.X, event.Y);
      break;
    case InputEvent::Kind::Click:
      window.OnClick();
      break;
  }
}

std::ostream& operator<<(std::ostream& out, const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Key:
      // int{event.code} prints the code as a number, where an unsigned char alone would be written
      // as a character.
      return out << "key " << int{event.code};
    case InputEvent::Kind::Move:
      return out << "move to X=" << event.X << " Y=" << event.Y;
    case InputEvent::Kind::Click:
      return out << "click";
  }
  return out;
}
