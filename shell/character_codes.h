// Typed text to 8-bit character codes.
#pragma once

#include <string_view>
#include <vector>

// Decodes UTF-8 text into the codes of its characters, in order. A character beyond U+00FF, and
// every byte of a malformed sequence (overlong forms and surrogates included), yields no code.
std::vector<unsigned char> CharacterCodes(std::string_view utf8);
