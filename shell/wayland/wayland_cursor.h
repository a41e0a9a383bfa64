// The pointer's cursor over the window: the user's cursor theme, drawn at the display's density.
#pragma once

#include <wayland-client.h>

#include <cstdint>

struct wl_cursor_theme;

class WaylandCursor {
 public:
  WaylandCursor(wl_compositor* compositor, wl_shm* shm) : compositor_(compositor), shm_(shm) {}
  ~WaylandCursor();
  WaylandCursor(const WaylandCursor&) = delete;
  WaylandCursor& operator=(const WaylandCursor&) = delete;

  // The integer scale to draw at from the next Show on; true where it changed.
  bool SetScale(int scale);
  // Sets the cursor for `pointer`, which entered the window with `serial`, loading it first where
  // the scale is new. Where the theme has no plain pointer the compositor's own cursor stays.
  void Show(wl_pointer* pointer, std::uint32_t serial);

 private:
  void Load();
  wl_cursor_theme* LoadTheme(int scale) const;
  void Attach(wl_cursor_theme* theme, int buffer_scale);

  wl_compositor* compositor_;
  wl_shm* shm_;
  int scale_ = 1;
  bool loaded_ = false;  // at `scale_`, or tried to
  wl_cursor_theme* theme_ = nullptr;
  wl_surface* surface_ = nullptr;
  std::int32_t hotspot_x_ = 0;  // in the surface's logical pixels
  std::int32_t hotspot_y_ = 0;
};
