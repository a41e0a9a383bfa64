// The virtual pointer and keyboard, driven through hand-declared protocol requests.
#include "tests/e2e/wayland/virtual_input.h"

#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "tests/e2e/wayland/private_compositor.h"
#include "tests/e2e/wayland/us_keymap.h"
#include "tests/e2e/wayland/virtual_input_protocols.h"

namespace {

// Absolute motions are sent as a position out of these extents, so MoveTo(x, y) asks for x/1024 of
// the way across and y/768 of the way down; for example (512, 384) is the middle of the area.
constexpr std::uint32_t kOutputWidth = 1024, kOutputHeight = 768;

// The registry names of the globals the devices need, 0 where missing.
struct Globals {
  std::uint32_t seat = 0;
  std::uint32_t pointer_manager = 0;
  std::uint32_t keyboard_manager = 0;
};

// Called once for each global the compositor announces during BindGlobals' roundtrip. The first
// seat offered is kept and later seats are ignored, while a later announcement of either manager
// overwrites the earlier name.
void OnGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t) {
  auto& globals = *static_cast<Globals*>(data);
  const std::string which = interface;
  if (which == wl_seat_interface.name && !globals.seat) globals.seat = name;
  if (which == zwlr_virtual_pointer_manager_v1_interface.name) globals.pointer_manager = name;
  if (which == zwp_virtual_keyboard_manager_v1_interface.name) globals.keyboard_manager = name;
}

// Removals are ignored, because the names are read only in BindGlobals' single roundtrip.
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

// Event times as a monotonic millisecond clock, as input devices stamp them.
std::uint32_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Truncated to 32 bits, the width of the protocol's "u" time arguments.
  return std::uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1'000'000);
}

// Both Shift keys count, so KeyDown and KeyUp send the modifier mask for either one.
bool IsShift(std::uint32_t key) {
  return key == KEY_LEFTSHIFT || key == KEY_RIGHTSHIFT;
}

}  // namespace

// A constructor that throws gets no destructor call, so the connection is closed here before the
// exception is passed on.
VirtualInput::VirtualInput(const PrivateCompositor& compositor) {
  const std::string socket = compositor.runtime_dir() + "/" + compositor.name();
  display_ = wl_display_connect(socket.c_str());
  if (!display_) throw std::runtime_error("cannot connect to " + socket);
  try {
    BindGlobals();
    CreateDevices();
  } catch (...) {
    wl_display_disconnect(display_);
    throw;
  }
}

