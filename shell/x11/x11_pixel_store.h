// The frames' pixels in one shared-memory segment that the X server maps too, so that it draws
// frames straight from them and their memory counts once; ordinary memory where the segment
// cannot be shared (a server elsewhere, or without the extension, or one that refuses it).
#pragma once

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <span>

#include "shell/pixel_store.h"
#include "shell/x11/pixel_format.h"

class X11PixelStore final : public PixelStore {
 public:
  // Asks for a segment of room for `capacity` pixels; the answer is read at the first allocation,
  // so that it comes with the answers to everything sent before it.
  X11PixelStore(xcb_connection_t* connection, std::size_t capacity, const PixelFormat& format);
  ~X11PixelStore() override;
  X11PixelStore(const X11PixelStore&) = delete;
  X11PixelStore& operator=(const X11PixelStore&) = delete;

  std::span<std::uint32_t> AllocatePixels(std::size_t count) override;
  void ToDisplayFormat(std::span<std::uint32_t> pixels) override;

  // The segment as the server knows it, and where the pixels start in it; nothing for pixels
  // outside it.
  std::uint32_t segment() const { return segment_; }
  std::optional<std::uint32_t> OffsetOf(const std::uint32_t* pixels) const;

  // Whether the server can make pixmaps whose pixels are the segment's own memory.
  bool shared_pixmaps() const { return segment_ != 0 && shared_pixmaps_; }

 private:
  void Confirm();

  xcb_connection_t* connection_;
  PixelFormat format_;
  HeapPixelStore heap_;  // where the segment cannot serve
  std::uint32_t* memory_ = nullptr;
  std::size_t capacity_ = 0;  // in pixels
  std::size_t used_ = 0;
  int id_ = -1;                // the segment, as this machine knows it
  std::uint32_t segment_ = 0;  // the segment, as the server knows it
  bool shared_pixmaps_ = false;
  std::optional<xcb_shm_query_version_cookie_t> version_;  // unanswered questions
  std::optional<xcb_void_cookie_t> attach_;
};
