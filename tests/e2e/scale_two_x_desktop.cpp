// The dense screen and the resource database of a desktop at scale 2.
#include "tests/e2e/scale_two_x_desktop.h"

#include <cstdlib>
#include <stdexcept>

XServerSettings DenseScreen() {
  XServerSettings settings;
  settings.size = "2560x1600";
  return settings;
}

void PublishResourceDpi(const std::string& display, int dpi) {
  const std::string command =
      "echo 'Xft.dpi: " + std::to_string(dpi) + "' | xrdb -display " + display + " -merge";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("xrdb failed on " + display);
}
