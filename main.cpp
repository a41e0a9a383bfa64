// qov: plays the built-in engine animation in its window until Escape or a double-click.
#include <cstdio>
#include <exception>

#include "frames/frame_set.h"
#include "shell/qov.h"
#include "shell/sdl_window_system.h"

int main() {
  try {
    auto images = DecodeFrameSet(BuiltInFrameRecords());
    SdlWindowSystem window_system;
    QOV window(window_system, std::move(images));
    window_system.ShowWindow();
    window.RunPlayback();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qov: %s\n", error.what());
    return 1;
  }
}
