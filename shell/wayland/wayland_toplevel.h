// The window's role on the desktop: an xdg-shell toplevel with its title, app id and fixed size,
// decorated by the compositor where it offers to, and by the viewer itself (libdecor) where it
// offers none or asks the client to draw them.
#pragma once

#include <wayland-client.h>

#include <optional>

#include "shell/handler_call.h"
#include "shell/wayland/decorated_frame.h"

struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_decoration_manager_v1;
struct zxdg_toplevel_decoration_v1;

// Whether a window that libdecor cannot decorate, for want of a plugin, may go on without a title
// bar, or gives way to another backend.
enum class UndecoratedWindow { Refuse, Accept };

class WaylandToplevel {
 public:
  // Gives `surface` its role and asks for the first configure; the close request joins `calls`.
  // Throws PlatformError; UnfitBackend where libdecor would draw no decorations and they are
  // refused.
  WaylandToplevel(wl_display* display, xdg_wm_base* shell, zxdg_decoration_manager_v1* decorations,
                  wl_surface* surface, HandlerCalls& calls, UndecoratedWindow undecorated);
  ~WaylandToplevel();
  WaylandToplevel(const WaylandToplevel&) = delete;
  WaylandToplevel& operator=(const WaylandToplevel&) = delete;

  // Whether the compositor has configured the window, so that it may show a picture.
  bool configured() const;

  // Takes up what the last events asked of the role: the viewer's own decorations where the
  // compositor declined to draw them. Throws PlatformError when the decorations failed.
  void Settle();

  // libdecor's frame where it draws the decorations: it then reads and dispatches the connection.
  DecoratedFrame* decorated_frame() { return frame_ ? &*frame_ : nullptr; }

 private:
  void MakeOwnToplevel(xdg_wm_base* shell, zxdg_decoration_manager_v1* decorations);
  void DropOwnToplevel();
  void Decorate(UndecoratedWindow undecorated);
  void Configure(std::uint32_t serial);

  wl_display* display_;
  wl_surface* surface_;
  HandlerCalls& calls_;
  bool configured_ = false;
  bool client_side_asked_ = false;  // the compositor wants the client to draw the decorations
  xdg_surface* xdg_surface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  zxdg_toplevel_decoration_v1* decoration_ = nullptr;
  std::optional<DecoratedFrame> frame_;
};
