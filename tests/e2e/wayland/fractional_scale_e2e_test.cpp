// The Wayland window under KWin on an output at a scale of 1.5: it keeps its logical size, and the
// picture the output shows is drawn from the detailed frames, shrunk by the compositor, rather than
// from the ordinary ones enlarged.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

#include "shell/picture_area.h"
#include "tests/e2e/capture.h"
#include "tests/e2e/wayland/private_kwin.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double kOutputScale = 1.5;
// The picture in output pixels: 512 x 384 logical pixels at 1.5.
constexpr int kShownWidth = 768, kShownHeight = 576;

// Where the picture lies on the output: its first whole output pixel, and how far into that pixel
// it starts each way (0, or 0.5 for a window on an odd logical pixel when the compositor does not
// round its place to whole output pixels).
struct Placement {
  int left, top;
  double phase_x, phase_y;
};

// The places a compositor may give the picture expected at (left, top): there or up to two pixels
// away, starting on a whole pixel or half-way into one.
std::vector<Placement> NearbyPlacements(int left, int top) {
  constexpr int kSlack = 2;
  std::vector<Placement> places;
  for (double phase_y : {0.0, 0.5}) {
    for (double phase_x : {0.0, 0.5}) {
      for (int dy = -kSlack; dy <= kSlack; ++dy) {
        for (int dx = -kSlack; dx <= kSlack; ++dx) {
          places.push_back({left + dx, top + dy, phase_x, phase_y});
        }
      }
    }
  }
  return places;
}

// One frame resampled to the picture's size on the output, the same way for both sets: bilinear,
// sampled at the centres of the output pixels, as a compositor's linear filter does. The detailed
// frame is shrunk by 0.75, the ordinary one enlarged by 1.5. Only every `step`-th pixel each way
// is computed; the others stay black.
Capture Resampled(const Picture& frame, int scale, const Placement& place, int step = 1) {
  const int width = kPictureWidth * scale, height = kPictureHeight * scale;
  const auto source = [](int x, double phase, double ratio, int size, int& low, double& weight) {
    const double at = std::clamp((x + 0.5 - phase) * ratio - 0.5, 0.0, double(size - 1));
    low = std::min(int(at), size - 2);
    weight = at - low;
  };
  Capture resampled{kShownWidth, kShownHeight, {}};
  resampled.pixels.assign(std::size_t(kShownWidth * kShownHeight), 0);
  for (int y = 0; y < kShownHeight; y += step) {
    int top;
    double down;
    source(y, place.phase_y, double(height) / kShownHeight, height, top, down);
    for (int x = 0; x < kShownWidth; x += step) {
      int left;
      double across;
      source(x, place.phase_x, double(width) / kShownWidth, width, left, across);
      std::uint32_t pixel = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const auto channel = [&](int sx, int sy) {
          return double(frame.Rgb(sx, sy) >> shift & 0xFF);
        };
        const double upper = channel(left, top) * (1 - across) + channel(left + 1, top) * across;
        const double lower =
            channel(left, top + 1) * (1 - across) + channel(left + 1, top + 1) * across;
        pixel |= std::uint32_t(std::lround(upper * (1 - down) + lower * down)) << shift;
      }
      resampled.pixels[std::size_t(y * kShownWidth + x)] = pixel;
    }
  }
  return resampled;
}

int ChannelDifference(std::uint32_t a, std::uint32_t b) {
  int largest = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    largest = std::max(largest, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  }
  return largest;
}

// The mean of the largest channel difference (0 to 255) between the reference and the output's
// pixels at the place, over every `step`-th pixel each way, or only over the pixels `where` is
// true.
double MeanDifference(const Capture& output, const Placement& place, const Capture& reference,
                      int step = 1, const std::vector<bool>* where = nullptr) {
  double sum = 0;
  long count = 0;
  for (int y = 0; y < reference.height; y += step) {
    for (int x = 0; x < reference.width; x += step) {
      if (where && !(*where)[std::size_t(y * reference.width + x)]) continue;
      sum += ChannelDifference(output.At(place.left + x, place.top + y), reference.At(x, y));
      ++count;
    }
  }
  return count ? sum / double(count) : 0;
}

// How close the shown picture is to a frame of either set, each at its best place, judged where
// the two differ: the detail only the detailed set has.
struct Likeness {
  double detailed = std::numeric_limits<double>::max();  // to the detailed frame shrunk
  double ordinary = std::numeric_limits<double>::max();  // to the ordinary frame enlarged
};

