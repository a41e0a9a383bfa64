// Taking and printing copies of the window's playback state.
#include "tests/reliability/viewer_state.h"

#include <iomanip>

ViewerState Observe(const QOV& window) {
  return {window.k,  window.l,   window.m,  window.mm, window.n,
          window.m1, window.mm1, window.n1, window.nm, window.yyy};
}

std::ostream& operator<<(std::ostream& out, const ViewerState& state) {
  // Full precision: states that differ only far down a fraction must not print alike.
  return out << std::setprecision(17) << "{k=" << state.k << " l=" << state.l << " m=" << state.m
             << " mm=" << state.mm << " n=" << state.n << " m1=" << state.m1 << " mm1=" << state.mm1
             << " n1=" << state.n1 << " nm=" << state.nm << " yyy=" << state.yyy << "}";
}
