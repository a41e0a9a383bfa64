// Letting go of a seat's object: with its release request where the version bound has one, which
// tells the compositor too, otherwise by forgetting it on this side alone.
#pragma once

#include <wayland-client.h>

template <typename Proxy>
void ReleaseOrDestroy(Proxy* proxy, std::uint32_t release_since, void (*release)(Proxy*)) {
  auto* plain = reinterpret_cast<wl_proxy*>(proxy);
  if (wl_proxy_get_version(plain) >= release_since) {
    release(proxy);
  } else {
    wl_proxy_destroy(plain);
  }
}
