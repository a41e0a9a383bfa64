// The viewer's rules stated a second time, as tables and plain arithmetic, independently of the
// handlers and the step rules: what one tick, one action and the start of playback do to the state.
#pragma once

#include <chrono>
#include <optional>

#include "tests/reliability/input_event.h"
#include "tests/reliability/viewer_state.h"

// The state after one tick that began in `start`; nothing when the tick table has no row for the
// start's run command and direction flags.
std::optional<ViewerState> ModelTick(const ViewerState& start);

// The state after the window handled `event` in `before`. Escape and double-clicks end the program
// and are not modelled.
ViewerState ModelEvent(const ViewerState& before, const InputEvent& event);

// The state the first tick begins in, given the state the last loading pump left.
ViewerState ModelPlaybackStart(ViewerState after_loading);

// How long a tick begun with pause count k lasts: its pause, and 1 µs of its own work (for counts
// well below a century).
std::chrono::microseconds ModelTickLength(double k);
