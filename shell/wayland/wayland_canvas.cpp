// Buffers and surfaces of the Wayland window.
#include "shell/wayland/wayland_canvas.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "shell/picture_area.h"
#include "shell/platform_error.h"
#include "shell/qov.h"
#include "shell/shared_memory_file.h"
#include "shell/sunken_edge.h"
#include "viewporter-client-protocol.h"

namespace {

// The window's buffer: the edge and the base, each logical pixel `scale` × `scale` of the buffer's.
Box WindowBuffer(int scale) {
  return {0, 0, kClientWidth * scale, kClientHeight * scale};
}

// Every frame of the set whole, at most, and the window's buffer.
std::size_t FrameSetCapacity(int scale) {
  return kFrameCount * WholePicture(scale).Area() + WindowBuffer(scale).Area();
}

int SharedMemoryFile(std::size_t bytes) {
  const int fd = MakeSharedMemoryFile(bytes);
  if (fd < 0)
    throw PlatformError(std::string("cannot make shared memory: ") + std::strerror(errno));
  return fd;
}

// The destination of a viewport, or none (-1) where the buffer is shown at its buffer scale.
void SetDestination(wp_viewport* viewport, bool shrink, int width, int height) {
  if (viewport) wp_viewport_set_destination(viewport, shrink ? width : -1, shrink ? height : -1);
}

// Shared-memory pixels are little-endian XRGB on every machine.
void ToSharedMemoryFormat(std::span<std::uint32_t> pixels) {
  if constexpr (std::endian::native == std::endian::big) {
    for (std::uint32_t& pixel : pixels) pixel = __builtin_bswap32(pixel);
  }
}

}  // namespace

WaylandCanvas::Pool::Pool(wl_shm* shm, int scale)
    : frame_scale(scale), capacity(FrameSetCapacity(scale)) {
  const std::size_t bytes = capacity * sizeof(std::uint32_t);
  const int fd = SharedMemoryFile(bytes);
  void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (mapped == MAP_FAILED) {
    close(fd);
    throw PlatformError(std::string("cannot map shared memory: ") + std::strerror(errno));
  }
  memory = static_cast<std::uint32_t*>(mapped);
  pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
  close(fd);
}

// The compositor keeps what it still shows from the pool until it is done with it.
WaylandCanvas::Pool::~Pool() {
  for (const auto& [pixels, buffer] : buffers) wl_buffer_destroy(buffer);
  wl_shm_pool_destroy(pool);
  munmap(memory, capacity * sizeof(std::uint32_t));
}

WaylandCanvas::WaylandCanvas(wl_compositor* compositor, wl_subcompositor* subcompositor,
                             wl_shm* shm, wp_viewporter* viewporter, SurfaceScale scale)
    : shm_(shm), scale_(scale) {
  pool_ = std::make_unique<Pool>(shm, scale.frame_scale);
  window_ = wl_compositor_create_surface(compositor);
  box_ = wl_compositor_create_surface(compositor);
  box_role_ = wl_subcompositor_get_subsurface(subcompositor, box_, window_);
  if (viewporter) {
    window_viewport_ = wp_viewporter_get_viewport(viewporter, window_);
    box_viewport_ = wp_viewporter_get_viewport(viewporter, box_);
  }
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
  next_pool_.reset();
  retired_.reset();
  pool_.reset();
  if (box_viewport_) wp_viewport_destroy(box_viewport_);
  if (window_viewport_) wp_viewport_destroy(window_viewport_);
  wl_subsurface_destroy(box_role_);
  wl_surface_destroy(box_);
  wl_surface_destroy(window_);
}

std::span<std::uint32_t> WaylandCanvas::AllocatePixels(std::size_t count) {
  return Allocate(*pool_, count);
}

PictureRoom WaylandCanvas::AllocateWhole(Box size) {
  return AllocateWhole(*pool_, size);
}

