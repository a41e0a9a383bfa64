// An X server of a test's own on a dense screen whose desktop publishes a scale of 2 the way KDE
// does: Xft.dpi 192 in the resource database.
#pragma once

#include <string>

#include "tests/e2e/private_x_server.h"

// A screen of 2560 x 1600, the size such desktops have.
XServerSettings DenseScreen();

// Merges "Xft.dpi: DPI" into the display's resource database with xrdb; throws when it fails. The
// server must keep its resources when clients leave (PrivateXServer starts it with -noreset).
void PublishResourceDpi(const std::string& display, int dpi);
