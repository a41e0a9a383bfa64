// A copy of the window's playback state, so that the viewer and its model can be compared.
#pragma once

#include <ostream>

#include "shell/qov.h"

struct ViewerState {
  double k = 0;
  int l = 0;
  int m = 0;
  int mm = 0;
  int n = 0;
  int m1 = 0;
  int mm1 = 0;
  int n1 = 0;
  int nm = 0;
  float yyy = 0;

  bool operator==(const ViewerState&) const = default;
};

ViewerState Observe(const QOV& window);

std::ostream& operator<<(std::ostream& out, const ViewerState& state);
