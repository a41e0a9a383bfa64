// The window's picture on Wayland. The frames live in one shared-memory pool that the compositor
// maps too, each frame's box its own buffer: showing a frame is a buffer attached to a small
// surface over the window's, with no copy. The window's own surface holds the sunken edge and the
// base frame.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <map>
#include <span>

#include "shell/picture.h"
#include "shell/pixel_store.h"

class WaylandCanvas final : public PixelStore {
 public:
  // Makes room for `capacity` pixels of frames; throws PlatformError.
  WaylandCanvas(wl_compositor* compositor, wl_subcompositor* subcompositor, wl_shm* shm,
                std::size_t capacity);
  ~WaylandCanvas() override;
  WaylandCanvas(const WaylandCanvas&) = delete;
  WaylandCanvas& operator=(const WaylandCanvas&) = delete;

  std::span<std::uint32_t> AllocatePixels(std::size_t count) override;
  void ToDisplayFormat(std::span<std::uint32_t> pixels) override;

  // The window's surface, which the window's role and input are tied to.
  wl_surface* surface() const { return window_; }

  // Shows the picture: both surfaces change together at the window's commit. While the
  // compositor has not yet drawn the last picture, the newest one waits until it is ready.
  void Show(const Picture& picture);

 private:
  static const wl_callback_listener kFrameListener;

  void Commit();
  void ShowBase(const Picture& base);
  void ShowBox(const Picture& picture);
  // The buffer whose pixels are these, made the first time they are shown.
  wl_buffer* BufferFor(const std::uint32_t* pixels, int width, int height);

  wl_shm_pool* pool_ = nullptr;
  std::uint32_t* memory_ = nullptr;
  std::size_t capacity_ = 0;  // in pixels
  std::size_t used_ = 0;
  wl_surface* window_ = nullptr;  // the edge and the base
  wl_surface* box_ = nullptr;     // the box where the shown frame differs from the base
  wl_subsurface* box_role_ = nullptr;
  std::map<const std::uint32_t*, wl_buffer*> buffers_;
  const Picture* wanted_ = nullptr;
  const Picture* shown_ = nullptr;
  // Until the compositor has drawn the last picture committed, its word that it has.
  wl_callback* drawn_ = nullptr;
  const Picture* shown_base_ = nullptr;
};
