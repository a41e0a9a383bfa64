// The frames' pixels in one piece of shared memory that the X server maps too, so that it draws
// frames straight from them and their memory counts once: a file whose descriptor goes to the
// server where it takes one (MIT-SHM 1.2), a System V segment where it does not; ordinary memory
// where none can be shared (a server elsewhere, or without the extension, or one that refuses it).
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
  // Asks the server to map room for `capacity` pixels; whether it did is read at the first
  // allocation, so that the answer comes with the answers to everything sent before it.
  X11PixelStore(xcb_connection_t* connection, std::size_t capacity, const PixelFormat& format);
  ~X11PixelStore() override;
  X11PixelStore(const X11PixelStore&) = delete;
  X11PixelStore& operator=(const X11PixelStore&) = delete;

  std::span<std::uint32_t> AllocatePixels(std::size_t count) override;
  void ToDisplayFormat(std::span<std::uint32_t> pixels) override;

  // The shared memory as the server knows it, and where the pixels start in it; nothing for
  // pixels outside it.
  std::uint32_t segment() const { return segment_; }
  std::optional<std::uint32_t> OffsetOf(const std::uint32_t* pixels) const;

  // Whether the server can make pixmaps whose pixels are the shared memory itself.
  bool shared_pixmaps() const { return segment_ != 0 && shared_pixmaps_; }

 private:
  bool AttachFile(std::size_t bytes);
  bool AttachSystemV(std::size_t bytes);
  void Confirm();
  void Release();
  void Populate(std::size_t start, std::size_t count);

  xcb_connection_t* connection_;
  PixelFormat format_;
  HeapPixelStore heap_;  // where the shared memory cannot serve
  std::uint32_t* memory_ = nullptr;
  std::size_t capacity_ = 0;  // in pixels
  std::size_t used_ = 0;
  std::size_t mapped_bytes_ = 0;  // the file's mapping; none for a System V segment
  std::uint32_t segment_ = 0;     // the memory, as the server knows it
  bool shared_pixmaps_ = false;
  std::optional<xcb_void_cookie_t> attach_;  // not yet known to have worked
};
