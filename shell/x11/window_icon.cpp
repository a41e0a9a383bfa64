// The window icon, made at build time by tools/make_icon from the rendered icon pictures.
#include "shell/x11/window_icon.h"

namespace {

const std::uint32_t kWindowIcon[] = {
#include "window_icon_16.inc"
#include "window_icon_32.inc"
#include "window_icon_48.inc"
};

}  // namespace

std::span<const std::uint32_t> WindowIcon() {
  return kWindowIcon;
}