std::span<std::uint32_t> WaylandCanvas::Allocate(Pool& pool, std::size_t count) {
  if (count > pool.capacity - pool.used) {
    throw PlatformError("the frames need more memory than expected");
  }
  const std::span<std::uint32_t> pixels(pool.memory + pool.used, count);
  pool.used += count;
  return pixels;
}

PictureRoom WaylandCanvas::AllocateWhole(Pool& pool, Box size) {
  const int scale = pool.frame_scale;
  if (size != WholePicture(scale)) return {Allocate(pool, size.Area()), size.width};
  const std::span<std::uint32_t> window = NewWindowBuffer(pool);
  const int stride = WindowBuffer(scale).width, border = kBorderWidth * scale;
  const auto base = window.subspan(std::size_t(border * stride + border));
  pool.windows[base.data()] = window.data();
  return {base, stride};
}

PixelStore& WaylandCanvas::NextSet(int frame_scale) {
  if (!next_pool_ || next_pool_->frame_scale != frame_scale) {
    next_pool_ = std::make_unique<Pool>(shm_, frame_scale);
  }
  return next_store_;
}

void WaylandCanvas::ToDisplayFormat(std::span<std::uint32_t> pixels) {
  ToSharedMemoryFormat(pixels);
}

const wl_callback_listener WaylandCanvas::kFrameListener = {
    .done =
        [](void* self, wl_callback* callback, std::uint32_t) {
          wl_callback_destroy(callback);
          auto& canvas = *static_cast<WaylandCanvas*>(self);
          canvas.drawn_ = nullptr;
        },
};

// A tick may come hundreds of times between two of the screen's refreshes; only the picture the
// screen will show is handed to the compositor, at most once a refresh.
void WaylandCanvas::Show(const Picture& picture) {
  wanted_ = &picture;
  if (!drawn_) Commit();
}

void WaylandCanvas::Rescale(SurfaceScale scale) {
  if (scale.frame_scale != scale_.frame_scale) {
    // A set never shown yet is let go at once; the one on screen stays until its successor is up.
    if (!retired_) retired_ = std::move(pool_);
    const bool decoded = next_pool_ && next_pool_->frame_scale == scale.frame_scale;
    pool_ = decoded ? std::move(next_pool_) : std::make_unique<Pool>(shm_, scale.frame_scale);
    next_pool_.reset();
    shown_base_ = nullptr;
    shown_box_ = {};
  }
  scale_ = scale;
  scale_applied_ = false;
  shown_ = nullptr;
}

void WaylandCanvas::Commit() {
  // Frames never change, so a stopped animation costs no drawing at all.
  if (!wanted_ || wanted_ == shown_) return;
  if (!scale_applied_) ApplyScale();
  ShowBase(wanted_->base ? *wanted_->base : *wanted_);
  ShowBox(*wanted_);
  drawn_ = wl_surface_frame(window_);
  wl_callback_add_listener(drawn_, &kFrameListener, this);
  wl_surface_commit(window_);
  shown_ = wanted_;
  retired_.reset();
}

// The buffer scale and viewport go with the first picture drawn at the new scale.
void WaylandCanvas::ApplyScale() {
  wl_surface_set_buffer_scale(window_, scale_.buffer_scale);
  wl_surface_set_buffer_scale(box_, scale_.buffer_scale);
  SetDestination(window_viewport_, scale_.viewport, kClientWidth, kClientHeight);
  // Without a viewport the box's is unset once here; with one, each box sets its own size.
  if (!scale_.viewport) SetDestination(box_viewport_, false, 0, 0);
  const Box window = WindowBuffer(scale_.frame_scale);
  wl_surface_damage_buffer(window_, 0, 0, window.width, window.height);
  scale_applied_ = true;
}

