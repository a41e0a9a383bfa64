// Where the window goes where no window manager places it.
#pragma once

#include <span>

#include "shell/box.h"

// A window of width × height centred on the monitor that holds the pointer, or on the first
// monitor where none does, or on the screen where no monitors are known; where the monitor is
// smaller than the window, at the monitor's top-left corner.
Box CentredPlace(std::span<const Box> monitors, const Box& screen, int pointer_x, int pointer_y,
                 int width, int height);
