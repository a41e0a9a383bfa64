// The shared memory that holds the frames.
#include "shell/x11/x11_pixel_store.h"

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <unistd.h>

#include "shell/shared_memory_file.h"
#include "shell/x11/x11_reply.h"

namespace {

constexpr std::size_t kAlignment = 16;  // pixels: each picture starts on a 64-byte boundary

// Shared memory only means the same memory to a server on this machine.
bool ConnectedLocally(xcb_connection_t* connection) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const int fd = xcb_get_file_descriptor(connection);
  return getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
         address.ss_family == AF_UNIX;
}

bool TakesDescriptors(const xcb_shm_query_version_reply_t& version) {
  return version.major_version > 1 || (version.major_version == 1 && version.minor_version >= 2);
}

}  // namespace

X11PixelStore::X11PixelStore(xcb_connection_t* connection, std::size_t capacity,
                             const PixelFormat& format)
    : connection_(connection), format_(format) {
  if (!ConnectedLocally(connection_)) return;
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_shm_id);
  if (!extension || !extension->present) return;
  XcbOwned<xcb_shm_query_version_reply_t> version(
      xcb_shm_query_version_reply(connection_, xcb_shm_query_version(connection_), nullptr));
  if (!version) return;
  shared_pixmaps_ = version->shared_pixmaps && version->pixmap_format == XCB_IMAGE_FORMAT_Z_PIXMAP;
  // A server that takes a descriptor maps the very memory it is given. An older one finds the
  // memory by its System V number, which names the same memory only where the server shares this
  // process's IPC namespace (not from inside most containers and sandboxes).
  const std::size_t bytes = capacity * sizeof(std::uint32_t);
  if (TakesDescriptors(*version) ? AttachFile(bytes) : AttachSystemV(bytes)) capacity_ = capacity;
}

X11PixelStore::~X11PixelStore() {
  if (attach_) Confirm();
  if (segment_) xcb_shm_detach(connection_, segment_);
  Release();
}

bool X11PixelStore::AttachFile(std::size_t bytes) {
  const int fd = MakeSharedMemoryFile(bytes);
  if (fd < 0) return false;
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return false;
  }
  memory_ = static_cast<std::uint32_t*>(memory);
  mapped_bytes_ = bytes;
  segment_ = xcb_generate_id(connection_);
  // Writable for the server: it refuses pixmaps on read-only memory. It never draws into the
  // frames' pixmaps. libxcb closes the descriptor once it has gone to the server.
  attach_ = xcb_shm_attach_fd_checked(connection_, segment_, fd, /*read_only=*/0);
  return true;
}

bool X11PixelStore::AttachSystemV(std::size_t bytes) {
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* memory = shmat(id, nullptr, 0);
  // Marked for removal at once, the segment goes away by itself once both sides have let go of
  // it, however the viewer ends; Linux still lets the server attach it until then.
  shmctl(id, IPC_RMID, nullptr);
  if (memory == reinterpret_cast<void*>(-1)) return false;
  memory_ = static_cast<std::uint32_t*>(memory);
  segment_ = xcb_generate_id(connection_);
  attach_ = xcb_shm_attach_checked(connection_, segment_, static_cast<std::uint32_t>(id),
                                   /*read_only=*/0);
  return true;
}

void X11PixelStore::Release() {
  if (memory_ && mapped_bytes_) munmap(memory_, mapped_bytes_);
  if (memory_ && !mapped_bytes_) shmdt(memory_);
  memory_ = nullptr;
  mapped_bytes_ = 0;
}

void X11PixelStore::Confirm() {
  XcbOwned<xcb_generic_error_t> refused(xcb_request_check(connection_, *attach_));
  attach_.reset();
  if (!refused) return;
  Release();
  segment_ = 0;
  capacity_ = 0;
}

std::span<std::uint32_t> X11PixelStore::AllocatePixels(std::size_t count) {
  const std::size_t start = (used_ + kAlignment - 1) / kAlignment * kAlignment;
  if (start + count <= capacity_) Populate(start, count);
  if (attach_) Confirm();  // a refused attachment leaves no room
  if (start + count > capacity_) return heap_.AllocatePixels(count);
  used_ = start + count;
  return {memory_ + start, count};
}

// Fresh shared memory costs a fault a page at its first touch; asked for in one go, the pages come
// much sooner. The first time, the server meanwhile takes the window's requests and the
// attachment, whose answer comes after. Where the kernel cannot, pages come as they are touched.
void X11PixelStore::Populate(std::size_t start, std::size_t count) {
  if (count == 0) return;
  if (attach_) xcb_flush(connection_);
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(memory_ + start) / page * page;
  const auto end = reinterpret_cast<std::uintptr_t>(memory_ + start + count);
  madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

void X11PixelStore::ToDisplayFormat(std::span<std::uint32_t> pixels) {
  ConvertPixels(pixels, format_);
}

std::optional<std::uint32_t> X11PixelStore::OffsetOf(const std::uint32_t* pixels) const {
  if (!memory_ || pixels < memory_ || pixels >= memory_ + capacity_) return std::nullopt;
  return static_cast<std::uint32_t>(static_cast<std::size_t>(pixels - memory_) *
                                    sizeof(std::uint32_t));
}
