// Pictures of the compositor's output, taken with grim.
#pragma once

#include <string>

#include "tests/e2e/capture.h"

class PrivateCompositor;

// The pixels of a PNG file's contents; throws when it is none.
Capture DecodePng(const std::string& data);

// The pixels of the output's rectangle at (x, y) in logical pixels, taken at the output's own
// scale; throws when grim fails.
Capture Screenshot(const PrivateCompositor& compositor, int x, int y, int width, int height);
