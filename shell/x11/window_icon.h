// The program's icon for the title bar and task bar: _NET_WM_ICON's cardinals, several sizes one
// after the other, each as width, height and then its ARGB pixels row by row.
#pragma once

#include <cstdint>
#include <span>

std::span<const std::uint32_t> WindowIcon();
