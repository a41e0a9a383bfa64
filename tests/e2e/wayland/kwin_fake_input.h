// KWin's fake-input protocol (org_kde_kwin_fake_input, version 4), declared by hand so that the
// tests build without its description. Only the requests, in their protocol order.
#pragma once

#include <wayland-client.h>

#include <cstdint>

extern const wl_interface org_kde_kwin_fake_input_interface;

// Request opcodes.
enum : std::uint32_t {
  kFakeInputAuthenticate = 0,           // (s application, s reason)
  kFakeInputButton = 2,                 // (u button, u state)
  kFakeInputPointerMotionAbsolute = 9,  // (f x, f y), since 3
  kFakeInputKeyboardKey = 10,           // (u key, u state), since 4
};

// Binds the compositor's fake input, version 4, or returns null where it offers none.
wl_proxy* BindFakeInput(wl_display* display);
