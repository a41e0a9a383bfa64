// Strict UTF-8 decoding, keeping only the characters that have an 8-bit code.
#include "shell/character_codes.h"

#include <cstddef>
#include <optional>

#include "shell/character_code.h"

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Decodes the code point that starts at text[at] and advances at past it. A malformed sequence
// yields kInvalid and advances one byte, so decoding resumes at the next possible lead byte.
char32_t DecodeOne(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  struct Form {
    int length;
    char32_t lowest;
  };
  std::optional<Form> form;
  if (lead < 0x80)
    form = Form{1, 0};
  else if ((lead & 0xE0) == 0xC0)
    form = Form{2, 0x80};
  else if ((lead & 0xF0) == 0xE0)
    form = Form{3, 0x800};
  else if ((lead & 0xF8) == 0xF0)
    form = Form{4, 0x10000};
  const auto length = form ? static_cast<std::size_t>(form->length) : 0;
  if (!form || text.size() - at < length) {
    ++at;
    return kInvalid;
  }
  char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + i]);
    if (!IsContinuation(byte)) {
      ++at;
      return kInvalid;
    }
    code = (code << 6) | (byte & 0x3Fu);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (code < form->lowest || code > 0x10FFFF || surrogate) {
    ++at;
    return kInvalid;
  }
  at += length;
  return code;
}

}  // namespace

std::vector<unsigned char> CharacterCodes(std::string_view utf8) {
  std::vector<unsigned char> codes;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t code = DecodeOne(utf8, at);
    if (code == kInvalid) continue;
    if (const auto typed = CharacterCode(code)) codes.push_back(*typed);
  }
  return codes;
}
