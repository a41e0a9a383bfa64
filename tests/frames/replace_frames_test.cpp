// Putting the other frame set in the window's holders while it plays: the frame table keeps its
// holders, and every frame shown from then on is the new set's, whether the change comes while the
// frames are still loading or later.
#include <gtest/gtest.h>

#include <vector>

#include "frames/frame_set.h"
#include "frames/frame_set_switch.h"
#include "tests/support/fake_window_system.h"

namespace {

struct ReplaceCase {
  const char* name;
  std::vector<std::pair<int, int>> changes;  // (pump, scale) in order
  int final_scale;
  // The new set comes decoded, a frame at a time, as a window switching sets hands it over.
  bool decoded_beforehand = false;
};

void PrintTo(const ReplaceCase& c, std::ostream* out) {
  *out << c.name;
}

const DecodedFrameSet& Reference(int scale) {
  static const DecodedFrameSet ordinary(BuiltInFrameRecords(1), 1);
  static const DecodedFrameSet detailed(BuiltInFrameRecords(2), 2);
  return scale == 1 ? ordinary : detailed;
}

bool SamePicture(const Picture& shown, const Picture& expected) {
  const Box whole = expected.base ? expected.base->box : expected.box;
  if ((shown.base ? shown.base->box : shown.box) != whole) return false;
  for (int y = 0; y < whole.height; ++y) {
    for (int x = 0; x < whole.width; ++x) {
      if (shown.Rgb(x, y) != expected.Rgb(x, y)) return false;
    }
  }
  return true;
}

class ReplaceFramesTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceFramesTest, TheTableKeepsItsHoldersAndShowsTheNewSet) {
  const ReplaceCase& c = GetParam();
  FakeWindowSystem system;
  QOV window(system, PrepareFrameHolders(BuiltInFrameRecords(1), 1));
  for (const auto& [pump, scale] : c.changes) {
    system.At(pump, [scale, &c, &system](QOV& qov) {
      if (!c.decoded_beforehand) {
        qov.ReplaceFrames(PrepareFrameHolders(BuiltInFrameRecords(scale), scale));
        return;
      }
      FrameSetSwitch change(BuiltInFrameRecords(scale), scale, system);
      int decodes = 1;
      while (!change.DecodeNext()) ++decodes;
      EXPECT_EQ(decodes, kFrameCount) << "one frame a call";
      qov.ReplaceFrames(change.Take());
    });
  }
  system.StopAfterPump(TickPump(20));
  try {
    window.RunPlayback();
  } catch (const FakeWindowSystem::ScriptDone&) {
  }

  for (int slot = 0; slot < kFrameCount; ++slot) {
    ASSERT_EQ(window.Frames[std::size_t(slot)], &window.Image(slot + 1)) << "slot " << slot;
    EXPECT_TRUE(
        SamePicture(*window.Frames[std::size_t(slot)], Reference(c.final_scale)[std::size_t(slot)]))
        << "slot " << slot;
  }
  for (int slot = 1; slot < kFrameCount; ++slot) {
    EXPECT_EQ(window.Frames[std::size_t(slot)]->base, window.Frames[0]) << "slot " << slot;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ReplaceFramesTest,
    testing::Values(ReplaceCase{"WhileLoading", {{3, 2}}, 2},
                    ReplaceCase{"AfterLoading", {{TickPump(2), 2}}, 2},
                    ReplaceCase{"ThereAndBack", {{TickPump(2), 2}, {TickPump(5), 1}}, 1},
                    ReplaceCase{"TwiceWhileLoading", {{2, 2}, {9, 1}}, 1},
                    ReplaceCase{"DecodedBeforehandWhileLoading", {{3, 2}}, 2, true},
                    ReplaceCase{"DecodedBeforehandThereAndBack",
                                {{TickPump(2), 2}, {TickPump(5), 1}},
                                1,
                                true}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
