// qov: plays the built-in engine animation in its window until Escape or a double-click.
#include <cstdio>
#include <exception>

#include "frames/frame_set.h"
#include "shell/open_window_system.h"
#include "shell/qov.h"

int main() {
  try {
    // The display says which frame set suits it; every record of that set is checked before the
    // window opens, and the frames are decoded as they load.
    const auto window_system = OpenWindowSystem();
    const int scale = window_system->PictureScale();
    auto holders = PrepareFrameHolders(BuiltInFrameRecords(scale), scale);
    QOV window(*window_system, std::move(holders));
    window_system->ShowWindow();
    window.RunPlayback();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qov: %s\n", error.what());
    return 1;
  }
}
