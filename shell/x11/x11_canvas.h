// The client area as the X server keeps it, in a pixmap that is the window's background: the
// server repaints any part of the window that comes back into view by itself, at once, even while
// the program sleeps. Each frame becomes a pixmap of its own the first time it is shown (made
// from the shared pixels where the server can, filled once otherwise), so showing a frame is a
// copy inside the server of only the boxes that change.
#pragma once

#include <xcb/xcb.h>

#include <map>

#include "shell/picture.h"
#include "shell/x11/x11_pixel_store.h"

class X11Canvas {
 public:
  // Creates the background pixmap with the picture area's edge drawn in it.
  X11Canvas(xcb_connection_t* connection, const xcb_screen_t& screen, X11PixelStore& pixels,
            const PixelFormat& format);
  X11Canvas(const X11Canvas&) = delete;
  X11Canvas& operator=(const X11Canvas&) = delete;

  xcb_pixmap_t pixmap() const { return background_; }

  // Puts the picture in the picture area's place, over the one shown before (if any), and
  // repaints what changed in the window.
  void Show(const Picture& picture, const Picture* shown, xcb_window_t window);

 private:
  void DrawEdge(const PixelFormat& format);
  xcb_pixmap_t PixmapOf(const Picture& picture);
  void Copy(const Picture& from, const Box& area);
  void PutPlain(xcb_drawable_t drawable, const std::uint32_t* pixels, int left, int top, int width,
                int height);

  xcb_connection_t* connection_;
  const xcb_screen_t& screen_;
  X11PixelStore& pixels_;
  xcb_pixmap_t background_ = 0;
  xcb_gcontext_t gc_ = 0;
  std::map<const Picture*, xcb_pixmap_t> frames_;
  bool window_painted_ = false;
};