Likeness CompareWithFrame(const Capture& output, const std::vector<Placement>& places, int frame) {
  constexpr int kDetail = 24;  // a channel step the eye sees at once
  Likeness best;
  for (const Placement& place : places) {
    if (place.left != places.front().left || place.top != places.front().top) continue;
    // The same phase at every place nearby.
    const Capture detailed = Resampled(DecodedFrames(2)[std::size_t(frame)], 2, place);
    const Capture ordinary = Resampled(DecodedFrames(1)[std::size_t(frame)], 1, place);
    std::vector<bool> differ(detailed.pixels.size());
    for (std::size_t at = 0; at < differ.size(); ++at) {
      differ[at] = ChannelDifference(detailed.pixels[at], ordinary.pixels[at]) > kDetail;
    }
    for (const Placement& shifted : places) {
      if (shifted.phase_x != place.phase_x || shifted.phase_y != place.phase_y) continue;
      best.detailed =
          std::min(best.detailed, MeanDifference(output, shifted, detailed, 1, &differ));
      best.ordinary =
          std::min(best.ordinary, MeanDifference(output, shifted, ordinary, 1, &differ));
    }
  }
  return best;
}

// The frame the shown picture is nearest to, of either set at any of the places, judged on a
// coarse grid.
int NearestFrame(const Capture& output, const std::vector<Placement>& places) {
  constexpr int kStep = 8;
  int nearest = -1;
  double least = std::numeric_limits<double>::max();
  for (int frame = 0; frame < kFrameCount; ++frame) {
    for (int scale : {1, 2}) {
      for (const Placement& place : places) {
        if (place.left != places.front().left || place.top != places.front().top) continue;
        const Capture reference =
            Resampled(DecodedFrames(scale)[std::size_t(frame)], scale, place, kStep);
        for (const Placement& shifted : places) {
          if (shifted.phase_x != place.phase_x || shifted.phase_y != place.phase_y) continue;
          const double difference = MeanDifference(output, shifted, reference, kStep);
          if (difference < least) least = difference, nearest = frame;
        }
      }
    }
  }
  return nearest;
}

// The whole output once playback has stopped: "/" steps back one frame and stops, and is typed
// again while two captures a while apart still differ (a key typed as the window gains the focus
// may be lost). Throws when playback does not stop.
Capture StoppedOutput(PrivateKWin& kwin) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    kwin.Key(KEY_SLASH, true);
    kwin.Key(KEY_SLASH, false);
    Capture output = kwin.NativeScreenshot();
    for (const auto deadline = Clock::now() + 2s; Clock::now() < deadline;) {
      std::this_thread::sleep_for(300ms);
      Capture later = kwin.NativeScreenshot();
      if (later.pixels == output.pixels) return later;
      output = std::move(later);
    }
  }
  throw std::runtime_error("playback did not stop");
}

class KWinFractionalScaleTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = PrivateKWin::MissingTools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    kwin = std::make_unique<PrivateKWin>(std::vector<std::string>{"--scale", "1.5"});
    kwin->MoveTo(1, 1);  // away from where windows open
  }

  std::unique_ptr<PrivateKWin> kwin;
};

TEST_F(KWinFractionalScaleTest, KeepsItsLogicalSizeAndShrinksTheDetailedFrames) {
  DecodedFrames(1), DecodedFrames(2);
  ViewerProcess viewer(kwin->Environment());
  std::optional<DesktopWindow> window;
  for (const auto deadline = Clock::now() + 10s; !window && Clock::now() < deadline;) {
    std::this_thread::sleep_for(50ms);
    ASSERT_FALSE(viewer.WaitForExit(0ms)) << viewer.Stderr();
    window = kwin->WindowOf(viewer.pid());
  }
  ASSERT_TRUE(window) << "no window: " << viewer.Stderr().substr(0, 2000);
  EXPECT_EQ(window->width, kClientWidth);
  EXPECT_EQ(window->height, kClientHeight);

  const Capture output = StoppedOutput(*kwin);
  const int left = int(std::lround(kOutputScale * (window->x + kBorderWidth)));
  const int top = int(std::lround(kOutputScale * (window->y + kBorderWidth)));
  ASSERT_GE(left, 2);
  ASSERT_GE(top, 2);
  ASSERT_GE(output.width, left + kShownWidth + 2);
  ASSERT_GE(output.height, top + kShownHeight + 2);

  const std::vector<Placement> places = NearbyPlacements(left, top);
  const int frame = NearestFrame(output, places);
  const Likeness likeness = CompareWithFrame(output, places, frame);
  // Measured where the two references differ (frame 1, stopped): the detailed frames shrunk by
  // KWin are 13.5 from the detailed reference and 35.3 from the ordinary one; the ordinary frames
  // enlarged by KWin, 37.3 and 11.4. Asking for twice as near leaves room on either side.
  EXPECT_LT(2 * likeness.detailed, likeness.ordinary)
      << "frame " << frame << ": " << likeness.detailed << " from the detailed frame shrunk, "
      << likeness.ordinary << " from the ordinary one enlarged";
}

}  // namespace
