// The shared-memory segment that holds the frames.
#include "shell/x11/x11_pixel_store.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

#include "shell/x11/x11_reply.h"

namespace {

constexpr std::size_t kAlignment = 16;  // pixels: each picture starts on a 64-byte boundary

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

X11PixelStore::X11PixelStore(xcb_connection_t* connection, std::size_t capacity,
                             const PixelFormat& format)
    : connection_(connection), format_(format) {
  if (!ConnectedLocally(connection_)) return;
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_shm_id);
  if (!extension || !extension->present) return;
  const int id = shmget(IPC_PRIVATE, capacity * sizeof(std::uint32_t), IPC_CREAT | 0600);
  if (id < 0) return;
  void* memory = shmat(id, nullptr, 0);
  // Marked for removal at once, the segment goes away by itself once both sides have let go of
  // it, however the viewer ends; Linux still lets the server attach it until then.
  shmctl(id, IPC_RMID, nullptr);
  if (memory == reinterpret_cast<void*>(-1)) return;
  memory_ = static_cast<std::uint32_t*>(memory);
  capacity_ = capacity;
  segment_ = xcb_generate_id(connection_);
  version_ = xcb_shm_query_version(connection_);
  // Writable for the server: it refuses pixmaps on a read-only segment. It never draws into the
  // frames' pixmaps.
  attach_ = xcb_shm_attach_checked(connection_, segment_, static_cast<std::uint32_t>(id),
                                   /*read_only=*/0);
}

X11PixelStore::~X11PixelStore() {
  if (attach_) Confirm();
  if (segment_) xcb_shm_detach(connection_, segment_);
  if (memory_) shmdt(memory_);
}

void X11PixelStore::Confirm() {
  XcbOwned<xcb_shm_query_version_reply_t> version(
      xcb_shm_query_version_reply(connection_, *version_, nullptr));
  XcbOwned<xcb_generic_error_t> refused(xcb_request_check(connection_, *attach_));
  version_.reset();
  attach_.reset();
  shared_pixmaps_ =
      version && version->shared_pixmaps && version->pixmap_format == XCB_IMAGE_FORMAT_Z_PIXMAP;
  if (!refused) return;
  shmdt(memory_);
  memory_ = nullptr;
  segment_ = 0;
  capacity_ = 0;
}

std::span<std::uint32_t> X11PixelStore::AllocatePixels(std::size_t count) {
  if (attach_) Confirm();
  const std::size_t start = (used_ + kAlignment - 1) / kAlignment * kAlignment;
  if (start + count > capacity_) return heap_.AllocatePixels(count);
  used_ = start + count;
  return {memory_ + start, count};
}

void X11PixelStore::ToDisplayFormat(std::span<std::uint32_t> pixels) {
  ConvertPixels(pixels, format_);
}

std::optional<std::uint32_t> X11PixelStore::OffsetOf(const std::uint32_t* pixels) const {
  if (!memory_ || pixels < memory_ || pixels >= memory_ + capacity_) return std::nullopt;
  return static_cast<std::uint32_t>(static_cast<std::size_t>(pixels - memory_) *
                                    sizeof(std::uint32_t));
}
