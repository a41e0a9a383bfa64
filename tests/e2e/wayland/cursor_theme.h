// Cursor themes written for the tests: images of known pixels as a theme's plain pointer, and a
// theme whose pointer is fully transparent, so that screenshots show the window's own pixels
// wherever the pointer rests (the headless compositor draws the cursor into its output, and grim
// takes it along).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CursorImage {
  std::uint32_t nominal_size = 0;  // the size a theme loaded at picks it by, the nearest one
  int width = 0;
  int height = 0;
  int hotspot_x = 0;
  int hotspot_y = 0;
  std::vector<std::uint32_t> pixels;  // premultiplied ARGB, row-major
};

// Writes the theme `name` under `folder` with `images` as its plain pointer, under the names
// compositors and clients ask for it by; throws when it cannot.
void WriteCursorTheme(const std::string& folder, const std::string& name,
                      const std::vector<CursorImage>& images);

// Writes the transparent theme as "default" under `folder` (XCURSOR_PATH=folder then makes sway
// and its clients take it); throws when it cannot.
void WriteHiddenCursorTheme(const std::string& folder);
