// Real pointer and keyboard input for a test: a client of the compositor that owns a virtual
// pointer and a virtual keyboard (US layout) on its seat.
#pragma once

#include <linux/input-event-codes.h>

#include <cstdint>

class PrivateCompositor;
struct wl_display;
struct wl_proxy;
struct wl_registry;

class VirtualInput {
 public:
  // Connects and creates both devices. Make it before the client under test starts: a client
  // that binds the seat earlier sees no pointer or keyboard on it. Throws when it cannot.
  explicit VirtualInput(const PrivateCompositor& compositor);
  ~VirtualInput();
  VirtualInput(const VirtualInput&) = delete;
  VirtualInput& operator=(const VirtualInput&) = delete;

  void MoveTo(int x, int y);  // output pixels, (0, 0) to (1023, 767)
  void Press(std::uint32_t button = BTN_LEFT);
  void Release(std::uint32_t button = BTN_LEFT);
  void Click(std::uint32_t button = BTN_LEFT);

  // Keys are evdev codes (KEY_...). Shift's own keys also set the Shift modifier.
  void KeyDown(std::uint32_t key);
  void KeyUp(std::uint32_t key);
  // Presses and releases the key, with Shift held around it where `shifted`.
  void TypeKey(std::uint32_t key, bool shifted = false);

 private:
  void BindGlobals();
  void CreateDevices();
  void Button(std::uint32_t button, bool down);
  void Send();  // flushes and waits until the compositor has handled everything sent

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_proxy* seat_ = nullptr;
  wl_proxy* pointer_manager_ = nullptr;
  wl_proxy* keyboard_manager_ = nullptr;
  wl_proxy* pointer_ = nullptr;
  wl_proxy* keyboard_ = nullptr;
  std::uint32_t shift_mask_ = 0;
};
