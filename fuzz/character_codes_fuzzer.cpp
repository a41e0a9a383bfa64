// Arbitrary bytes as typed text: the codes must be exactly those of the well-formed characters up
// to U+00FF, in order, less the control characters other than Escape.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/character_codes.h"

namespace {

using Codes = decltype(CharacterCodes(std::string_view()));

// In well-formed UTF-8 the characters up to U+00FF are the single bytes 00…7F and the pairs
// C2…C3 80…BF. Neither kind can be part of another sequence: 00…7F and C2…C3 are never
// continuation bytes, and every other character begins with C4…F4 and continues with 80…BF only,
// so both can be picked out where they stand, whatever malformed bytes surround them.
Codes ExpectedCodes(std::string_view text) {
  Codes codes;
  const auto keep = [&codes](unsigned char code) {
    const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
    if (!control || code == 27) codes.push_back(code);
  };
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      keep(byte);
    } else if ((byte == 0xC2 || byte == 0xC3) && at + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[at + 1]);
      if (next >= 0x80 && next <= 0xBF) {
        keep(static_cast<unsigned char>((byte & 0x03) << 6 | (next & 0x3F)));
        ++at;
      }
    }
  }
  return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  if (CharacterCodes(text) != ExpectedCodes(text)) std::abort();
  return 0;
}
