// Frames as pixmaps, and the copies that show them.
#include "shell/x11/x11_canvas.h"

#include <algorithm>
#include <string>

#include "shell/picture_area.h"
#include "shell/platform_error.h"
#include "shell/sunken_edge.h"
#include "shell/x11/image_strips.h"

// Checks that one window-wide row fits in a single plain image request. Makes the graphics
// context. Renders the three edge strips into display-format pixels once, so that DrawEdge only
// sends them.
X11Canvas::X11Canvas(xcb_connection_t* connection, const xcb_screen_t& screen,
                     X11PixelStore& pixels, const PixelFormat& format, int scale)
    : connection_(connection),
      screen_(screen),
      pixels_(pixels),
      // The limit without the big-requests extension, which would cost a round trip to switch on.
      largest_request_(xcb_get_setup(connection)->maximum_request_length),
      client_{0, 0, kClientWidth * scale, kClientHeight * scale},
      border_(kBorderWidth * scale) {
  const int width = client_.width, height = client_.height;
  // Nothing here means that not even one row of the window fits in a request. PutPlain relies on
  // this check, since no strip it sends is wider than the window. The limit is in 4-byte units,
  // hence the × 4 in the message.
  if (!RowsPerImageRequest(largest_request_,
                           static_cast<std::size_t>(width) * sizeof(std::uint32_t))) {
    throw PlatformError("the X server takes requests of at most " +
                        std::to_string(std::size_t{largest_request_} * 4) +
                        " bytes, too few for one row of the window");
  }
  gc_ = xcb_generate_id(connection_);
  const std::uint32_t no_exposures = 0;
  // With graphics exposures off, the server sends no GraphicsExpose or NoExpose events back for
  // each xcb_copy_area made with this context.
  xcb_create_gc(connection_, gc_, screen_.root, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
  // The top strip spans the full width, and the left and right strips run from under it to the
  // bottom; there is no bottom strip. For example, width 400, height 300 and border 2 give
  // {0,0,400,2}, {0,2,2,298} and {398,2,2,298}.
  for (const Box& place : {Box{0, 0, width, border_}, Box{0, border_, border_, height - border_},
                           Box{width - border_, border_, border_, height - border_}}) {
    EdgeStrip& strip = edge_.emplace_back(EdgeStrip{place, {}});
    for (int y = place.top; y < place.top + place.height; ++y) {
      for (int x = place.left; x < place.left + place.width; ++x) {
        // Colours are looked up in logical pixels, so at scale 2 display columns 0 and 1 both take
        // logical column 0's colour. A pixel with no edge colour becomes 0.
        const auto color =
            SunkenEdgeColor(x / scale, y / scale, kClientWidth, kPictureAreaHeight).value_or(0);
        strip.pixels.push_back(PixelValue(color, format));
      }
    }
  }
}

X11Canvas::~X11Canvas() {
  for (const auto& [picture, pixmap] : frames_) xcb_free_pixmap(connection_, pixmap);
  xcb_free_gc(connection_, gc_);
}

void X11Canvas::Show(const Picture& picture, const Picture* shown, xcb_window_t window) {
  // A picture with a base is drawn as that base with its own box over it; a picture without one is
  // its own base.
  const Picture& base = picture.base ? *picture.base : picture;
  // When the frame on screen shares this base, only the boxes that change are copied. Otherwise
  // the edge and the whole base are drawn afresh.
  if (shown && (shown->base ? shown->base : shown) == &base) {
    // Where the old picture differed from the base and the new one does not, the base returns.
    for (const Box& part : Subtract(shown->Changed(), picture.Changed())) Copy(base, part, window);
  } else {
    DrawEdge(client_, window);
    Copy(base, base.box, window);
  }
  // The picture's own box goes last, after the base, so it covers the base where the two overlap.
  if (picture.base && !picture.box.empty()) Copy(picture, picture.box, window);
}

void X11Canvas::Renew(const Picture& picture) {
  const auto known = frames_.find(&picture);
  // A picture that has never been shown has no pixmap; it gets a fresh one when it is first shown.
  if (known == frames_.end()) return;
  // A pixmap made on the shared memory shows whatever the memory holds now.
  if (pixels_.shared_pixmaps() && pixels_.OffsetOf(picture.pixels.data())) return;
  // The pixmap holds a stale copy, so dropping it makes PixmapOf build a new one at the next Copy.
  xcb_free_pixmap(connection_, known->second);
  frames_.erase(known);
}

void X11Canvas::Repaint(const Picture& shown, const Box& area, xcb_window_t window) {
  DrawEdge(area, window);
  // The area is in client coordinates, and subtracting border_ turns it into picture coordinates;
  // Copy adds border_ back. For example, with border 2, the area {0,0,10,10} becomes
  // {-2,-2,10,10}, and its part inside a base at the origin, {0,0,8,8}, lands at window position
  // (2,2).
  const Box in_picture{area.left - border_, area.top - border_, area.width, area.height};
  const Picture& base = shown.base ? *shown.base : shown;
  const Box whole = Intersection(in_picture, base.box);
  if (!whole.empty()) Copy(base, whole, window);
  if (shown.base) {
    const Box own = Intersection(in_picture, shown.box);
    if (!own.empty()) Copy(shown, own, window);
  }
  // Unlike Show, Repaint flushes its requests by itself.
  xcb_flush(connection_);
}

void X11Canvas::DrawEdge(const Box& area, xcb_window_t window) {
  for (const EdgeStrip& strip : edge_) {
    if (!Intersection(strip.place, area).empty())
      PutPlain(window, strip.pixels.data(), strip.place);
  }
}

// Copies the area (in picture coordinates, inside the picture's box) into the window.
void X11Canvas::Copy(const Picture& from, const Box& area, xcb_window_t window) {
  // Source offsets are relative to the pixmap, whose origin is the corner of the picture's box,
  // and the destination adds border_ to reach the window. Every value is narrowed to X's 16-bit
  // fields.
  xcb_copy_area(connection_, PixmapOf(from), window, gc_,
                static_cast<std::int16_t>(area.left - from.box.left),
                static_cast<std::int16_t>(area.top - from.box.top),
                static_cast<std::int16_t>(border_ + area.left),
                static_cast<std::int16_t>(border_ + area.top),
                static_cast<std::uint16_t>(area.width), static_cast<std::uint16_t>(area.height));
}

xcb_pixmap_t X11Canvas::PixmapOf(const Picture& picture) {
  // Pixmaps are looked up by the Picture's address, so a picture keeps its pixmap only while it
  // stays at one address, and Renew must be called when its pixels change.
  if (const auto known = frames_.find(&picture); known != frames_.end()) return known->second;
  const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
  const auto width = static_cast<std::uint16_t>(picture.box.width);
  const auto height = static_cast<std::uint16_t>(picture.box.height);
  const std::optional<std::uint32_t> offset = pixels_.OffsetOf(picture.pixels.data());
  // There are three paths: a pixmap over the shared memory itself, a server-side pixmap filled
  // once from shared memory, or one filled by plain image strips.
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
      PutPlain(pixmap, picture.pixels.data(), {0, 0, width, height});
    }
  }
  frames_.emplace(&picture, pixmap);
  return pixmap;
}

// Plain requests carry the pixels themselves, in strips of rows as large as the server takes.
void X11Canvas::PutPlain(xcb_drawable_t drawable, const std::uint32_t* pixels, const Box& place) {
  const std::size_t row_bytes = static_cast<std::size_t>(place.width) * sizeof(std::uint32_t);
  // No row is wider than the window's, which the constructor made sure fits.
  const int strip = RowsPerImageRequest(largest_request_, row_bytes).value_or(1);
  // For example, width 400 is 1600 bytes a row; with room for 10 rows per request, a height of 25
  // goes as 10, 10 and 5. The source advances y rows of place.width packed pixels.
  for (int y = 0; y < place.height; y += strip) {
    const int rows = std::min(strip, place.height - y);
    xcb_put_image(
        connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc_,
        static_cast<std::uint16_t>(place.width), static_cast<std::uint16_t>(rows),
        static_cast<std::int16_t>(place.left), static_cast<std::int16_t>(place.top + y), 0,
        screen_.root_depth, static_cast<std::uint32_t>(row_bytes * std::size_t(rows)),
        reinterpret_cast<const std::uint8_t*>(pixels + std::size_t(y) * std::size_t(place.width)));
  }
}
