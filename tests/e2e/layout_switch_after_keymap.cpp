// Preloaded into the viewer by a test: right after the viewer has read its first keymap, switches
// the X server's layout to the one named by QOV_TEST_LAYOUT_AFTER_KEYMAP, as a desktop that applies
// the user's layout while its autostarted programs open may do at that very moment.
#include <dlfcn.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" xkb_keymap* xkb_x11_keymap_new_from_device(xkb_context* context,
                                                      xcb_connection_t* connection,
                                                      std::int32_t device,
                                                      xkb_keymap_compile_flags flags) {
  using Read = decltype(&xkb_x11_keymap_new_from_device);
  static const auto read = reinterpret_cast<Read>(dlsym(RTLD_NEXT, __func__));
  static bool switched = false;
  xkb_keymap* keymap = read(context, connection, device, flags);
  const char* layout = std::getenv("QOV_TEST_LAYOUT_AFTER_KEYMAP");
  if (!switched && layout) {
    switched = true;
    // Done when setxkbmap has exited: the server has made the change and sent its notices.
    if (std::system(("setxkbmap " + std::string(layout)).c_str()) != 0) std::abort();
  }
  return keymap;
}
