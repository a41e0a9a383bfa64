// Moving pictures into the window's background pixmap.
#include "shell/x11/x11_canvas.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <xcb/shm.h>

#include <algorithm>

#include "shell/client_area.h"
#include "shell/picture_area.h"
#include "shell/platform_error.h"
#include "shell/x11/x11_reply.h"

namespace {

constexpr std::size_t kClientPixels = std::size_t{kClientWidth} * kClientHeight;

// Where row y of the client area starts.
std::size_t RowStart(int y) {
  return std::size_t{kClientWidth} * static_cast<std::size_t>(y);
}

// A shared-memory segment only means the same memory to a server on this machine; over a network
// the same segment number could name another program's memory on the server's side.
bool ConnectedLocally(xcb_connection_t* connection) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const int fd = xcb_get_file_descriptor(connection);
  return getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
         address.ss_family == AF_UNIX;
}

}  // namespace

X11Canvas::X11Canvas(xcb_connection_t* connection, const xcb_screen_t& screen,
                     const PixelFormat& format)
    : connection_(connection), format_(format), depth_(screen.root_depth) {
  pixmap_ = xcb_generate_id(connection_);
  xcb_create_pixmap(connection_, depth_, pixmap_, screen.root, kClientWidth, kClientHeight);
  gc_ = xcb_generate_id(connection_);
  const std::uint32_t no_exposures = 0;
  xcb_create_gc(connection_, gc_, pixmap_, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
  AttachSharedMemory();
  if (!pixels_) {
    own_pixels_.resize(kClientPixels);
    pixels_ = own_pixels_.data();
  }
  const std::vector<std::uint8_t> blank = BlankClientArea();
  ConvertPixels(blank.data(), static_cast<int>(kClientPixels), format_, pixels_);
  Put(0, kClientHeight);
}

X11Canvas::~X11Canvas() {
  if (segment_) {
    xcb_shm_detach(connection_, segment_);
    shmdt(pixels_);
  }
}

void X11Canvas::AttachSharedMemory() {
  if (!ConnectedLocally(connection_)) return;
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_shm_id);
  if (!extension || !extension->present) return;
  const int id = shmget(IPC_PRIVATE, kClientPixels * sizeof(std::uint32_t), IPC_CREAT | 0600);
  if (id < 0) return;
  void* memory = shmat(id, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return;
  }
  const std::uint32_t segment = xcb_generate_id(connection_);
  const auto cookie =
      xcb_shm_attach_checked(connection_, segment, static_cast<std::uint32_t>(id), /*read_only=*/1);
  XcbOwned<xcb_generic_error_t> refused(xcb_request_check(connection_, cookie));
  // Marked for removal now, the segment goes away by itself once both sides have let go of it.
  shmctl(id, IPC_RMID, nullptr);
  if (refused) {
    shmdt(memory);
    return;
  }
  segment_ = segment;
  pixels_ = static_cast<std::uint32_t*>(memory);
}

void X11Canvas::Show(const Picture& picture, xcb_window_t window) {
  WaitUntilSegmentIsFree();
  for (int y = 0; y < kPictureHeight; ++y) {
    const std::uint8_t* row = picture.pixels.data() + std::size_t{kPictureWidth} *
                                                          Picture::kBytesPerPixel *
                                                          static_cast<std::size_t>(y);
    std::uint32_t* place = pixels_ + RowStart(y + kBorderWidth) + kBorderWidth;
    ConvertPixels(row, kPictureWidth, format_, place);
  }
  Put(kBorderWidth, kPictureHeight);
  xcb_clear_area(connection_, 0, window, kBorderWidth, kBorderWidth, kPictureWidth, kPictureHeight);
  xcb_flush(connection_);
}

void X11Canvas::Put(int top, int rows) {
  const auto width = static_cast<std::uint16_t>(kClientWidth);
  if (segment_) {
    xcb_shm_put_image(connection_, pixmap_, gc_, width, kClientHeight, 0,
                      static_cast<std::uint16_t>(top), width, static_cast<std::uint16_t>(rows), 0,
                      static_cast<std::int16_t>(top), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                      segment_, 0);
    // The reply to this request comes only after the server has finished with the image.
    put_done_ = xcb_get_input_focus(connection_);
    segment_in_use_ = true;
    return;
  }
  // Plain requests carry the pixels themselves, in strips as large as the server takes.
  constexpr std::size_t kRequestHeader = 24;
  const std::size_t row_bytes = std::size_t{kClientWidth} * sizeof(std::uint32_t);
  const std::size_t largest = std::size_t{xcb_get_maximum_request_length(connection_)} * 4;
  const int strip =
      static_cast<int>(std::max<std::size_t>(1, (largest - kRequestHeader) / row_bytes));
  for (int y = top; y < top + rows; y += strip) {
    const int height = std::min(strip, top + rows - y);
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap_, gc_, width,
                  static_cast<std::uint16_t>(height), 0, static_cast<std::int16_t>(y), 0, depth_,
                  static_cast<std::uint32_t>(row_bytes * static_cast<std::size_t>(height)),
                  reinterpret_cast<const std::uint8_t*>(pixels_ + RowStart(y)));
  }
}

void X11Canvas::WaitUntilSegmentIsFree() {
  if (!segment_in_use_) return;
  // Normally answered long ago, during the pause; events read meanwhile stay queued in order.
  XcbOwned<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(connection_, put_done_, nullptr));
  segment_in_use_ = false;
}
