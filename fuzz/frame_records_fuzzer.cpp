// The record reader alone, for any count of records up to 18 (the input's first byte), so that
// small inputs reach every one of its checks; the only allowed failure is FrameError.
#include <cstdint>

#include "fuzz/record_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  const int count = bytes[0] % 19;
  const Bytes data(bytes + 1, size - 1);
  try {
    CheckRecords(data, ReadFrameRecords(data, count), count);
  } catch (const FrameError&) {
  }
  return 0;
}
