// Reading XSETTINGS and the resource database.
#include "shell/x11/desktop_settings.h"

#include <span>
#include <string_view>

#include "shell/display_scale.h"
#include "shell/x11/x11_reply.h"
#include "shell/x11/xsettings.h"

namespace {

// The most of a property read in one request: 64 Ki units of 4 bytes, 256 KiB in all. A longer
// property is read only up to that length.
constexpr std::uint32_t kLongestProperty = 64 * 1024;  // in 4-byte units

// The property's bytes, where it is a string of bytes at all.
std::span<const std::uint8_t> BytesOf(const xcb_get_property_reply_t* property) {
  // A missing reply and a property that is not 8-bit both give an empty span, so the callers read
  // them as absent.
  if (!property || property->format != 8) return {};
  return {static_cast<const std::uint8_t*>(xcb_get_property_value(property)),
          static_cast<std::size_t>(xcb_get_property_value_length(property))};
}

// The settings live on the window that owns the _XSETTINGS_S selection for this screen. Where no
// one owns it, the map stays empty and the owner stays XCB_NONE.
void ReadXSettings(xcb_connection_t* connection, const X11Atoms& atoms, DesktopSettings& settings) {
  XcbOwned<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, atoms.xsettings_selection), nullptr));
  if (!owner || owner->owner == XCB_NONE) return;
  // The owner is recorded before its property is read, so that ChangesDesktopSettings can still
  // match its events when the read below fails.
  settings.xsettings_owner = owner->owner;
  xcb_generic_error_t* error = nullptr;  // the owner may have gone meanwhile
  XcbOwned<xcb_get_property_reply_t> property(
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, owner->owner, atoms.xsettings_settings,
                                              atoms.xsettings_settings, 0, kLongestProperty),
                             &error));
  // The error is taken only to be dropped. A failed read leaves `property` null, which BytesOf
  // turns into an empty span.
  std::free(error);
  // Where the bytes do not parse, the map is left empty rather than keeping part of what was read.
  settings.xsettings = ParseXSettingsIntegers(BytesOf(property.get()))
                           .value_or(std::map<std::string, std::int32_t>{});
}

// Selects events on a window that may be gone by the time the server reads the request: an error
// for it is dropped, not taken for a failure of the viewer's own.
void SelectEvents(xcb_connection_t* connection, xcb_window_t window, std::uint32_t events) {
  // A checked request's error goes only to the one who checks it. Discarding its reply throws that
  // error away instead of putting it on the event queue.
  xcb_discard_reply(connection, xcb_change_window_attributes_checked(connection, window,
                                                                     XCB_CW_EVENT_MASK, &events)
                                    .sequence);
}

}  // namespace

// Only sends the request. The reply is read later by ReceiveDesktopSettings, so other requests can
// go out in between.
xcb_get_property_cookie_t RequestResources(xcb_connection_t* connection,
                                           const xcb_screen_t& screen) {
  return xcb_get_property(connection, 0, screen.root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0,
                          kLongestProperty);
}

DesktopSettings ReceiveDesktopSettings(xcb_connection_t* connection, const X11Atoms& atoms,
                                       xcb_get_property_cookie_t resources) {
  // The resource reply is taken first, then the two XSETTINGS round trips (selection owner, then
  // property) follow one after the other.
  XcbOwned<xcb_get_property_reply_t> database(
      xcb_get_property_reply(connection, resources, nullptr));
  const std::span<const std::uint8_t> text = BytesOf(database.get());
  DesktopSettings settings;
  settings.resource_dpi =
      ResourceDpi(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
  ReadXSettings(connection, atoms, settings);
  return settings;
}

DesktopSettings ReadDesktopSettings(xcb_connection_t* connection, const X11Atoms& atoms,
                                    const xcb_screen_t& screen) {
  // Asking and receiving back to back leaves nothing to overlap, so this costs all three round
  // trips.
  return ReceiveDesktopSettings(connection, atoms, RequestResources(connection, screen));
}

void WatchDesktopSettings(xcb_connection_t* connection, const xcb_screen_t& screen,
                          xcb_window_t owner) {
  // A new manager announces itself on the root with the structure events.
  SelectEvents(connection, screen.root,
               XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
  // With no manager, only the root is watched. A manager that comes later is announced there.
  if (owner != XCB_NONE) {
    SelectEvents(connection, owner,
                 XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
  }
}

bool ChangesDesktopSettings(const xcb_generic_event_t& event, const X11Atoms& atoms,
                            const xcb_screen_t& screen, const DesktopSettings& settings) {
  // Masking off the high bit also matches events that another client sent with SendEvent, as
  // MANAGER announcements are.
  switch (event.response_type & 0x7F) {
    case XCB_PROPERTY_NOTIFY: {
      const auto& property = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      // Either the root's Xft database changed, or the current manager rewrote its settings.
      return (property.window == screen.root && property.atom == XCB_ATOM_RESOURCE_MANAGER) ||
             (property.window == settings.xsettings_owner &&
              property.atom == atoms.xsettings_settings);
    }
    case XCB_CLIENT_MESSAGE: {
      const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
      // A MANAGER client message names the selection it took in data32[1]. Only one for this
      // screen's XSETTINGS selection counts.
      return message.window == screen.root && message.type == atoms.manager &&
             message.format == 32 && message.data.data32[1] == atoms.xsettings_selection;
    }
    // The manager's window is gone, so its settings no longer hold.
    case XCB_DESTROY_NOTIFY:
      return reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window ==
             settings.xsettings_owner;
    default:
      return false;
  }
}
