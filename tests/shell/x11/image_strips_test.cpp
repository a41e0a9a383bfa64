// Plain image requests: as many rows as the server's largest request takes, and none where it
// takes not even one, whatever length the server announces.
#include "shell/x11/image_strips.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageStripsTest, FitsTheLargestRequestOrRefuses) {
  constexpr std::size_t kEdgeRow = 516 * 4;  // the widest plain row, the window's top edge
  const struct {
    std::uint32_t units;
    std::size_t row_bytes;
    std::optional<int> rows;
  } cases[] = {
      {0, kEdgeRow, std::nullopt},
      {1, kEdgeRow, std::nullopt},
      {5, 4, std::nullopt},  // under the request's own 24 bytes
      {6, 4, std::nullopt},  // the bare request, no room for a pixel
      {7, 4, 1},
      {(24 + kEdgeRow) / 4 - 1, kEdgeRow, std::nullopt},
      {(24 + kEdgeRow) / 4, kEdgeRow, 1},
      {(24 + 2 * kEdgeRow) / 4 - 1, kEdgeRow, 1},
      {(24 + 2 * kEdgeRow) / 4, kEdgeRow, 2},
      {65535, kEdgeRow, 126},    // the usual server, without big requests
      {4194303, 4, 65535},       // more rows than one request can name
      {65535, 0, std::nullopt},  // an empty row is no request
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RowsPerImageRequest(c.units, c.row_bytes), c.rows)
        << c.units << " units, rows of " << c.row_bytes << " bytes";
  }
}

}  // namespace
