// The window's picture on Wayland. The frames live in one shared-memory pool that the compositor
// maps too, each frame's box its own buffer: showing a frame is a buffer attached to a small
// surface over the window's, with no copy. The window's own surface holds the sunken edge and the
// base frame. On a dense display both surfaces take the detailed frames, at a buffer scale of 2 or
// shrunk by a viewport to the window's logical size.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <map>
#include <memory>
#include <span>

#include "shell/picture.h"
#include "shell/pixel_store.h"
#include "shell/wayland/surface_scale.h"

struct wp_viewport;
struct wp_viewporter;

class WaylandCanvas final : public PixelStore {
 public:
  // Makes room for the frames of the set `scale` names; throws PlatformError. Without a
  // `viewporter`, `scale` must not ask for a viewport.
  WaylandCanvas(wl_compositor* compositor, wl_subcompositor* subcompositor, wl_shm* shm,
                wp_viewporter* viewporter, SurfaceScale scale);
  ~WaylandCanvas() override;
  WaylandCanvas(const WaylandCanvas&) = delete;
  WaylandCanvas& operator=(const WaylandCanvas&) = delete;

  std::span<std::uint32_t> AllocatePixels(std::size_t count) override;
  // The base of the frame set in use goes straight into the window's buffer, inside the edge, so
  // that it is held once.
  PictureRoom AllocateWhole(Box size) override;
  void ToDisplayFormat(std::span<std::uint32_t> pixels) override;

  // The window's surface, which the window's role and input are tied to.
  wl_surface* surface() const { return window_; }

  // Shows the picture: both surfaces change together at the window's commit. While the
  // compositor has not yet drawn the last picture, it waits, until it is shown again once the
  // compositor is ready, or a newer one is shown in its place.
  void Show(const Picture& picture);
  // Whether the compositor is ready for the next picture: it has drawn the last one.
  bool ready() const { return drawn_ == nullptr; }
  // The picture committed last; none before the first or since a change of scale.
  const Picture* shown() const { return shown_; }

  // Room for the frames of another set (of `frame_scale`), decoded through the store returned
  // while the set in use stays on screen; Rescale to that set shows them. Asked again for the same
  // set, the same room.
  PixelStore& NextSet(int frame_scale);
  // The next set is not wanted after all: its room is let go.
  void DropNextSet() { next_pool_.reset(); }

  // Draws at another scale from the next picture shown on. Where the frame set changes, its frames
  // are those decoded through NextSet (or, where none were, decoded anew from here on); the old
  // set's memory is let go once the next picture is committed, so the window never shows a gap.
  void Rescale(SurfaceScale scale);

 private:
  // One shared-memory pool, with the buffers made from it: room for the frames of one set.
  struct Pool {
    Pool(wl_shm* shm, int frame_scale);
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    int frame_scale;
    wl_shm_pool* pool = nullptr;
    std::uint32_t* memory = nullptr;
    std::size_t capacity = 0;
    std::size_t used = 0;
    std::map<const std::uint32_t*, wl_buffer*> buffers;
    // The window's buffers made here, each with the base inside it, by where the base starts.
    std::map<const std::uint32_t*, std::uint32_t*> windows;
  };
  // Where the next set's frames are decoded.
  class NextSetStore final : public PixelStore {
   public:
    explicit NextSetStore(WaylandCanvas& canvas) : canvas_(canvas) {}
    std::span<std::uint32_t> AllocatePixels(std::size_t count) override {
      return Allocate(*canvas_.next_pool_, count);
    }
    PictureRoom AllocateWhole(Box size) override {
      return canvas_.AllocateWhole(*canvas_.next_pool_, size);
    }
    void ToDisplayFormat(std::span<std::uint32_t> pixels) override {
      canvas_.ToDisplayFormat(pixels);
    }

   private:
    WaylandCanvas& canvas_;
  };
  static const wl_callback_listener kFrameListener;

  static std::span<std::uint32_t> Allocate(Pool& pool, std::size_t count);
  PictureRoom AllocateWhole(Pool& pool, Box size);

  void Commit();
  void ApplyScale();
  void ShowBase(const Picture& base);
  // A window's buffer with the edge drawn, in the pool's memory.
  static std::span<std::uint32_t> NewWindowBuffer(Pool& pool);
  void ShowBox(const Picture& picture);
  // The buffer whose pixels are these, made the first time they are shown.
  wl_buffer* BufferFor(const std::uint32_t* pixels, int width, int height);

  wl_shm* shm_ = nullptr;
  SurfaceScale scale_;
  bool scale_applied_ = false;
  std::unique_ptr<Pool> pool_;
  std::unique_ptr<Pool> retired_;    // the last frame set's, until a picture of the new one is up
  std::unique_ptr<Pool> next_pool_;  // the next set's, while it is decoded
  NextSetStore next_store_{*this};
  wl_surface* window_ = nullptr;  // the edge and the base
  wl_surface* box_ = nullptr;     // the box where the shown frame differs from the base
  wl_subsurface* box_role_ = nullptr;
  wp_viewport* window_viewport_ = nullptr;  // where there is a viewporter
  wp_viewport* box_viewport_ = nullptr;
  const Picture* wanted_ = nullptr;
  const Picture* shown_ = nullptr;
  // Until the compositor has drawn the last picture committed, its word that it has.
  wl_callback* drawn_ = nullptr;
  const Picture* shown_base_ = nullptr;
  Box shown_box_;  // in the buffer's pixels of the frames shown
};
