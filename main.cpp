// qov: plays the built-in engine animation in its window until Escape or a double-click.
#include <cstdio>
#include <exception>

#include "frames/frame_set.h"
#include "shell/open_window_system.h"
#include "shell/qov.h"

int main() {
  try {
    // Every record of both frame sets is checked before the window opens; the display says which
    // set suits it, and only that one is decoded, as its frames load.
    auto ordinary = PrepareFrameHolders(BuiltInFrameRecords(1), 1);
    auto detailed = PrepareFrameHolders(BuiltInFrameRecords(2), 2);
    const auto window_system = OpenWindowSystem();
    QOV window(*window_system,
               window_system->PictureScale() == 2 ? std::move(detailed) : std::move(ordinary));
    window_system->ShowWindow();
    window.RunPlayback();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qov: %s\n", error.what());
    return 1;
  }
}
