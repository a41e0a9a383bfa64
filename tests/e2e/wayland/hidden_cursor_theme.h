// A cursor theme whose pointer images are fully transparent, so that screenshots show the
// window's own pixels wherever the pointer rests: the headless compositor draws the cursor into
// its output, and grim takes it along.
#pragma once

#include <string>

// Writes the theme as "default" under `folder` (XCURSOR_PATH=folder then makes sway and its
// clients take it); throws when it cannot.
void WriteHiddenCursorTheme(const std::string& folder);
