// The fixtures of the tests that run the viewer in a private sway: one with no input devices, one
// with a virtual pointer and keyboard; and playing quickly with the pointer, and stopping.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "tests/e2e/wayland/private_compositor.h"
#include "tests/e2e/wayland/virtual_input.h"
#include "tests/e2e/wayland/wayland_viewer.h"

// A private sway for each test, with no input devices on its seat.
class WaylandSeatlessTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = PrivateCompositor::MissingTools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    compositor.emplace();
  }

  std::optional<PrivateCompositor> compositor;
};

// The same with a virtual pointer and keyboard, made before any viewer binds the seat, and the
// pointer resting away from where windows open.
class WaylandWindowTest : public WaylandSeatlessTest {
 protected:
  void SetUp() override {
    WaylandSeatlessTest::SetUp();
    if (IsSkipped()) return;
    input.emplace(*compositor);
    input->MoveTo(1, 1);
  }

  std::optional<VirtualInput> input;
};

// The pointer on the picture's bottom-right pixel makes each tick last about 6.7 ms. It moves in
// two steps so that a move is reported even where it rested already; the new speed takes over
// once the current pause is over.
inline void PlayQuickly(const WaylandViewer& viewer, VirtualInput& input) {
  input.MoveTo(viewer.ScreenX(510), viewer.ScreenY(382));
  input.MoveTo(viewer.ScreenX(511), viewer.ScreenY(383));
  viewer.WaitForChanges(2, 2s);
}

// Stops the animation, playing quickly first so that the stop takes effect within a few
// milliseconds, and returns the frame it stopped on (-1 where it did not stop within `timeout`).
inline int Stop(const WaylandViewer& viewer, VirtualInput& input,
                std::chrono::milliseconds timeout = 3s) {
  PlayQuickly(viewer, input);
  input.TypeKey(KEY_SLASH);
  return viewer.WaitForStableFrame(150ms, timeout);
}
