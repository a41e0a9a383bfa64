// Which typed characters reach the keyboard handler.
#include "shell/character_code.h"

std::optional<unsigned char> CharacterCode(char32_t character) {
  constexpr char32_t kEscape = 27;
  // Escape is the only control character kept. 0 lies in the first range, so it gets no code.
  const bool control = character < 0x20 || (character >= 0x7F && character < 0xA0);
  if (character > 0xFF || (control && character != kEscape)) return std::nullopt;
  return static_cast<unsigned char>(character);
}
