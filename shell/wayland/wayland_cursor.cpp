// The cursor theme loaded at the size the display's scale calls for, and the surface showing it.
#include "shell/wayland/wayland_cursor.h"

#include <wayland-cursor.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>

#include "shell/wayland/surface_scale.h"

namespace {

// The size the user chose for the cursor, in logical pixels.
int ThemeSize() {
  const char* size = std::getenv("XCURSOR_SIZE");
  const int value = size ? std::atoi(size) : 0;
  return value > 0 && value <= 256 ? value : 24;
}

// The plain pointer of a theme, under either of the names themes give it.
wl_cursor_image* PointerImage(wl_cursor_theme* theme) {
  for (const char* name : {"default", "left_ptr"}) {
    wl_cursor* cursor = theme ? wl_cursor_theme_get_cursor(theme, name) : nullptr;
    if (cursor && cursor->image_count > 0) return cursor->images[0];
  }
  return nullptr;
}

std::optional<CursorImageSize> SizeOf(const wl_cursor_image* image) {
  if (!image) return std::nullopt;
  return CursorImageSize{image->width, image->height};
}

}  // namespace

WaylandCursor::~WaylandCursor() {
  if (surface_) wl_surface_destroy(surface_);
  if (theme_) wl_cursor_theme_destroy(theme_);
}

bool WaylandCursor::SetScale(int scale) {
  if (scale == scale_) return false;
  scale_ = scale;
  loaded_ = false;
  return true;
}

void WaylandCursor::Show(wl_pointer* pointer, std::uint32_t serial) {
  if (!loaded_) Load();
  if (theme_) wl_pointer_set_cursor(pointer, serial, surface_, hotspot_x_, hotspot_y_);
}

// The theme at its own size, and at that size times the scale where that is above 1.
void WaylandCursor::Load() {
  loaded_ = true;
  wl_cursor_theme* ordinary = LoadTheme(1);
  wl_cursor_theme* detailed = scale_ > 1 ? LoadTheme(scale_) : nullptr;
  // Newer compositors also refuse a buffer whose sides do not divide by its scale.
  const bool detailed_fits =
      DetailedCursorFits(SizeOf(PointerImage(detailed)), SizeOf(PointerImage(ordinary)), scale_);
  if (wl_cursor_theme* unused = detailed_fits ? ordinary : detailed) {
    wl_cursor_theme_destroy(unused);
  }
  Attach(detailed_fits ? detailed : ordinary, detailed_fits ? scale_ : 1);
}

wl_cursor_theme* WaylandCursor::LoadTheme(int scale) const {
  return wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), ThemeSize() * scale, shm_);
}

// Takes the theme's pointer image onto the cursor's surface; where it has none, whatever was shown
// before stays.
void WaylandCursor::Attach(wl_cursor_theme* theme, int buffer_scale) {
  wl_cursor_image* image = PointerImage(theme);
  wl_buffer* buffer = image ? wl_cursor_image_get_buffer(image) : nullptr;
  if (!buffer) {
    if (theme) wl_cursor_theme_destroy(theme);
    return;
  }
  if (!surface_) surface_ = wl_compositor_create_surface(compositor_);
  wl_surface_set_buffer_scale(surface_, buffer_scale);
  wl_surface_attach(surface_, buffer, 0, 0);
  wl_surface_damage(surface_, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(surface_);
  // The old theme's buffer is let go only now that the new one has replaced it.
  if (theme_) wl_cursor_theme_destroy(theme_);
  theme_ = theme;
  hotspot_x_ = static_cast<std::int32_t>(image->hotspot_x) / buffer_scale;
  hotspot_y_ = static_cast<std::int32_t>(image->hotspot_y) / buffer_scale;
}
