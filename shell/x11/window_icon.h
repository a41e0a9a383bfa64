// The program's icon for the title bar and task bar: _NET_WM_ICON's cardinals, several sizes one
// after the other, each as width, height and then its ARGB pixels row by row.
#pragma once

#include <cstdint>
#include <span>

// The sizes title bars and task bars use on a display of the scale (1 or 2), in display pixels.
std::span<const std::uint32_t> WindowIcon(int scale);
