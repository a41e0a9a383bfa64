// The window's client area before any frame is in it: the picture area's sunken edge around a
// black picture.
#pragma once

#include <cstdint>
#include <vector>

// The client area's pixels, three bytes each (blue, green, red), row by row.
std::vector<std::uint8_t> BlankClientArea();
