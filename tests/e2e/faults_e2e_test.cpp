// The real viewer when things go wrong: damaged frames, and an X server that goes away.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <thread>

#include "tests/e2e/private_x_server.h"
#include "tests/e2e/running_viewer.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(FaultsE2eTest, DamagedFrameRecordsStopTheViewerBeforeAnyWindowAppears) {
  XSession x;
  ViewerProcess viewer({}, QOV_DAMAGED_FRAMES_EXECUTABLE);
  bool window_seen = false;
  std::optional<int> status;
  const auto deadline = Clock::now() + 1s;
  // A zero wait polls for exit without blocking, and each pass also looks for a window owned by
  // the viewer's pid. If the viewer is still running after one second, status stays empty and the
  // exit check fails.
  while (!(status = viewer.WaitForExit(0ms)) && Clock::now() < deadline) {
    window_seen = window_seen || x.FindWindow(viewer.pid()) != 0;
  }
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(window_seen);
  EXPECT_EQ(viewer.Stderr(), "qov: frame 0: length 64 runs past the end of the data\n");
}

// A private server of its own, so killing it affects only this viewer.
TEST(FaultsE2eTest, WhenTheXServerDiesTheViewerSaysSoAndExits) {
  PrivateXServer server;
  ViewerProcess viewer({{"DISPLAY", server.name()}});
  ASSERT_NE(XSession(server.name().c_str()).WaitForWindow(viewer.pid(), 5s), 0u) << viewer.Stderr();
  std::this_thread::sleep_for(300ms);  // well inside the starting one-second pause
  // The kill lands while the viewer is waiting out its pause, so the lost connection has to be
  // noticed from there, and the viewer must exit with status 1 within two seconds.
  server.Kill();
  EXPECT_EQ(viewer.WaitForExit(2s), 1);
  EXPECT_EQ(viewer.Stderr(), "qov: lost the connection to the display\n");
}

}  // namespace
