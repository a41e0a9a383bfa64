// The 8-bit code of a typed character, as the keyboard handler receives it.
#pragma once

#include <optional>

// Escape and the printable characters up to U+00FF have a code. Other control characters
// (Return, Tab, Backspace, Delete), characters beyond U+00FF and nothing at all (0) have none:
// a character's low byte never stands in for it.
std::optional<unsigned char> CharacterCode(char32_t character);
