// The real viewer when things go wrong: damaged frames, and an X server that goes away.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "tests/e2e/running_viewer.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(FaultsE2eTest, DamagedFrameRecordsStopTheViewerBeforeAnyWindowAppears) {
  XSession x;
  ViewerProcess viewer({}, QOV_DAMAGED_FRAMES_EXECUTABLE);
  bool window_seen = false;
  std::optional<int> status;
  const auto deadline = Clock::now() + 1s;
  while (!(status = viewer.WaitForExit(0ms)) && Clock::now() < deadline) {
    window_seen = window_seen || x.FindWindow(viewer.pid()) != 0;
  }
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(window_seen);
  EXPECT_EQ(viewer.Stderr(), "qov: frame 0: length 64 runs past the end of the data\n");
}

// A private X server that the test may kill.
class DoomedXServer {
 public:
  DoomedXServer() {
    for (number_ = 150; std::filesystem::exists(LockFile()); ++number_) {
    }
    name_ = ":" + std::to_string(number_);
    process_ = std::make_unique<ViewerProcess>(
        std::map<std::string, std::string>{}, "/usr/bin/Xvfb",
        std::vector<std::string>{name_, "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    const auto deadline = Clock::now() + 5s;
    Display* display = nullptr;
    while (!(display = XOpenDisplay(name_.c_str())) && Clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
    }
    if (!display) throw std::runtime_error("the private X server did not start");
    XCloseDisplay(display);
  }
  // Connections to the server must be closed before this: Xlib ends a process whose server dies.
  void Kill() {
    process_->Signal(SIGKILL);
    process_->WaitForExit(2s);
  }
  const std::string& name() const { return name_; }

 private:
  std::string LockFile() const { return "/tmp/.X" + std::to_string(number_) + "-lock"; }

  int number_ = 0;
  std::string name_;
  std::unique_ptr<ViewerProcess> process_;
};

TEST(FaultsE2eTest, WhenTheXServerDiesTheViewerSaysSoAndExits) {
  DoomedXServer server;
  ViewerProcess viewer({{"DISPLAY", server.name()}});
  ASSERT_NE(XSession(server.name().c_str()).WaitForWindow(viewer.pid(), 5s), 0u) << viewer.Stderr();
  std::this_thread::sleep_for(300ms);  // well inside the starting one-second pause
  server.Kill();
  EXPECT_EQ(viewer.WaitForExit(2s), 1);
  EXPECT_EQ(viewer.Stderr(), "qov: lost the connection to the display\n");
}

}  // namespace
