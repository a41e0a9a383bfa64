// The keyboard layout a Wayland compositor hands over: xkb text in a file it shares.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The text, up to its first NUL, of a keymap said to take `size` bytes of the file; nothing when
// the file is shorter than said, unreadable or absurdly large. The file is read, never mapped:
// a compositor that shrinks it cannot make the reader fault.
std::optional<std::string> ReadKeymapText(int fd, std::uint32_t size);
