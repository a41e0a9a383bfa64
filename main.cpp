// qov: plays the built-in engine animation in its window until Escape or a double-click.
#include <cstdio>
#include <exception>

#include "frames/frame_set.h"
#include "shell/open_window_system.h"
#include "shell/qov.h"

int main() {
  try {
    // The ordinary frames' records are checked before the window opens. Where the display is
    // dense, the detailed set's take their place before the window is shown, and the ordinary
    // set's pages are let go until a change of scale calls for them. The frames are decoded as
    // they load.
    auto holders = PrepareFrameHolders(BuiltInFrameRecords(1), 1);
    const auto window_system = OpenWindowSystem();
    if (const int scale = window_system->PictureScale(); scale != 1) {
      holders = PrepareFrameHolders(BuiltInFrameRecords(scale), scale);
      ForgetPages(BuiltInFrameRecords(1));
    }
    QOV window(*window_system, std::move(holders));
    window_system->ShowWindow();
    window.RunPlayback();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qov: %s\n", error.what());
    return 1;
  }
}
