// The connection to the X server. Where the server refuses a client, libxcb writes the server's
// reason straight to the process's stderr; it is caught here and becomes part of the one line.
#include "shell/x11/x11_connection.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>

#include "shell/platform_error.h"
#include "shell/x11/server_text.h"

namespace {

// Holds what is written to stderr while it lives, and gives stderr back at the end.
class StderrHeld {
 public:
  StderrHeld() : saved_(dup(STDERR_FILENO)), held_(memfd_create("qov-xcb-text", MFD_CLOEXEC)) {
    if (saved_ >= 0 && held_ >= 0) dup2(held_, STDERR_FILENO);
  }
  ~StderrHeld() {
    GiveBack();
    if (held_ >= 0) close(held_);
  }
  StderrHeld(const StderrHeld&) = delete;
  StderrHeld& operator=(const StderrHeld&) = delete;

  // Gives stderr back and returns what was written meanwhile.
  std::string GiveBack() {
    if (saved_ < 0) return {};
    if (held_ >= 0) dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    std::string text;
    std::array<char, 4096> buffer{};
    for (off_t at = 0; held_ >= 0 && text.size() < 64 * 1024;) {
      const ssize_t read = pread(held_, buffer.data(), buffer.size(), at);
      if (read <= 0) break;
      text.append(buffer.data(), static_cast<std::size_t>(read));
      at += read;
    }
    return text;
  }

 private:
  int saved_;
  int held_;
};

std::string ConnectionErrorText(int error, const std::string& reason) {
  switch (error) {
    case XCB_CONN_CLOSED_PARSE_ERR:
      return "the display name is malformed";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      return "the display has no such screen";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
      return "out of memory";
    default:
      if (!reason.empty()) return "the X server refused the connection: " + reason;
      return "no X server answered, or it refused the connection";
  }
}

}  // namespace

xcb_connection_t* ConnectToDisplay(int& screen_number) {
  StderrHeld held;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
  const std::string written = held.GiveBack();
  const int error = xcb_connection_has_error(connection);
  if (!error) return connection;
  xcb_disconnect(connection);
  const char* display = std::getenv("DISPLAY");
  throw PlatformError("cannot open display '" + std::string(display ? display : "") +
                      "': " + ConnectionErrorText(error, OneLine(written)));
}
