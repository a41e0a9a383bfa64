// Loaded into the viewer (LD_PRELOAD) to show it an X server that offers MIT-SHM 1.1 alone, as
// servers did before they took descriptors: the version the server answers is turned down.
#include <dlfcn.h>
#include <xcb/shm.h>

extern "C" xcb_shm_query_version_reply_t* xcb_shm_query_version_reply(
    xcb_connection_t* connection, xcb_shm_query_version_cookie_t cookie,
    xcb_generic_error_t** error) {
  using Reply = decltype(&xcb_shm_query_version_reply);
  static const auto real = reinterpret_cast<Reply>(dlsym(RTLD_NEXT, "xcb_shm_query_version_reply"));
  xcb_shm_query_version_reply_t* reply = real(connection, cookie, error);
  if (reply && (reply->major_version > 1 || reply->minor_version > 1)) {
    reply->major_version = 1;
    reply->minor_version = 1;
  }
  return reply;
}
