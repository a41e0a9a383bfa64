// A window whose decorations the client draws itself, through libdecor: for compositors that
// offer to draw none.
#pragma once

#include <wayland-client.h>

#include <string>

#include "shell/handler_call.h"

struct libdecor;
struct libdecor_frame;
struct libdecor_configuration;

class DecoratedFrame {
 public:
  // Gives `surface` a toplevel role with a title bar and close button; the close request joins
  // `calls`. Throws PlatformError.
  DecoratedFrame(wl_display* display, wl_surface* surface, HandlerCalls& calls);
  ~DecoratedFrame();
  DecoratedFrame(const DecoratedFrame&) = delete;
  DecoratedFrame& operator=(const DecoratedFrame&) = delete;

  bool configured() const { return configured_; }
  // Whether libdecor found no plugin to draw the decorations with: it then draws none.
  bool undecorated() const { return undecorated_; }
  // What went wrong in the decorations, or empty.
  const std::string& failure() const { return failure_; }

  // libdecor reads and dispatches the connection itself while it is in use: its plugin may have
  // work of its own there. The descriptor to wait on for what the compositor sends:
  int fd() const;
  // Reads what has come, if anything, and dispatches it, without waiting: how many events it
  // dispatched, or -1 when the connection failed (errno says how).
  int Dispatch();

 private:
  void Configure(libdecor_configuration* configuration);

  wl_surface* surface_;
  HandlerCalls& calls_;
  bool configured_ = false;
  bool undecorated_ = false;
  std::string failure_;
  libdecor* context_ = nullptr;
  libdecor_frame* frame_ = nullptr;
};
