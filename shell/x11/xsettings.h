// The desktop's settings as published through XSETTINGS: the _XSETTINGS_SETTINGS property of the
// selection owner, which any client on the display may write, so it is read with suspicion.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

// The integer settings of a well-formed property, by name; nothing when any part is malformed.
std::optional<std::map<std::string, std::int32_t>> ParseXSettingsIntegers(
    std::span<const std::uint8_t> property);
