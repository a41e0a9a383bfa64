// A US keyboard layout as xkb text in a memory file, ready to hand to a compositor.
#pragma once

#include <cstdint>

struct KeymapFile {
  int fd = -1;              // a memfd holding the keymap text with its closing NUL
  std::uint32_t size = 0;   // bytes in it
  std::uint32_t shift = 0;  // the modifier mask of Shift
};

// Compiles the evdev rules' "us" layout with libxkbcommon; throws when it cannot. The caller
// closes the fd.
KeymapFile UsKeymapFile();
