// The window icon, made at build time by tools/make_icon from the rendered icon pictures.
#include "shell/x11/window_icon.h"

namespace {

const std::uint32_t kOrdinaryIcon[] = {
#include "window_icon_16.inc"
#include "window_icon_32.inc"
#include "window_icon_48.inc"
};

const std::uint32_t kDenseIcon[] = {
#include "window_icon_32.inc"
#include "window_icon_64.inc"
#include "window_icon_96.inc"
};

}  // namespace

std::span<const std::uint32_t> WindowIcon(int scale) {
  if (scale >= 2) return kDenseIcon;
  return kOrdinaryIcon;
}
