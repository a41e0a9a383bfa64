// A frame record set whose first record claims more bytes than there are, for a test build of the
// viewer that must refuse to start.
#include "frames/frame_set.h"

namespace {
const std::uint8_t kRecords[] = {0x6C, 0x74, 0x00, 0x00, 0x40, 0x00,
                                 0x00, 0x00, 0xFF, 0xD8, 0xFF, 0xD9};
}  // namespace

Bytes BuiltInFrameRecords(int /*scale*/) {
  return kRecords;
}
