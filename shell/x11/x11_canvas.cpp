// Frames as pixmaps, and the copies that show them.
#include "shell/x11/x11_canvas.h"

#include <algorithm>
#include <vector>

#include "shell/picture_area.h"
#include "shell/sunken_edge.h"

X11Canvas::X11Canvas(xcb_connection_t* connection, const xcb_screen_t& screen,
                     X11PixelStore& pixels, const PixelFormat& format)
    : connection_(connection), screen_(screen), pixels_(pixels) {
  background_ = xcb_generate_id(connection_);
  xcb_create_pixmap(connection_, screen_.root_depth, background_, screen_.root, kClientWidth,
                    kClientHeight);
  gc_ = xcb_generate_id(connection_);
  const std::uint32_t no_exposures = 0;
  xcb_create_gc(connection_, gc_, background_, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
  DrawEdge(format);
}

// The picture area's edge along the top, left and right of the client area: three small images.
void X11Canvas::DrawEdge(const PixelFormat& format) {
  const Box strips[] = {{0, 0, kClientWidth, kBorderWidth},
                        {0, kBorderWidth, kBorderWidth, kClientHeight - kBorderWidth},
                        {kClientWidth - kBorderWidth, kBorderWidth, kBorderWidth,
                         kClientHeight - kBorderWidth}};
  for (const Box& strip : strips) {
    std::vector<std::uint32_t> image;
    for (int y = strip.top; y < strip.top + strip.height; ++y) {
      for (int x = strip.left; x < strip.left + strip.width; ++x) {
        image.push_back(PixelValue(SunkenEdgeColor(x, y, kClientWidth, kPictureAreaHeight)
                                       .value_or(0),
                                   format));
      }
    }
    PutPlain(background_, image.data(), strip.left, strip.top, strip.width, strip.height);
  }
}

void X11Canvas::Show(const Picture& picture, const Picture* shown, xcb_window_t window) {
  const Picture& base = picture.base ? *picture.base : picture;
  const bool same_base = shown && (shown->base ? shown->base : shown) == &base;
  Box changed = kWholePicture;
  if (same_base) {
    // Where the old picture differed from the base and the new one does not, the base returns.
    for (const Box& part : Subtract(shown->Changed(), picture.Changed())) Copy(base, part);
    changed = Union(shown->Changed(), picture.Changed());
  } else {
    Copy(base, kWholePicture);
  }
  if (picture.base && !picture.box.empty()) Copy(picture, picture.box);
  if (!window_painted_) {
    xcb_clear_area(connection_, 0, window, 0, 0, 0, 0);  // all of it, the edge too
    window_painted_ = true;
  } else if (!changed.empty()) {
    xcb_clear_area(connection_, 0, window, static_cast<std::int16_t>(kBorderWidth + changed.left),
                   static_cast<std::int16_t>(kBorderWidth + changed.top),
                   static_cast<std::uint16_t>(changed.width),
                   static_cast<std::uint16_t>(changed.height));
  }
  xcb_flush(connection_);
}

// Copies the area (in picture coordinates, inside the picture's box) into the background.
void X11Canvas::Copy(const Picture& from, const Box& area) {
  xcb_copy_area(connection_, PixmapOf(from), background_, gc_,
                static_cast<std::int16_t>(area.left - from.box.left),
                static_cast<std::int16_t>(area.top - from.box.top),
                static_cast<std::int16_t>(kBorderWidth + area.left),
                static_cast<std::int16_t>(kBorderWidth + area.top),
                static_cast<std::uint16_t>(area.width), static_cast<std::uint16_t>(area.height));
}

xcb_pixmap_t X11Canvas::PixmapOf(const Picture& picture) {
  if (const auto known = frames_.find(&picture); known != frames_.end()) return known->second;
  const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
  const auto width = static_cast<std::uint16_t>(picture.box.width);
  const auto height = static_cast<std::uint16_t>(picture.box.height);
  const std::optional<std::uint32_t> offset = pixels_.OffsetOf(picture.pixels.data());
  if (offset && pixels_.shared_pixmaps()) {
    xcb_shm_create_pixmap(connection_, pixmap, screen_.root, width, height, screen_.root_depth,
                          pixels_.segment(), *offset);
  } else {
    // The server keeps a copy: the pixels go to it once.
    xcb_create_pixmap(connection_, screen_.root_depth, pixmap, screen_.root, width, height);
    if (offset) {
      xcb_shm_put_image(connection_, pixmap, gc_, width, height, 0, 0, width, height, 0, 0,
                        screen_.root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, pixels_.segment(),
                        *offset);
    } else {
      PutPlain(pixmap, picture.pixels.data(), 0, 0, width, height);
    }
  }
  frames_.emplace(&picture, pixmap);
  return pixmap;
}

// Plain requests carry the pixels themselves, in strips of rows as large as the server takes.
void X11Canvas::PutPlain(xcb_drawable_t drawable, const std::uint32_t* pixels, int left, int top,
                         int width, int height) {
  constexpr std::size_t kRequestHeader = 24;
  const std::size_t row_bytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  // The limit without the big-requests extension, which would cost a round trip to switch on.
  const std::size_t largest = std::size_t{xcb_get_setup(connection_)->maximum_request_length} * 4;
  const int strip =
      static_cast<int>(std::max<std::size_t>(1, (largest - kRequestHeader) / row_bytes));
  for (int y = 0; y < height; y += strip) {
    const int rows = std::min(strip, height - y);
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc_,
                  static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows),
                  static_cast<std::int16_t>(left), static_cast<std::int16_t>(top + y), 0,
                  screen_.root_depth, static_cast<std::uint32_t>(row_bytes * std::size_t(rows)),
                  reinterpret_cast<const std::uint8_t*>(pixels + std::size_t(y) * std::size_t(width)));
  }
}
