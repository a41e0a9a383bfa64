// Reading and writing the stored frame records.
#include "frames/frame_records.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// The record header is these four marker bytes followed by a four-byte length, so a stream always
// starts eight bytes into its record.
constexpr std::array<std::uint8_t, 4> kMarker{0x6C, 0x74, 0x00, 0x00};
constexpr std::size_t kHeaderSize = 8;

// Builds the value least significant byte first: the bytes 10 02 00 00 give 0x210, or 528. Only
// the first four bytes of the span are read.
std::uint32_t ReadLittleEndian32(Bytes bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

[[noreturn]] void Reject(int frame, const std::string& reason) {
  throw FrameError("frame " + std::to_string(frame) + ": " + reason);
}

// Reads the record at the front of `rest` and moves `rest` past it only once every check has
// passed, so a throw leaves `rest` unchanged.
Bytes ReadOneRecord(Bytes& rest, int frame) {
  if (rest.size() < kHeaderSize) Reject(frame, "record missing or cut short");
  if (!std::equal(kMarker.begin(), kMarker.end(), rest.begin())) {
    Reject(frame, "record marker is not 6C 74 00 00");
  }
  const std::uint32_t length = ReadLittleEndian32(rest.subspan(4, 4));
  // Here `rest` holds at least eight bytes, so subtracting the header from its size cannot wrap.
  if (length > rest.size() - kHeaderSize) {
    Reject(frame, "length " + std::to_string(length) + " runs past the end of the data");
  }
  const Bytes stream = rest.subspan(kHeaderSize, length);
  // Four bytes is the least a stream can be and still hold both markers. The length test comes
  // first, so a shorter stream is never indexed.
  if (length < 4 || stream[0] != 0xFF || stream[1] != 0xD8) {
    Reject(frame, "stream does not start with the JPEG start-of-image marker FF D8");
  }
  if (stream[length - 2] != 0xFF || stream[length - 1] != 0xD9) {
    Reject(frame, "stream does not end with the JPEG end-of-image marker FF D9");
  }
  rest = rest.subspan(kHeaderSize + length);
  return stream;
}

}  // namespace

std::vector<Bytes> ReadFrameRecords(Bytes data, int count) {
  std::vector<Bytes> streams;
  // ReadOneRecord advances `data` each time, so each record starts where the one before it ended.
  for (int frame = 0; frame < count; ++frame) streams.push_back(ReadOneRecord(data, frame));
  if (!data.empty()) {
    throw FrameError(std::to_string(data.size()) + " bytes follow the last of the " +
                     std::to_string(count) + " frame records");
  }
  return streams;
}

void AppendFrameRecord(std::vector<std::uint8_t>& records, Bytes stream) {
  const auto length = static_cast<std::uint32_t>(stream.size());
  records.insert(records.end(), kMarker.begin(), kMarker.end());
  // Writes the length least significant byte first, the order ReadLittleEndian32 reads back.
  for (int shift = 0; shift < 32; shift += 8) {
    records.push_back(static_cast<std::uint8_t>(length >> shift));
  }
  records.insert(records.end(), stream.begin(), stream.end());
}
