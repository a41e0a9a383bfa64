// A viewer started for a test, with its window found and its picture readable as a frame number.
#pragma once

#include <array>
#include <chrono>
#include <map>
#include <string>

#include "frames/frame_set.h"
#include "shell/qov.h"
#include "tests/e2e/frame_mix.h"
#include "tests/e2e/viewer_process.h"
#include "tests/e2e/x_session.h"

using namespace std::chrono_literals;

class RunningViewer {
 public:
  // Starts the viewer and returns once playback has begun (frame 1 is shown). A DISPLAY among the
  // variables is where the viewer and the test's own connection go.
  explicit RunningViewer(const std::map<std::string, std::string>& environment = {},
                         const std::string& executable = QOV_EXECUTABLE,
                         const std::vector<std::string>& arguments = {});

  int ShownFrame();
  // Where in the cycle the picture lies, 0 up to 18: the frame shown, or the centre of a mix of
  // frames (a refresh that spanned several).
  double ShownPosition();
  // Polls the window until it shows the frame; false after the timeout.
  bool WaitForFrame(int frame, std::chrono::milliseconds timeout);
  // Polls until the window shows a frame other than `frame`; returns it, or -1 after the timeout.
  int WaitForFrameOtherThan(int frame, std::chrono::milliseconds timeout);
  // Types one key into the window.
  void Type(KeySym key);

  XSession x;
  ViewerProcess process;
  Window window = 0;
};

// Waits until the window shows the same frame for `quiet`; returns it, or -1 after the timeout.
int WaitForStableFrame(RunningViewer& viewer, std::chrono::milliseconds quiet,
                       std::chrono::milliseconds timeout);

// Captures the window until `count` changes of its place in the cycle were seen (or the timeout
// passed) and returns how many of those changes went forward and how many backward. Only changes
// between captures at most kStepWatchGap apart count.
struct Steps {
  int forward = 0;
  int backward = 0;
};
Steps WatchSteps(RunningViewer& viewer, int count, std::chrono::milliseconds timeout);
