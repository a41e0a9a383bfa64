// The fake-input interface table, as wayland-scanner would write it, and its binding.
#include "tests/e2e/wayland/kwin_fake_input.h"

#include <string>

namespace {

// No request takes an object argument, so no message needs interface types: this one array of
// three nulls, enough for the longest signature's three arguments, serves as every message's types
// pointer.
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr};

// The index of each entry is the opcode libwayland sends, so this order must stay the protocol's
// order, matching the header's kFakeInput constants. A leading digit in a signature is the version
// the request first appeared in.
const wl_message kRequests[] = {
    {"authenticate", "ss", kNoTypes},  {"pointer_motion", "ff", kNoTypes},
    {"button", "uu", kNoTypes},        {"axis", "uf", kNoTypes},
    {"touch_down", "2uff", kNoTypes},  {"touch_motion", "2uff", kNoTypes},
    {"touch_up", "2u", kNoTypes},      {"touch_cancel", "2", kNoTypes},
    {"touch_frame", "2", kNoTypes},    {"pointer_motion_absolute", "3ff", kNoTypes},
    {"keyboard_key", "4uu", kNoTypes},
};

}  // namespace

// Version 4, with the 11 requests above and no events.
const wl_interface org_kde_kwin_fake_input_interface = {
    "org_kde_kwin_fake_input", 4, 11, kRequests, 0, nullptr};

wl_proxy* BindFakeInput(wl_display* display) {
  struct Found {
    std::uint32_t name = 0, version = 0;
  } found;
  // Static because libwayland keeps the pointer after this call returns. The lambdas capture
  // nothing, so they convert to the plain function pointers the listener needs.
  static const wl_registry_listener listener = {
      .global =
          [](void* data, wl_registry*, std::uint32_t name, const char* interface,
             std::uint32_t version) {
            if (std::string(interface) == org_kde_kwin_fake_input_interface.name) {
              *static_cast<Found*>(data) = {name, version};
            }
          },
      .global_remove = [](void*, wl_registry*, std::uint32_t) {},
  };
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &found);
  // One roundtrip makes the compositor announce every global before `found` is read.
  wl_display_roundtrip(display);
  // Asks for exactly version 4 even when more is offered. An offer below 4, or no offer at all
  // (version stays 0), gives null; for example, version 3 lacks keyboard_key.
  wl_proxy* fake_input = found.version >= 4
                             ? static_cast<wl_proxy*>(wl_registry_bind(
                                   registry, found.name, &org_kde_kwin_fake_input_interface, 4))
                             : nullptr;
  wl_registry_destroy(registry);
  return fake_input;
}
