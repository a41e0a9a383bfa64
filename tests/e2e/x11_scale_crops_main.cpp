// Writes the crops of the X11 window: at scale 1 on an ordinary screen and at scale 2 on a dense
// one whose desktop publishes Xft.dpi 192, both stopped at the same frame. Usage: x11_scale_crops
// OUT.png
#include <X11/keysym.h>

#include <cstdio>
#include <exception>

#include "tests/e2e/private_x_server.h"
#include "tests/e2e/running_viewer.h"
#include "tests/e2e/scale_crops.h"
#include "tests/e2e/scale_two_x_desktop.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: x11_scale_crops OUT.png\n");
    return 2;
  }
  try {
    PrivateXServer ordinary;
    PrivateXServer dense(DenseScreen());
    PublishResourceDpi(dense.name(), 192);
    RunningViewer one({{"DISPLAY", ordinary.name()}});
    RunningViewer two({{"DISPLAY", dense.name()}});
    for (RunningViewer* viewer : {&one, &two}) {
      StopAt(
          kCropFrame, [viewer](char key) { viewer->Type(key == '/' ? XK_slash : XK_period); },
          [viewer] { return viewer->ShownFrame(); });
    }
    WritePng(SideBySide(one.x.Grab(one.window), two.x.Grab(two.window)), argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "x11_scale_crops: %s\n", error.what());
    return 1;
  }
}
