// One keyboard of a seat: the compositor's keymap through libxkbcommon, and the key repeat that
// Wayland leaves to its clients.
#pragma once

#include <wayland-client.h>

#include <optional>

#include "shell/handler_call.h"
#include "shell/key_repeat.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

class WaylandKeyboard {
 public:
  // Listens to the keyboard; typed characters join `calls`, and the modifiers held are kept in
  // `shift` in the classic bit layout (1 Shift, 2 Ctrl, 4 Alt).
  WaylandKeyboard(wl_keyboard* keyboard, xkb_context* context, HandlerCalls& calls, int& shift);
  ~WaylandKeyboard();
  WaylandKeyboard(const WaylandKeyboard&) = delete;
  WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;

  std::optional<KeyRepeat::Clock::time_point> NextRepeat() const { return repeat_.NextDue(); }
  // Types the held key again for every repeat due by `now`.
  void RepeatKeys(KeyRepeat::Clock::time_point now);

 private:
  static const wl_keyboard_listener kListener;

  void LoadKeymap(std::uint32_t format, int fd, std::uint32_t size);
  void Key(std::uint32_t key, std::uint32_t state);
  void Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                 std::uint32_t group);
  void Type(std::uint32_t key);

  wl_keyboard* keyboard_;
  xkb_context* context_;
  HandlerCalls& calls_;
  int& shift_;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  KeyRepeat repeat_;
};
