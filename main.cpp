// qov: plays the built-in engine animation in its window until Escape or a double-click.
#include <cstdio>
#include <exception>

#include "frames/frame_set.h"
#include "shell/open_window_system.h"
#include "shell/qov.h"

int main() {
  try {
    // Every record is checked before the window opens; the frames are decoded as they load.
    auto holders = PrepareFrameHolders(BuiltInFrameRecords());
    const auto window_system = OpenWindowSystem();
    QOV window(*window_system, std::move(holders));
    window_system->ShowWindow();
    window.RunPlayback();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qov: %s\n", error.what());
    return 1;
  }
}
