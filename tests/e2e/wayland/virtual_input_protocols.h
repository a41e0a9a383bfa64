// The wlroots virtual-pointer and virtual-keyboard protocols, declared by hand: Debian ships no
// XML for them. Only the requests, in their protocol order.
#pragma once

#include <wayland-client.h>

#include <cstdint>

extern const wl_interface zwlr_virtual_pointer_manager_v1_interface;
extern const wl_interface zwlr_virtual_pointer_v1_interface;
extern const wl_interface zwp_virtual_keyboard_manager_v1_interface;
extern const wl_interface zwp_virtual_keyboard_v1_interface;

// Request opcodes.
enum : std::uint32_t {
  kCreateVirtualPointer = 0,   // zwlr_virtual_pointer_manager_v1 (?o seat, n id)
  kPointerMotionAbsolute = 1,  // (u time, u x, u y, u x_extent, u y_extent)
  kPointerButton = 2,          // (u time, u button, u state)
  kPointerFrame = 4,           // ()
  kPointerDestroy = 8,         // ()
  kCreateVirtualKeyboard = 0,  // zwp_virtual_keyboard_manager_v1 (o seat, n id)
  kKeyboardKeymap = 0,         // (u format, h fd, u size)
  kKeyboardKey = 1,            // (u time, u key, u state)
  kKeyboardModifiers = 2,      // (u depressed, u latched, u locked, u group)
  kKeyboardDestroy = 3,        // ()
};
