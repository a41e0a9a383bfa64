// The client area's pixels, kept by the X server in a pixmap that is the window's background: the
// server repaints any part of the window that comes back into view by itself, at once, even
// while the program sleeps. Pictures reach the pixmap through shared memory where the server
// offers it and can attach it, and through plain image requests otherwise.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include "shell/picture.h"
#include "shell/x11/pixel_format.h"

class X11Canvas {
 public:
  // Creates the pixmap holding the blank client area; throws PlatformError.
  X11Canvas(xcb_connection_t* connection, const xcb_screen_t& screen, const PixelFormat& format);
  ~X11Canvas();
  X11Canvas(const X11Canvas&) = delete;
  X11Canvas& operator=(const X11Canvas&) = delete;

  xcb_pixmap_t pixmap() const { return pixmap_; }
  bool uses_shared_memory() const { return segment_ != 0; }

  // Puts the picture in the picture area's place and repaints that part of the window.
  void Show(const Picture& picture, xcb_window_t window);

 private:
  void AttachSharedMemory();
  void Put(int top, int rows);
  void WaitUntilSegmentIsFree();

  xcb_connection_t* connection_;
  PixelFormat format_;
  std::uint8_t depth_;
  xcb_pixmap_t pixmap_ = 0;
  xcb_gcontext_t gc_ = 0;
  std::uint32_t* pixels_ = nullptr;          // the client area in the visual's format
  std::vector<std::uint32_t> own_pixels_;    // its memory when nothing is shared
  std::uint32_t segment_ = 0;                // the shared-memory segment as the server knows it
  bool segment_in_use_ = false;              // the server may still be reading the last picture
  xcb_get_input_focus_cookie_t put_done_{};  // answered once the server has taken the picture
};
