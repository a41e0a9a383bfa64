// One user action as the shell hands it to the window: a typed code, a pointer move or a click.
#pragma once

#include <ostream>

#include "shell/qov.h"

struct InputEvent {
  enum class Kind { Key, Move, Click };
  Kind kind = Kind::Key;
  unsigned char code = 0;  // Key
  float X = 0;             // Move, in picture units
  float Y = 0;
};

void Deliver(const InputEvent& event, QOV& window);

std::ostream& operator<<(std::ostream& out, const InputEvent& event);
