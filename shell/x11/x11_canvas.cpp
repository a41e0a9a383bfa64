// Moving pictures into the window's background pixmap.
#include "shell/x11/x11_canvas.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <xcb/shm.h>

#include <algorithm>

#include "shell/picture_area.h"
#include "shell/sunken_edge.h"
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
  RequestSharedMemory();
  if (!pixels_) UseOwnMemory();
}

X11Canvas::~X11Canvas() {
  if (attach_) ConfirmSharedMemory();
  if (segment_) {
    xcb_shm_detach(connection_, segment_);
    shmdt(pixels_);
  }
}

void X11Canvas::RequestSharedMemory() {
  if (!ConnectedLocally(connection_)) return;
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_shm_id);
  if (!extension || !extension->present) return;
  segment_id_ = shmget(IPC_PRIVATE, kClientPixels * sizeof(std::uint32_t), IPC_CREAT | 0600);
  if (segment_id_ < 0) return;
  void* memory = shmat(segment_id_, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(segment_id_, IPC_RMID, nullptr);
    return;
  }
  segment_ = xcb_generate_id(connection_);
  attach_ = xcb_shm_attach_checked(connection_, segment_, static_cast<std::uint32_t>(segment_id_),
                                   /*read_only=*/1);
  pixels_ = static_cast<std::uint32_t*>(memory);  // a new segment is all zeros: black
  DrawEdge();
}

void X11Canvas::ConfirmSharedMemory() {
  XcbOwned<xcb_generic_error_t> refused(xcb_request_check(connection_, *attach_));
  attach_.reset();
  // Marked for removal now, the segment goes away by itself once both sides have let go of it.
  shmctl(segment_id_, IPC_RMID, nullptr);
  if (!refused) return;
  shmdt(pixels_);
  segment_ = 0;
  UseOwnMemory();
}

void X11Canvas::UseOwnMemory() {
  own_pixels_.assign(kClientPixels, PixelValue(0x000000, format_));
  pixels_ = own_pixels_.data();
  DrawEdge();
}

// The picture area's edge along the top, left and right of the client area.
void X11Canvas::DrawEdge() {
  const auto draw = [this](int x, int y) {
    if (auto color = SunkenEdgeColor(x, y, kClientWidth, kPictureAreaHeight)) {
      pixels_[RowStart(y) + static_cast<std::size_t>(x)] = PixelValue(*color & 0xFFFFFF, format_);
    }
  };
  for (int y = 0; y < kClientHeight; ++y) {
    const bool across = y < kBorderWidth;
    for (int x = 0; x < kClientWidth; ++x) {
      if (across || x < kBorderWidth || x >= kClientWidth - kBorderWidth) draw(x, y);
    }
  }
}

void X11Canvas::Show(const Picture& picture, xcb_window_t window) {
  if (attach_) ConfirmSharedMemory();
  WaitUntilSegmentIsFree();
  for (int y = 0; y < kPictureHeight; ++y) {
    const std::uint8_t* row = picture.pixels.data() + std::size_t{kPictureWidth} *
                                                          Picture::kBytesPerPixel *
                                                          static_cast<std::size_t>(y);
    std::uint32_t* place = pixels_ + RowStart(y + kBorderWidth) + kBorderWidth;
    ConvertPixels(row, kPictureWidth, format_, place);
  }
  if (edge_sent_) {
    Put(kBorderWidth, kPictureHeight);
    xcb_clear_area(connection_, 0, window, kBorderWidth, kBorderWidth, kPictureWidth,
                   kPictureHeight);
  } else {
    Put(0, kClientHeight);
    xcb_clear_area(connection_, 0, window, 0, 0, 0, 0);  // all of it
    edge_sent_ = true;
  }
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
