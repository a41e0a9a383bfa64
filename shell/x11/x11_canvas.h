// The picture area as the X server shows it. Each frame becomes a pixmap of its own the first
// time it is shown (made from the shared pixels where the server can, filled once otherwise), so
// showing a frame is a copy inside the server, straight into the window, of only the boxes that
// change; an uncovered part of the window is copied again from the same pixmaps. On a dense display
// every logical pixel of the window, its edge included, takes scale × scale of the display's.
#pragma once

#include <xcb/xcb.h>

#include <map>
#include <vector>

#include "shell/picture.h"
#include "shell/x11/x11_pixel_store.h"

class X11Canvas {
 public:
  X11Canvas(xcb_connection_t* connection, const xcb_screen_t& screen, X11PixelStore& pixels,
            const PixelFormat& format, int scale);
  ~X11Canvas();
  X11Canvas(const X11Canvas&) = delete;
  X11Canvas& operator=(const X11Canvas&) = delete;

  // Puts the picture in the picture area, over the one shown before it (if any). Not flushed: the
  // question about the next refresh goes out with it, in one write.
  void Show(const Picture& picture, const Picture* shown, xcb_window_t window);

  // The picture's pixels have changed since it was last shown: where the server keeps a copy of
  // them, the copy is made again before it is next shown.
  void Renew(const Picture& picture);

  // Draws again the part of the window (client coordinates, in display pixels) that came back
  // into view.
  void Repaint(const Picture& shown, const Box& area, xcb_window_t window);

 private:
  struct EdgeStrip {
    Box place;  // in client coordinates, display pixels
    std::vector<std::uint32_t> pixels;
  };

  void DrawEdge(const Box& area, xcb_window_t window);
  void Copy(const Picture& from, const Box& area, xcb_window_t window);
  xcb_pixmap_t PixmapOf(const Picture& picture);
  void PutPlain(xcb_drawable_t drawable, const std::uint32_t* pixels, const Box& place);

  xcb_connection_t* connection_;
  const xcb_screen_t& screen_;
  X11PixelStore& pixels_;
  std::uint32_t largest_request_;  // in 4-byte units
  Box client_;                     // the window's client area, in display pixels
  int border_;                     // the picture area's edge, in display pixels
  xcb_gcontext_t gc_ = 0;
  std::vector<EdgeStrip> edge_;  // the picture area's edge: top, left and right
  std::map<const Picture*, xcb_pixmap_t> frames_;
};
