// The client area's pixels, kept by the X server in a pixmap that is the window's background: the
// server repaints any part of the window that comes back into view by itself, at once, even
// while the program sleeps. Pictures reach the pixmap through shared memory where the server
// offers it and can attach it, and through plain image requests otherwise.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "shell/picture.h"
#include "shell/x11/pixel_format.h"

class X11Canvas {
 public:
  // Creates the pixmap and asks for shared memory; the answer is read at the first Show, so that
  // it arrives together with the answers to everything sent before.
  X11Canvas(xcb_connection_t* connection, const xcb_screen_t& screen, const PixelFormat& format);
  ~X11Canvas();
  X11Canvas(const X11Canvas&) = delete;
  X11Canvas& operator=(const X11Canvas&) = delete;

  xcb_pixmap_t pixmap() const { return pixmap_; }

  // Puts the picture in the picture area's place and repaints that part of the window; the first
  // time, the picture area's edge goes with it.
  void Show(const Picture& picture, xcb_window_t window);

 private:
  void RequestSharedMemory();
  void ConfirmSharedMemory();
  void UseOwnMemory();
  void DrawEdge();
  void Put(int top, int rows);
  void WaitUntilSegmentIsFree();

  xcb_connection_t* connection_;
  PixelFormat format_;
  std::uint8_t depth_;
  xcb_pixmap_t pixmap_ = 0;
  xcb_gcontext_t gc_ = 0;
  std::uint32_t* pixels_ = nullptr;          // the client area in the visual's format
  std::vector<std::uint32_t> own_pixels_;    // its memory when nothing is shared
  int segment_id_ = -1;                      // the shared-memory segment, as this machine knows it
  std::uint32_t segment_ = 0;                // and as the server knows it
  std::optional<xcb_void_cookie_t> attach_;  // the unanswered request to attach it
  bool segment_in_use_ = false;              // the server may still be reading the last picture
  xcb_get_input_focus_cookie_t put_done_{};  // answered once the server has taken the picture
  bool edge_sent_ = false;
};
