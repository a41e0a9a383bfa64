// Buffers and surfaces of the Wayland window.
#include "shell/wayland/wayland_canvas.h"

#include <sys/mman.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include "shell/picture_area.h"
#include "shell/platform_error.h"
#include "shell/shared_memory_file.h"
#include "shell/sunken_edge.h"

namespace {

constexpr std::size_t kWindowPixels = std::size_t{kClientWidth} * kClientHeight;

int SharedMemoryFile(std::size_t bytes) {
  const int fd = MakeSharedMemoryFile(bytes);
  if (fd < 0)
    throw PlatformError(std::string("cannot make shared memory: ") + std::strerror(errno));
  return fd;
}

}  // namespace

WaylandCanvas::WaylandCanvas(wl_compositor* compositor, wl_subcompositor* subcompositor,
                             wl_shm* shm, std::size_t capacity)
    : capacity_(capacity + kWindowPixels) {
  const std::size_t bytes = capacity_ * sizeof(std::uint32_t);
  const int fd = SharedMemoryFile(bytes);
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    throw PlatformError(std::string("cannot map shared memory: ") + std::strerror(errno));
  }
  memory_ = static_cast<std::uint32_t*>(memory);
  pool_ = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
  close(fd);

  window_ = wl_compositor_create_surface(compositor);
  box_ = wl_compositor_create_surface(compositor);
  box_role_ = wl_subcompositor_get_subsurface(subcompositor, box_, window_);
  // Pointer input goes to the window's surface alone, in its own coordinates.
  wl_region* nowhere = wl_compositor_create_region(compositor);
  wl_surface_set_input_region(box_, nowhere);
  wl_region_destroy(nowhere);
  wl_region* whole = wl_compositor_create_region(compositor);
  wl_region_add(whole, 0, 0, kClientWidth, kClientHeight);
  wl_surface_set_opaque_region(window_, whole);
  wl_region_destroy(whole);
}

WaylandCanvas::~WaylandCanvas() {
  if (drawn_) wl_callback_destroy(drawn_);
  for (const auto& [pixels, buffer] : buffers_) wl_buffer_destroy(buffer);
  wl_subsurface_destroy(box_role_);
  wl_surface_destroy(box_);
  wl_surface_destroy(window_);
  wl_shm_pool_destroy(pool_);
  munmap(memory_, capacity_ * sizeof(std::uint32_t));
}

std::span<std::uint32_t> WaylandCanvas::AllocatePixels(std::size_t count) {
  if (count > capacity_ - used_) throw PlatformError("the frames need more memory than expected");
  const std::span<std::uint32_t> pixels(memory_ + used_, count);
  used_ += count;
  return pixels;
}

// Shared-memory pixels are little-endian XRGB on every machine.
void WaylandCanvas::ToDisplayFormat(std::span<std::uint32_t> pixels) {
  if constexpr (std::endian::native == std::endian::big) {
    for (std::uint32_t& pixel : pixels) pixel = __builtin_bswap32(pixel);
  }
}

const wl_callback_listener WaylandCanvas::kFrameListener = {
    .done =
        [](void* self, wl_callback* callback, std::uint32_t) {
          wl_callback_destroy(callback);
          auto& canvas = *static_cast<WaylandCanvas*>(self);
          canvas.drawn_ = nullptr;
          canvas.Commit();
        },
};

// A tick may come hundreds of times between two of the screen's refreshes; only the picture the
// screen will show is handed to the compositor, at most once a refresh.
void WaylandCanvas::Show(const Picture& picture) {
  wanted_ = &picture;
  if (!drawn_) Commit();
}

void WaylandCanvas::Commit() {
  // Frames never change, so a stopped animation costs no drawing at all.
  if (wanted_ == shown_) return;
  ShowBase(wanted_->base ? *wanted_->base : *wanted_);
  ShowBox(*wanted_);
  drawn_ = wl_surface_frame(window_);
  wl_callback_add_listener(drawn_, &kFrameListener, this);
  wl_surface_commit(window_);
  shown_ = wanted_;
}

// The window's buffer is the edge around the base picture, made once for each base shown.
void WaylandCanvas::ShowBase(const Picture& base) {
  if (&base == shown_base_) return;
  const std::span<std::uint32_t> window = AllocatePixels(kWindowPixels);
  const auto edge = [&](int x, int y) {
    std::uint32_t pixel = *SunkenEdgeColor(x, y, kClientWidth, kPictureAreaHeight);
    ToDisplayFormat({&pixel, 1});
    window[std::size_t(y * kClientWidth + x)] = pixel;
  };
  for (int y = 0; y < kClientHeight; ++y) {
    if (y < kBorderWidth) {
      for (int x = 0; x < kClientWidth; ++x) edge(x, y);
      continue;
    }
    for (int x = 0; x < kBorderWidth; ++x) {
      edge(x, y);
      edge(kClientWidth - 1 - x, y);
    }
    // The base is in the display's format already.
    std::memcpy(&window[std::size_t(y * kClientWidth + kBorderWidth)],
                &base.pixels[std::size_t((y - kBorderWidth) * kPictureWidth)],
                kPictureWidth * sizeof(std::uint32_t));
  }
  wl_surface_attach(window_, BufferFor(window.data(), kClientWidth, kClientHeight), 0, 0);
  wl_surface_damage_buffer(window_, 0, 0, kClientWidth, kClientHeight);
  shown_base_ = &base;
}

void WaylandCanvas::ShowBox(const Picture& picture) {
  const Box box = picture.Changed();
  if (box.empty()) {
    wl_surface_attach(box_, nullptr, 0, 0);
  } else {
    wl_subsurface_set_position(box_role_, box.left + kBorderWidth, box.top + kBorderWidth);
    wl_surface_attach(box_, BufferFor(picture.pixels.data(), box.width, box.height), 0, 0);
    wl_surface_damage_buffer(box_, 0, 0, box.width, box.height);
  }
  wl_surface_commit(box_);
}

// The frames' pixels never change once shown, so a buffer the compositor still holds can be
// shown again without harm.
wl_buffer* WaylandCanvas::BufferFor(const std::uint32_t* pixels, int width, int height) {
  auto& buffer = buffers_[pixels];
  if (!buffer) {
    const auto offset = static_cast<std::int32_t>((pixels - memory_) * 4);
    buffer =
        wl_shm_pool_create_buffer(pool_, offset, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
  }
  return buffer;
}
