// The i3-compatible IPC of sway: a "i3-ipc" magic, the payload's length and the message type,
// then a JSON payload.
#include "bench/sway_events.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace {

// Six bytes on the wire: the header's magic takes only these, not the closing null.
constexpr char kMagic[] = "i3-ipc";
constexpr std::uint32_t kSubscribe = 2;
// Events carry the high bit of the type, which tells them apart from replies to requests.
constexpr std::uint32_t kWindowEvent = 0x80000003;

// Packed so that it is exactly the 14 bytes before each payload; both numbers travel in the
// machine's own byte order.
struct [[gnu::packed]] Header {
  char magic[6];
  std::uint32_t length;
  std::uint32_t type;
};

}  // namespace

SwayEvents::SwayEvents(const std::string& ipc_socket) {
  socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies one byte less than the buffer holds, so the zeroed last byte always ends the path.
  std::strncpy(address.sun_path, ipc_socket.c_str(), sizeof address.sun_path - 1);
  if (socket_ < 0 || connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot connect to sway's IPC socket " + ipc_socket);
  }
  const std::string events = R"(["window"])";
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof header.magic);
  header.length = std::uint32_t(events.size());
  header.type = kSubscribe;
  std::string message(reinterpret_cast<const char*>(&header), sizeof header);
  message += events;
  if (write(socket_, message.data(), message.size()) != ssize_t(message.size())) {
    throw std::runtime_error("cannot subscribe to sway's window events");
  }
  // The answer to the subscription comes first.
  Header reply{};
  std::vector<char> payload;
  // The reply's length decides how much payload to read, so the resize sits between the two reads
  // inside the condition; each read has its own two-second deadline, and the reply's contents are
  // not checked.
  if (!ReadFully(&reply, sizeof reply, Clock::now() + std::chrono::seconds(2)) ||
      (payload.resize(reply.length),
       !ReadFully(payload.data(), payload.size(), Clock::now() + std::chrono::seconds(2)))) {
    throw std::runtime_error("sway did not answer the subscription");
  }
}

SwayEvents::~SwayEvents() {
  close(socket_);
}

std::optional<SwayEvents::Clock::time_point> SwayEvents::WaitForNewWindow(
    pid_t pid, Clock::time_point deadline) {
  // Other windows' events and other changes are skipped; a read failure or the deadline ends the
  // loop with nothing.
  while (const auto event = NextEvent(deadline)) {
    if (event->first == "new" && event->second == pid) return Clock::now();
  }
  return std::nullopt;
}

long SwayEvents::CountTitleChanges(pid_t pid, Clock::time_point deadline) {
  long changes = 0;
  while (const auto event = NextEvent(deadline)) {
    if (event->first == "title" && event->second == pid) ++changes;
  }
  return changes;
}

std::optional<std::pair<std::string, pid_t>> SwayEvents::NextEvent(Clock::time_point deadline) {
  for (;;) {
    Header header{};
    if (!ReadFully(&header, sizeof header, deadline)) return std::nullopt;
    // Every message is read in full, replies and other events included, so the next header starts
    // at the right byte.
    std::string payload(header.length, '\0');
    if (!ReadFully(payload.data(), payload.size(), deadline)) return std::nullopt;
    if (header.type != kWindowEvent) continue;
    const auto event = nlohmann::json::parse(payload);
    return std::pair{event.value("change", ""), pid_t(event["container"].value("pid", 0))};
  }
}

// Each poll waits only for the whole milliseconds left, so less than one left counts as none; end
// of stream or a read error returns false with a partly filled buffer.
bool SwayEvents::ReadFully(void* into, std::size_t size, Clock::time_point deadline) {
  auto* bytes = static_cast<char*>(into);
  while (size > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd connection{socket_, POLLIN, 0};
    if (left.count() <= 0 || poll(&connection, 1, int(left.count())) <= 0) return false;
    const ssize_t got = read(socket_, bytes, size);
    if (got <= 0) return false;
    bytes += got;
    size -= std::size_t(got);
  }
  return true;
}
