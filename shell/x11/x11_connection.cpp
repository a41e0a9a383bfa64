// The connection to the X server. Where the server refuses a client, libxcb writes the server's
// reason straight to the process's stderr; it is caught here and becomes part of the one line.
#include "shell/x11/x11_connection.h"

#include <cstdlib>
#include <string>

#include "shell/platform_error.h"
#include "shell/stderr_capture.h"
#include "shell/x11/server_text.h"

namespace {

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
  StderrCapture capture;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
  const std::string written = capture.Release();
  const int error = xcb_connection_has_error(connection);
  if (!error) return connection;
  xcb_disconnect(connection);
  const char* display = std::getenv("DISPLAY");
  throw PlatformError("cannot open display '" + std::string(display ? display : "") +
                      "': " + ConnectionErrorText(error, OneLine(written)));
}
