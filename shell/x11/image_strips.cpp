// Plain image requests cut into strips of rows.
#include "shell/x11/image_strips.h"

#include <algorithm>

std::optional<int> RowsPerImageRequest(std::uint32_t maximum_request_units, std::size_t row_bytes) {
  constexpr std::size_t kRequestHeader = 24;  // PutImage's fixed part, before the pixels
  constexpr std::size_t kMostRows = 65535;    // the request's height field
  const std::size_t largest = std::size_t{maximum_request_units} * 4;
  if (row_bytes == 0 || largest < kRequestHeader + row_bytes) return std::nullopt;
  return static_cast<int>(std::min(kMostRows, (largest - kRequestHeader) / row_bytes));
}
