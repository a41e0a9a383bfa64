// The stored frame records: marker 6C 74 00 00, the stream's length (little-endian), the stream.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

// A damaged frame record or picture; the message names the frame.
struct FrameError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Bytes = std::span<const std::uint8_t>;

// Splits back-to-back records into their JPEG streams, checking the marker, that the length stays
// inside the data, that each stream runs from FF D8 to FF D9, and that exactly `count` records fill
// the data. Throws FrameError.
std::vector<Bytes> ReadFrameRecords(Bytes data, int count);

// Appends one record holding the stream (used by the build-time packer and the tests).
void AppendFrameRecord(std::vector<std::uint8_t>& records, Bytes stream);