// The window's buffer is the edge around the base picture: the base's own where it was decoded
// there, otherwise made once for each base shown.
void WaylandCanvas::ShowBase(const Picture& base) {
  if (&base == shown_base_) return;
  const Box buffer = WindowBuffer(scale_.frame_scale);
  std::uint32_t* window = nullptr;
  if (const auto in_place = pool_->windows.find(base.pixels.data());
      in_place != pool_->windows.end()) {
    window = in_place->second;
  } else {
    window = NewWindowBuffer(*pool_).data();
    // A base of another frame set than the buffer's is cut to the buffer's picture area.
    const Box area = WholePicture(scale_.frame_scale);
    const int border = kBorderWidth * scale_.frame_scale;
    const int width = std::min(base.box.width, area.width);
    for (int y = 0; y < std::min(base.box.height, area.height); ++y) {
      // The base is in the display's format already.
      std::memcpy(&window[std::size_t((y + border) * buffer.width + border)],
                  &base.pixels[std::size_t(y * base.RowStride())],
                  std::size_t(width) * sizeof(std::uint32_t));
    }
  }
  wl_surface_attach(window_, BufferFor(window, buffer.width, buffer.height), 0, 0);
  wl_surface_damage_buffer(window_, 0, 0, buffer.width, buffer.height);
  shown_base_ = &base;
}

std::span<std::uint32_t> WaylandCanvas::NewWindowBuffer(Pool& pool) {
  const int scale = pool.frame_scale;
  const Box buffer = WindowBuffer(scale);
  const int border = kBorderWidth * scale;
  const std::span<std::uint32_t> window = Allocate(pool, buffer.Area());
  const auto edge = [&](int x, int y) {
    std::uint32_t pixel = *SunkenEdgeColor(x / scale, y / scale, kClientWidth, kPictureAreaHeight);
    ToSharedMemoryFormat({&pixel, 1});
    window[std::size_t(y * buffer.width + x)] = pixel;
  };
  for (int y = 0; y < buffer.height; ++y) {
    if (y < border) {
      for (int x = 0; x < buffer.width; ++x) edge(x, y);
      continue;
    }
    for (int x = 0; x < border; ++x) {
      edge(x, y);
      edge(buffer.width - 1 - x, y);
    }
  }
  return window;
}

// The box's buffer lies on whole logical pixels: the detailed frames' boxes have even bounds.
// Where the last box lay, the window's surface is damaged too: a compositor at scale 2 was seen to
// leave the old box on screen after the box's surface went away.
void WaylandCanvas::ShowBox(const Picture& picture) {
  const Box box = picture.Changed();
  const int scale = scale_.frame_scale;
  if (!shown_box_.empty()) {
    const int border = kBorderWidth * scale;
    wl_surface_damage_buffer(window_, shown_box_.left + border, shown_box_.top + border,
                             shown_box_.width, shown_box_.height);
  }
  shown_box_ = box;
  if (box.empty()) {
    wl_surface_attach(box_, nullptr, 0, 0);
  } else {
    wl_subsurface_set_position(box_role_, box.left / scale + kBorderWidth,
                               box.top / scale + kBorderWidth);
    if (scale_.viewport) SetDestination(box_viewport_, true, box.width / scale, box.height / scale);
    wl_surface_attach(box_, BufferFor(picture.pixels.data(), box.width, box.height), 0, 0);
    wl_surface_damage_buffer(box_, 0, 0, box.width, box.height);
  }
  wl_surface_commit(box_);
}

// The frames' pixels never change once shown, so a buffer the compositor still holds can be
// shown again without harm.
wl_buffer* WaylandCanvas::BufferFor(const std::uint32_t* pixels, int width, int height) {
  auto& buffer = pool_->buffers[pixels];
  if (!buffer) {
    const auto offset = static_cast<std::int32_t>((pixels - pool_->memory) * 4);
    buffer = wl_shm_pool_create_buffer(pool_->pool, offset, width, height, width * 4,
                                       WL_SHM_FORMAT_XRGB8888);
  }
  return buffer;
}
