// Reading XSETTINGS and the resource database.
#include "shell/x11/desktop_settings.h"

#include <span>
#include <string_view>

#include "shell/display_scale.h"
#include "shell/x11/x11_reply.h"
#include "shell/x11/xsettings.h"

namespace {

constexpr std::uint32_t kLongestProperty = 64 * 1024;  // in 4-byte units

// The property's bytes, where it is a string of bytes at all.
std::span<const std::uint8_t> BytesOf(const xcb_get_property_reply_t* property) {
  if (!property || property->format != 8) return {};
  return {static_cast<const std::uint8_t*>(xcb_get_property_value(property)),
          static_cast<std::size_t>(xcb_get_property_value_length(property))};
}

std::map<std::string, std::int32_t> ReadXSettings(xcb_connection_t* connection,
                                                  const X11Atoms& atoms) {
  XcbOwned<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, atoms.xsettings_selection), nullptr));
  if (!owner || owner->owner == XCB_NONE) return {};
  xcb_generic_error_t* error = nullptr;  // the owner may have gone meanwhile
  XcbOwned<xcb_get_property_reply_t> property(
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, owner->owner, atoms.xsettings_settings,
                                              atoms.xsettings_settings, 0, kLongestProperty),
                             &error));
  std::free(error);
  return ParseXSettingsIntegers(BytesOf(property.get()))
      .value_or(std::map<std::string, std::int32_t>{});
}

}  // namespace

xcb_get_property_cookie_t RequestResources(xcb_connection_t* connection,
                                           const xcb_screen_t& screen) {
  return xcb_get_property(connection, 0, screen.root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0,
                          kLongestProperty);
}

DesktopSettings ReceiveDesktopSettings(xcb_connection_t* connection, const X11Atoms& atoms,
                                       xcb_get_property_cookie_t resources) {
  XcbOwned<xcb_get_property_reply_t> database(
      xcb_get_property_reply(connection, resources, nullptr));
  const std::span<const std::uint8_t> text = BytesOf(database.get());
  return {ReadXSettings(connection, atoms),
          ResourceDpi(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()))};
}
