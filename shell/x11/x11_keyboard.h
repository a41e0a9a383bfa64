// The user's keyboard layout on X11, through libxkbcommon: which character a key types.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

class X11Keyboard {
 public:
  // Asks to hear when the keymap changes, then fetches and compiles it; throws
  // PlatformError. This costs several milliseconds, so it is done once the first picture is up.
  explicit X11Keyboard(xcb_connection_t* connection);
  ~X11Keyboard();
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  // The code of the character that the key types with the modifiers and layout group of the key
  // event's state; nothing for a key that types no character with a code.
  std::optional<unsigned char> CharacterCodeFor(xcb_keycode_t key, std::uint16_t state);

  // True when the event was the keyboard extension's; a changed keymap is fetched again.
  bool TakeEvent(const xcb_generic_event_t& event);

 private:
  void LoadKeymap();

  xcb_connection_t* connection_;
  std::uint8_t first_event_ = 0;
  std::int32_t device_ = -1;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
};
