// What every successful read of frame records must give back, shared by the record fuzz targets.
#pragma once

#include <cstdlib>
#include <cstring>
#include <vector>

#include "frames/frame_records.h"

inline void Require(bool condition) {
  if (!condition) std::abort();
}

// The records read must be `count` streams lying inside the data, each from FF D8 to FF D9, and
// written back to back they must make up the whole data.
inline void CheckRecords(Bytes data, const std::vector<Bytes>& streams, int count) {
  Require(streams.size() == static_cast<std::size_t>(count));
  std::vector<std::uint8_t> rebuilt;
  for (const Bytes stream : streams) {
    Require(stream.data() >= data.data() &&
            stream.data() + stream.size() <= data.data() + data.size());
    Require(stream.size() >= 4 && stream[0] == 0xFF && stream[1] == 0xD8 &&
            stream[stream.size() - 2] == 0xFF && stream[stream.size() - 1] == 0xD9);
    AppendFrameRecord(rebuilt, stream);
  }
  Require(rebuilt.size() == data.size() &&
          (data.empty() || std::memcmp(rebuilt.data(), data.data(), data.size()) == 0));
}
