// Frame 0 decoded into room a window system gives it inside something wider, its rows apart: the
// frames read the same as when decoded into memory of their own, and nothing between the rows
// is touched.
#include <gtest/gtest.h>

#include <vector>

#include "frames/frame_set.h"

namespace {

constexpr std::uint32_t kGap = 0x5A5A5A5A;  // what lies between the rows, left alone
constexpr std::uint32_t kDisplayMark = 0xFF000000;

// Whole pictures go `margin` pixels in from the left and top of a buffer `margin` pixels wider on
// each side, as a window's buffer holds its picture inside the edge; the display format marks
// every pixel it is applied to, so that a pixel converted twice, or one outside a row, shows.
class WideStore final : public PixelStore {
 public:
  explicit WideStore(int margin) : margin_(margin) {}

  std::span<std::uint32_t> AllocatePixels(std::size_t count) override {
    return heap_.AllocatePixels(count);
  }
  PictureRoom AllocateWhole(Box size) override {
    const int stride = size.width + 2 * margin_;
    buffer_.assign(std::size_t(stride * (size.height + margin_)), kGap);
    return {std::span(buffer_).subspan(std::size_t(margin_ * stride + margin_)), stride};
  }
  void ToDisplayFormat(std::span<std::uint32_t> pixels) override {
    for (std::uint32_t& pixel : pixels) pixel ^= kDisplayMark;
  }

  const std::vector<std::uint32_t>& buffer() const { return buffer_; }

 private:
  int margin_;
  HeapPixelStore heap_;
  std::vector<std::uint32_t> buffer_;
};

struct RoomCase {
  const char* name;
  int scale, margin;
};

class FrameRoomTest : public testing::TestWithParam<RoomCase> {};

TEST_P(FrameRoomTest, FramesMatchThoseDecodedInMemoryOfTheirOwnAndTheGapsStayUntouched) {
  const auto [name, scale, margin] = GetParam();
  const DecodedFrameSet own(BuiltInFrameRecords(scale), scale);
  WideStore store(margin);
  auto holders = PrepareFrameHolders(BuiltInFrameRecords(scale), scale);
  FrameDecoder decoder(store);
  decoder.Decode(holders[0], 0, nullptr);
  for (int frame = 1; frame < kFrameCount; ++frame) {
    decoder.Decode(holders[std::size_t(frame)], frame, &holders[0].picture);
  }
  const Box whole = WholePicture(scale);
  for (std::size_t frame = 0; frame < holders.size(); ++frame) {
    const Picture& picture = holders[frame].picture;
    ASSERT_EQ(picture.box, own[frame].box) << "frame " << frame;
    for (int y = 0; y < whole.height; ++y) {
      for (int x = 0; x < whole.width; ++x) {
        ASSERT_EQ(picture.Rgb(x, y), own[frame].Rgb(x, y))
            << "frame " << frame << " at " << x << ", " << y;
      }
    }
  }
  // Frame 0's pixels as decoded, in the display format once; the gaps as they were.
  const int stride = whole.width + 2 * margin;
  const auto& buffer = store.buffer();
  for (int y = 0; y < whole.height + margin; ++y) {
    for (int x = 0; x < stride; ++x) {
      const int picture_x = x - margin, picture_y = y - margin;
      const bool inside = picture_y >= 0 && picture_x >= 0 && picture_x < whole.width;
      const std::uint32_t expected =
          inside ? own[0].pixels[std::size_t(picture_y * whole.width + picture_x)] ^ kDisplayMark
                 : kGap;
      ASSERT_EQ(buffer[std::size_t(y * stride + x)], expected) << "at " << x << ", " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rooms, FrameRoomTest,
                         testing::Values(RoomCase{"OrdinaryInsideANarrowEdge", 1, 2},
                                         RoomCase{"DetailedInsideAWideEdge", 2, 4},
                                         RoomCase{"DetailedWithNoGap", 2, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
