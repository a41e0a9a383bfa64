// Arbitrary bytes as the desktop's XSETTINGS property: parsing may only give integer settings or
// refuse the property; a crash, UB or an exception is a bug. A well-formed property stays
// well-formed with anything appended after its last setting, and gives the same settings.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "shell/x11/xsettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::span<const std::uint8_t> property(bytes, size);
  const auto settings = ParseXSettingsIntegers(property);
  if (settings) {
    std::vector<std::uint8_t> longer(bytes, bytes + size);
    longer.insert(longer.end(), {0xAB, 0xCD, 0xEF});
    if (ParseXSettingsIntegers(longer) != settings) std::abort();
  }
  return 0;
}
