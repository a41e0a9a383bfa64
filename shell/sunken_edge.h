// The picture area's 2-pixel sunken edge, drawn like a classic 3-D control border.
#pragma once

#include <cstdint>
#include <optional>

inline constexpr std::uint32_t kEdgeShadow = 0xFF808080;      // outer line, top and left
inline constexpr std::uint32_t kEdgeHighlight = 0xFFFFFFFF;   // outer line, bottom and right
inline constexpr std::uint32_t kEdgeDarkShadow = 0xFF404040;  // inner line, top and left
inline constexpr std::uint32_t kEdgeLight = 0xFFD4D0C8;       // inner line, bottom and right

// The edge colour at (x, y) of a width × height rectangle, or nothing inside the edge.
// The bottom and right lines take the corners they share with the top and left lines.
std::optional<std::uint32_t> SunkenEdgeColor(int x, int y, int width, int height);