VirtualInput::~VirtualInput() {
  // WL_MARSHAL_FLAG_DESTROY sends the device's destroy request and frees its proxy. The managers,
  // seat and registry below are only freed on the client side. The final roundtrip lets the
  // compositor handle the destroys before the connection closes.
  wl_proxy_marshal_flags(pointer_, kPointerDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
  wl_proxy_marshal_flags(keyboard_, kKeyboardDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
  wl_proxy_destroy(pointer_manager_);
  wl_proxy_destroy(keyboard_manager_);
  wl_proxy_destroy(seat_);
  wl_registry_destroy(registry_);
  wl_display_roundtrip(display_);
  wl_display_disconnect(display_);
}

void VirtualInput::BindGlobals() {
  Globals globals;
  registry_ = wl_display_get_registry(display_);
  // The listener writes into the local `globals`, so the single roundtrip below must deliver every
  // announcement before the names are checked.
  wl_registry_add_listener(registry_, &kRegistryListener, &globals);
  wl_display_roundtrip(display_);
  if (!globals.seat || !globals.pointer_manager || !globals.keyboard_manager) {
    throw std::runtime_error("the compositor offers no seat or no virtual input devices");
  }
  // Every global is bound at version 1, the version the hand-written interface tables declare.
  seat_ = static_cast<wl_proxy*>(wl_registry_bind(registry_, globals.seat, &wl_seat_interface, 1));
  pointer_manager_ = static_cast<wl_proxy*>(wl_registry_bind(
      registry_, globals.pointer_manager, &zwlr_virtual_pointer_manager_v1_interface, 1));
  keyboard_manager_ = static_cast<wl_proxy*>(wl_registry_bind(
      registry_, globals.keyboard_manager, &zwp_virtual_keyboard_manager_v1_interface, 1));
}

void VirtualInput::CreateDevices() {
  // The nullptr fills the new_id slot, and libwayland creates the returned proxy with the
  // interface passed here. Both devices are attached to the bound seat.
  pointer_ = wl_proxy_marshal_flags(pointer_manager_, kCreateVirtualPointer,
                                    &zwlr_virtual_pointer_v1_interface, 1, 0, seat_, nullptr);
  keyboard_ = wl_proxy_marshal_flags(keyboard_manager_, kCreateVirtualKeyboard,
                                     &zwp_virtual_keyboard_v1_interface, 1, 0, seat_, nullptr);
  const KeymapFile keymap = UsKeymapFile();
  wl_proxy_marshal_flags(keyboard_, kKeyboardKeymap, nullptr, 1, 0,
                         WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, keymap.fd, keymap.size);
  // Recorded before Send, which can throw. KeyDown reports this mask as depressed whenever a Shift
  // key goes down.
  shift_mask_ = keymap.shift;
  Send();  // the fd is duplicated into the message as it is flushed
  close(keymap.fd);
  // A protocol error raised in reply to the device or keymap requests stays latched on the display
  // and is read here.
  if (wl_display_get_error(display_) != 0) {
    throw std::runtime_error("the compositor refused the virtual input devices");
  }
}

void VirtualInput::MoveTo(int x, int y) {
  wl_proxy_marshal_flags(pointer_, kPointerMotionAbsolute, nullptr, 1, 0, NowMs(), std::uint32_t(x),
                         std::uint32_t(y), kOutputWidth, kOutputHeight);
  // The frame request closes the motion as one pointer event. Send then waits, so a screenshot
  // taken next already sees the move.
  wl_proxy_marshal_flags(pointer_, kPointerFrame, nullptr, 1, 0);
  Send();
}

void VirtualInput::Button(std::uint32_t button, bool down) {
  wl_proxy_marshal_flags(
      pointer_, kPointerButton, nullptr, 1, 0, NowMs(), button,
      std::uint32_t(down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED));
  wl_proxy_marshal_flags(pointer_, kPointerFrame, nullptr, 1, 0);
  Send();
}

void VirtualInput::Press(std::uint32_t button) {
  Button(button, true);
}

void VirtualInput::Release(std::uint32_t button) {
  Button(button, false);
}

// The press and the release each go out in their own frame and are acknowledged separately.
void VirtualInput::Click(std::uint32_t button) {
  Press(button);
  Release(button);
}

void VirtualInput::KeyDown(std::uint32_t key) {
  wl_proxy_marshal_flags(keyboard_, kKeyboardKey, nullptr, 1, 0, NowMs(), key,
                         std::uint32_t(WL_KEYBOARD_KEY_STATE_PRESSED));
  // The compositor takes a virtual keyboard's modifiers from the client, not from its keys.
  if (IsShift(key))
    wl_proxy_marshal_flags(keyboard_, kKeyboardModifiers, nullptr, 1, 0, shift_mask_, 0u, 0u, 0u);
  Send();
}

void VirtualInput::KeyUp(std::uint32_t key) {
  wl_proxy_marshal_flags(keyboard_, kKeyboardKey, nullptr, 1, 0, NowMs(), key,
                         std::uint32_t(WL_KEYBOARD_KEY_STATE_RELEASED));
  // Releasing either Shift key sets the depressed mask to 0, whatever other keys are still held.
  if (IsShift(key))
    wl_proxy_marshal_flags(keyboard_, kKeyboardModifiers, nullptr, 1, 0, 0u, 0u, 0u, 0u);
  Send();
}

void VirtualInput::TypeKey(std::uint32_t key, bool shifted) {
  if (shifted) KeyDown(KEY_LEFTSHIFT);
  KeyDown(key);
  KeyUp(key);
  if (shifted) KeyUp(KEY_LEFTSHIFT);
}

void VirtualInput::Send() {
  // The roundtrip flushes every queued request and blocks until the compositor answers a sync,
  // which it does only after handling them. A negative result means the connection failed.
  if (wl_display_roundtrip(display_) < 0) {
    throw std::runtime_error("lost the test's connection to the compositor");
  }
}
