// Typed text to 8-bit character codes.
#pragma once

#include <string_view>
#include <vector>

// Decodes UTF-8 text into the codes of its characters, in order. A character without a code (see
// CharacterCode), and every byte of a malformed sequence (overlong forms and surrogates included),
// yields none.
std::vector<unsigned char> CharacterCodes(std::string_view utf8);
