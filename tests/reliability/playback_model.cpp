// The model's tick table, key table and pointer rules.
#include "tests/reliability/playback_model.h"

#include <array>
#include <cmath>

namespace {

// One row per reachable tick start: the n, m and mm the tick begins with, the signed frame offset
// it applies, and the three values it leaves.
struct TickRow {
  int n, m, mm;                    // at the start of the tick
  int frames;                      // how far the tick moves l, backward when negative
  int n_after, m_after, mm_after;  // at its end
};

// Every start a tick can have, and nothing else.
constexpr std::array<TickRow, 16> kTickTable{{
    {Running, 0, 0, +1, Running, 0, 0},
    {Running, 0, 1, +1, Running, 0, 1},
    {Running, 1, 0, -1, Running, 1, 0},
    {Stopped, 0, 0, 0, Stopped, 0, 0},
    {ReverseRequest, 0, 0, -2, Running, 1, 0},
    {ReverseRequest, 1, 0, -2, Running, 1, 0},
    {ReverseRequest, 0, 1, -2, Running, 1, 0},
    {ForwardRequest, 0, 0, +2, Running, 0, 1},
    {ForwardRequest, 1, 0, +2, Running, 0, 1},
    {ForwardRequest, 0, 1, +2, Running, 0, 1},
    {StepBackRequest, 0, 0, -1, Stopped, 0, 0},
    {StepBackRequest, 1, 0, 0, Stopped, 0, 0},
    {StepBackRequest, 0, 1, 0, Stopped, 0, 0},
    {StepForwardRequest, 0, 0, +1, Stopped, 0, 0},
    {StepForwardRequest, 1, 0, 0, Stopped, 0, 0},
    {StepForwardRequest, 0, 1, 0, Stopped, 0, 0},
}};

// Linear search for the first row whose n, m and mm all equal the start's; a start with no row
// gives nullopt, which ModelTick passes on.
std::optional<TickRow> FindRow(const ViewerState& start) {
  for (const TickRow& row : kTickTable) {
    if (row.n == start.n && row.m == start.m && row.mm == start.mm) return row;
  }
  return std::nullopt;
}

struct KeyRow {
  unsigned char code;
  int n;
};

// The codes that set a run command; every other code (Escape apart) changes nothing.
constexpr std::array<KeyRow, 7> kKeyTable{{
    {'-', ReverseRequest},
    {'+', ForwardRequest},
    {',', ForwardRequest},
    {'/', StepBackRequest},
    {'*', StepForwardRequest},
    {' ', StepForwardRequest},
    {'.', StepForwardRequest},
}};

}  // namespace

std::optional<ViewerState> ModelTick(const ViewerState& start) {
  const std::optional<TickRow> row = FindRow(start);
  if (!row) return std::nullopt;
  ViewerState after = start;
  // C++ % keeps the sign of a negative left side, so kFrameCount is added and % taken again to
  // land in [0, kFrameCount); with l 0 and frames −2, for kFrameCount above 2, this gives
  // kFrameCount − 2.
  after.l = ((start.l + row->frames) % kFrameCount + kFrameCount) % kFrameCount;
  after.n = row->n_after;
  after.m = row->m_after;
  after.mm = row->mm_after;
  return after;
}

// Starts from a copy, so any field the action does not set, and any key code absent from
// kKeyTable, leaves the state as it was.
ViewerState ModelEvent(const ViewerState& before, const InputEvent& event) {
  ViewerState after = before;
  switch (event.kind) {
    case InputEvent::Kind::Key:
      for (const KeyRow& row : kKeyTable) {
        // The loop does not stop at a match, but each code appears once in the table, so at most
        // one row applies.
        if (row.code == event.code) after.n = row.n;
      }
      break;
    case InputEvent::Kind::Move:
      if (before.nm == 0) {
        // The product is formed in float and only then widened; X 2 and Y 0.5 give k 30.
        after.k = static_cast<double>(event.X * 30.0f * event.Y);
      } else {
        after.k = 10'000;
        // A Y not less than yyy requests a step forward and a smaller one a step back; yyy then
        // takes the new Y, so the next move compares against this one.
        after.n = event.Y >= before.yyy ? StepForwardRequest : StepBackRequest;
        after.yyy = event.Y;
      }
      break;
    case InputEvent::Kind::Click:
      // A click toggles nm: from 0 it saves n, mm and m, and from 1 it restores them, so two
      // clicks in a row restore n, m and mm but not k or yyy.
      if (before.nm == 0) {
        after.nm = 1;
        after.n1 = before.n;
        after.mm1 = before.mm;
        after.m1 = before.m;
      } else {
        after.nm = 0;
        after.n = before.n1;
        after.mm = before.mm1;
        after.m = before.m1;
      }
      break;
  }
  return after;
}

ViewerState ModelPlaybackStart(ViewerState after_loading) {
  after_loading.n = Running;
  after_loading.k = 1'000'000;
  return after_loading;
}

// k 2.7 gives floor 2, plus 1, plus 1 µs of own work, so 4 µs; any negative k gives only the 1 µs.
std::chrono::microseconds ModelTickLength(double k) {
  constexpr std::chrono::microseconds kOwnWork{1};
  if (k < 0) return kOwnWork;
  return std::chrono::microseconds(static_cast<long long>(std::floor(k)) + 1) + kOwnWork;
}
