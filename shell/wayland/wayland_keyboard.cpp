// Keymap, key translation and key repeat for a Wayland keyboard.
#include "shell/wayland/wayland_keyboard.h"

#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include "shell/character_code.h"
#include "shell/wayland/keymap_text.h"
#include "shell/wayland/release_proxy.h"

namespace {

// Returns null when the keymap text cannot be read or libxkbcommon cannot compile it; otherwise
// the caller holds the new keymap's only reference.
xkb_keymap* KeymapFrom(xkb_context* context, int fd, std::uint32_t size) {
  const auto text = ReadKeymapText(fd, size);
  if (!text) return nullptr;
  return xkb_keymap_new_from_buffer(context, text->data(), text->size(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
}

// Evdev key codes are xkb's less 8.
constexpr std::uint32_t kEvdevOffset = 8;

}  // namespace

const wl_keyboard_listener WaylandKeyboard::kListener = {
    .keymap =
        [](void* self, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
          static_cast<WaylandKeyboard*>(self)->LoadKeymap(format, fd, size);
        },
    .enter = [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
    .leave =
        [](void* self, wl_keyboard*, std::uint32_t, wl_surface*) {
          // Focus went elsewhere: no key repeats, and every modifier counts as lifted.
          auto& keyboard = *static_cast<WaylandKeyboard*>(self);
          keyboard.repeat_.Stop();
          // shift_ refers to the owner's int, so zeroing it here clears the modifiers the owner
          // reads, not a private copy.
          keyboard.shift_ = 0;
        },
    .key = [](void* self, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
              std::uint32_t state) { static_cast<WaylandKeyboard*>(self)->Key(key, state); },
    .modifiers =
        [](void* self, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
           std::uint32_t locked, std::uint32_t group) {
          static_cast<WaylandKeyboard*>(self)->Modifiers(depressed, latched, locked, group);
        },
    .repeat_info =
        [](void* self, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
          static_cast<WaylandKeyboard*>(self)->repeat_.SetTiming(rate, delay);
        },
};

WaylandKeyboard::WaylandKeyboard(wl_keyboard* keyboard, xkb_context* context, HandlerCalls& calls,
                                 int& shift)
    : keyboard_(keyboard), context_(context), calls_(calls), shift_(shift) {
  // Until the compositor says otherwise, the usual desktop repeat.
  repeat_.SetTiming(25, 600);
  // `this` is the listener's data, so the object must stay where it is; the header deletes copying
  // for that reason.
  wl_keyboard_add_listener(keyboard_, &kListener, this);
}

WaylandKeyboard::~WaylandKeyboard() {
  // The state is dropped before the keymap it was made from; both may be null after an unreadable
  // keymap.
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  ReleaseOrDestroy(keyboard_, WL_KEYBOARD_RELEASE_SINCE_VERSION, wl_keyboard_release);
}

void WaylandKeyboard::LoadKeymap(std::uint32_t format, int fd, std::uint32_t size) {
  // Any format other than xkb v1 gives a null keymap, and so a null state below, leaving Key and
  // Modifiers to do nothing.
  xkb_keymap* keymap =
      format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 ? KeymapFrom(context_, fd, size) : nullptr;
  // The compositor sends a new descriptor with each keymap; it is closed here whether reading
  // succeeded or not.
  close(fd);
  // A keymap that cannot be read leaves the keyboard typing nothing, rather than misread.
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = keymap_ ? xkb_state_new(keymap_) : nullptr;
  // A held key's code may stand for another key under the new keymap, so its repeat ends here.
  repeat_.Stop();
}

void WaylandKeyboard::Key(std::uint32_t key, std::uint32_t state) {
  // With no keymap, releases are dropped too; a repeat running then was already stopped in
  // LoadKeymap.
  if (!state_) return;
  // For example, evdev code 30 becomes xkb code 38.
  const std::uint32_t code = key + kEvdevOffset;
  // Every state other than pressed is treated as a release.
  if (state != WL_KEYBOARD_KEY_STATE_PRESSED) {
    repeat_.Release(code);
    return;
  }
  // The press types once at once; KeyRepeat adds only later copies, and only for keys the keymap
  // marks as repeating.
  Type(code);
  if (xkb_keymap_key_repeats(keymap_, code)) repeat_.Press(code, KeyRepeat::Clock::now());
}

void WaylandKeyboard::Modifiers(std::uint32_t depressed, std::uint32_t latched,
                                std::uint32_t locked, std::uint32_t group) {
  if (!state_) return;
  // Wayland's single group goes in the locked-layout slot; depressed and latched layouts stay 0.
  xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
  // Effective modifiers combine depressed, latched and locked ones, so a latched or locked Shift
  // also counts.
  const auto active = [this](const char* name) {
    return xkb_state_mod_name_is_active(state_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  // For example, Shift and Alt held together give 1 | 4 = 5.
  shift_ = (active(XKB_MOD_NAME_SHIFT) ? 1 : 0) | (active(XKB_MOD_NAME_CTRL) ? 2 : 0) |
           (active(XKB_MOD_NAME_ALT) ? 4 : 0);
}

void WaylandKeyboard::RepeatKeys(KeyRepeat::Clock::time_point now) {
  // TakeDue counts the repeats due by `now`, so a late wake types them all together: three due
  // means three KeyPress calls.
  for (int due = repeat_.TakeDue(now); due > 0; --due) Type(repeat_.key());
}

// One keysym and its character, without the control transformation: Ctrl+[ is not Escape.
void WaylandKeyboard::Type(std::uint32_t key) {
  // Keys whose character CharacterCode does not accept add nothing to calls_.
  const auto code = CharacterCode(xkb_keysym_to_utf32(xkb_state_key_get_one_sym(state_, key)));
  if (code) calls_.push_back({.kind = HandlerCall::Kind::KeyPress, .code = *code});
}
