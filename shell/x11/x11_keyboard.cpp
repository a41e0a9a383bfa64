// Keymap fetching and key translation with libxkbcommon-x11.
#include "shell/x11/x11_keyboard.h"

// xcb/xkb.h names a structure member `explicit`, which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdarg>

#include "shell/character_code.h"
#include "shell/platform_error.h"

namespace {

// libxkbcommon would otherwise write its own complaints on stderr.
void Silence(xkb_context*, xkb_log_level, const char*, va_list) {}

constexpr std::uint16_t kKeymapEvents =
    XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
constexpr std::uint16_t kAllMapParts = 0xFF;

}  // namespace

X11Keyboard::X11Keyboard(xcb_connection_t* connection) : connection_(connection) {
  if (!xkb_x11_setup_xkb_extension(
          connection_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
          XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &first_event_, nullptr)) {
    throw PlatformError("the X server offers no keyboard extension (XKB)");
  }
  device_ = xkb_x11_get_core_keyboard_device_id(connection_);
  context_ = xkb_context_new(static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                            XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
  if (device_ < 0 || !context_) throw PlatformError("cannot read the keyboard");
  xkb_context_set_log_fn(context_, Silence);
  // Changes are asked for before the keymap is read, so that one made in between is heard of.
  xcb_xkb_select_events(connection_, static_cast<xcb_xkb_device_spec_t>(device_), kKeymapEvents, 0,
                        kKeymapEvents, kAllMapParts, kAllMapParts, nullptr);
  LoadKeymap();
}

X11Keyboard::~X11Keyboard() {
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  xkb_context_unref(context_);
}

void X11Keyboard::LoadKeymap() {
  xkb_keymap* keymap =
      xkb_x11_keymap_new_from_device(context_, connection_, device_, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) throw PlatformError("cannot read the keyboard layout");
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = xkb_state_new(keymap_);
  if (!state_) throw PlatformError("cannot read the keyboard layout");
}

std::optional<unsigned char> X11Keyboard::CharacterCodeFor(xcb_keycode_t key, std::uint16_t state) {
  // The event's own state: modifiers in the low byte, the layout group in bits 13 and 14.
  xkb_state_update_mask(state_, state & 0xFFu, 0, 0, 0, 0, (state >> 13) & 3u);
  // One keysym and its character, without the control transformation: Ctrl+[ is not Escape.
  const xkb_keysym_t keysym = xkb_state_key_get_one_sym(state_, key);
  return CharacterCode(xkb_keysym_to_utf32(keysym));
}

bool X11Keyboard::TakeEvent(const xcb_generic_event_t& event) {
  if ((event.response_type & 0x7F) != first_event_) return false;
  // Every keyboard-extension event carries its kind in the byte after the event code.
  const auto kind = reinterpret_cast<const std::uint8_t*>(&event)[1];
  if (kind == XCB_XKB_NEW_KEYBOARD_NOTIFY || kind == XCB_XKB_MAP_NOTIFY) LoadKeymap();
  return true;
}
