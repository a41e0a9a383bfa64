// Exact mixes and fitted shares.
#include "tests/e2e/frame_mix.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "shell/picture_area.h"

namespace {

// Decodes an 8-bit sRGB level into linear light from 0 to 1: a straight segment near black, then
// the 2.4 power curve. For example, level 128 gives v ≈ 0.502 and about 0.216 in linear light.
double Linear(std::uint32_t level) {
  const double v = level / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Inverse of Linear. It clamps to 0..1 before scaling and rounds to the nearest level, so linear
// 0.216 comes back as 128, and values slightly outside range stay within 0..255.
int Level(double linear) {
  const double v = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
  return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// Channel 0 is the lowest byte and channel 2 is bits 16–23. For 0x123456, channel 0 is 0x56 and
// channel 2 is 0x12.
int Channel(std::uint32_t rgb, int channel) {
  return int((rgb >> (8 * channel)) & 0xFF);
}

// Integer division of the captured width by the client width. A capture twice as wide as the
// client area gives scale 2.
int ScaleOf(const Capture& capture) {
  return capture.width / kClientWidth;
}

// The pixels where some frame differs from frame 0, every `every`-th of them.
std::vector<std::pair<int, int>> DifferingPixels(const DecodedFrameSet& frames, int every) {
  std::vector<std::pair<int, int>> pixels;
  // Frame 0's box is taken as the extent of every frame.
  const Box whole = frames[0].box;
  int seen = 0;
  for (int y = 0; y < whole.height; ++y) {
    for (int x = 0; x < whole.width; ++x) {
      bool differs = false;
      // Stops at the first frame that differs, so each pixel costs at most kFrameCount - 1
      // comparisons.
      for (std::size_t frame = 1; frame < kFrameCount && !differs; ++frame) {
        differs = frames[frame].Rgb(x, y) != frames[0].Rgb(x, y);
      }
      // `seen` counts only differing pixels, in row-major order. With every = 4, the 1st, 5th,
      // 9th… differing pixels are kept.
      if (differs && seen++ % every == 0) pixels.emplace_back(x, y);
    }
  }
  return pixels;
}

// Solves the square system a · x = b by Gaussian elimination with partial pivoting.
std::vector<double> Solve(std::vector<std::vector<double>> a, std::vector<double> b) {
  const std::size_t n = b.size();
  for (std::size_t column = 0; column < n; ++column) {
    std::size_t pivot = column;
    for (std::size_t row = column + 1; row < n; ++row) {
      if (std::abs(a[row][column]) > std::abs(a[pivot][column])) pivot = row;
    }
    std::swap(a[column], a[pivot]);
    std::swap(b[column], b[pivot]);
    // After pivoting, a zero here means the whole column below is zero, for example when two
    // frames are identical on every sampled pixel. Elimination is skipped, and back substitution
    // sets that unknown to 0.
    if (a[column][column] == 0) continue;
    for (std::size_t row = column + 1; row < n; ++row) {
      const double factor = a[row][column] / a[column][column];
      for (std::size_t k = column; k < n; ++k) a[row][k] -= factor * a[column][k];
      b[row] -= factor * b[column];
    }
  }
  std::vector<double> x(n);
  // Counts from n - 1 down to 0 without the unsigned index wrapping.
  for (std::size_t row = n; row-- > 0;) {
    double sum = b[row];
    for (std::size_t k = row + 1; k < n; ++k) sum -= a[row][k] * x[k];
    x[row] = a[row][row] == 0 ? 0 : sum / a[row][row];
  }
  return x;
}

}  // namespace

int LevelsFromMix(const Capture& capture, const MixShares& shares) {
  const int scale = ScaleOf(capture);
  const DecodedFrameSet& frames = DecodedFrames(scale);
  const Box whole = frames[0].box;
  const int border = kBorderWidth * scale;
  int worst = 0;
  // Rows stop where the capture ends below the border offset.
  for (int y = 0; y < std::min(whole.height, capture.height - border); ++y) {
    for (int x = 0; x < whole.width; ++x) {
      for (int channel = 0; channel < 3; ++channel) {
        double light = 0;
        for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
          // Frames with no share add nothing, so skipping them only saves the pow calls.
          if (shares[frame] > 0)
            light +=
                shares[frame] * Linear(std::uint32_t(Channel(frames[frame].Rgb(x, y), channel)));
        }
        const int shown = Channel(capture.At(x + border, y + border), channel);
        // The mix is made in linear light and only then encoded. Black and white at half each give
        // linear 0.5, which becomes level 188, not 128.
        worst = std::max(worst, std::abs(shown - Level(light)));
      }
    }
  }
  return worst;
}

MixShares FitShares(const Capture& capture) {
  const int scale = ScaleOf(capture);
  const DecodedFrameSet& frames = DecodedFrames(scale);
  // Both samples are built once per process, from the scale-1 and scale-2 frames, whatever capture
  // comes first. Any scale other than 1 uses the sparser scale-2 sample.
  static const auto ordinary = DifferingPixels(DecodedFrames(1), 4);
  static const auto detailed = DifferingPixels(DecodedFrames(2), 16);
  const auto& pixels = scale == 1 ? ordinary : detailed;
  const int border = kBorderWidth * scale;
  // These are the normal equations of the least-squares fit. Each pixel and channel adds a row of
  // the frames' linear values. `normal` sums the products of those rows with themselves, and
  // `right` sums each row times the captured value.
  std::vector<std::vector<double>> normal(kFrameCount, std::vector<double>(kFrameCount));
  std::vector<double> right(kFrameCount);
  for (const auto& [x, y] : pixels) {
    for (int channel = 0; channel < 3; ++channel) {
      std::array<double, kFrameCount> row{};
      for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        row[frame] = Linear(std::uint32_t(Channel(frames[frame].Rgb(x, y), channel)));
      }
      const double seen =
          Linear(std::uint32_t(Channel(capture.At(x + border, y + border), channel)));
      for (std::size_t i = 0; i < kFrameCount; ++i) {
        right[i] += row[i] * seen;
        for (std::size_t j = 0; j < kFrameCount; ++j) normal[i][j] += row[i] * row[j];
      }
    }
  }
  const std::vector<double> fitted = Solve(normal, right);
  MixShares shares{};
  double total = 0;
  for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
    // Negative shares are cut to 0 and the rest scaled to sum to 1. For example, fitted (0.6, 0.3,
    // -0.1) becomes (0.667, 0.333, 0). If nothing is positive, every share is 0.
    shares[frame] = std::max(fitted[frame], 0.0);
    total += shares[frame];
  }
  for (double& share : shares) share = total > 0 ? share / total : 0;
  return shares;
}

double CycleCentre(const MixShares& shares) {
  double x = 0, y = 0;
  for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
    // Each frame sits on a circle at frame / kFrameCount of a turn, so the mean wraps. Half on the
    // last frame and half on frame 0 gives kFrameCount - 0.5, not the middle of the cycle.
    const double angle = 2 * std::numbers::pi * double(frame) / kFrameCount;
    x += shares[frame] * std::cos(angle);
    y += shares[frame] * std::sin(angle);
  }
  // atan2 gives a half-open range around 0, and negative turns are shifted up by one whole turn.
  // All-zero shares give atan2(0, 0) = 0, so position 0.
  const double turns = std::atan2(y, x) / (2 * std::numbers::pi);
  return (turns < 0 ? turns + 1 : turns) * kFrameCount;
}

double PositionIn(const Capture& capture) {
  // FrameIn's -1 is taken as no exact frame, and only then is the mix fitted.
  if (const int frame = FrameIn(capture); frame != -1) return frame;
  return CycleCentre(FitShares(capture));
}

double Spread(const MixShares& shares) {
  double squares = 0;
  for (const double share : shares) squares += share * share;
  // One frame gives 1. Two at 0.5 each give 2, while (0.75, 0.25) gives 1 / 0.625 = 1.6. All-zero
  // shares give 0.
  return squares > 0 ? 1 / squares : 0;
}

PairSteps WatchPairs(const std::function<Capture()>& grab, std::chrono::milliseconds apart,
                     int wanted, std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  PairSteps steps;
  for (const auto deadline = Clock::now() + timeout;
       steps.pairs < wanted && Clock::now() < deadline;) {
    const Capture first = grab();
    const auto first_at = Clock::now();
    std::this_thread::sleep_for(apart);
    const Capture second = grab();
    // The gap is measured from the first grab to after the second. A pair that took too long is
    // dropped uncounted, and the loop tries again until the deadline.
    if (Clock::now() - first_at > kStepWatchGap) continue;
    const MixShares before = FitShares(first), after = FitShares(second);
    // A single frame has spread 1. (0.85, 0.15) gives about 1.34 and counts as a mix, while (0.9,
    // 0.1) gives about 1.22 and does not.
    steps.mixes += (Spread(before) > 1.3) + (Spread(after) > 1.3);
    ++steps.pairs;
    // std::remainder wraps the difference to the nearest way round the cycle. With 18 frames, 17 →
    // 1 gives -16, which becomes +2, so forward. Moves within ±0.25 count as neither.
    const double ahead = std::remainder(CycleCentre(after) - CycleCentre(before), kFrameCount);
    if (ahead > 0.25) ++steps.forward;
    if (ahead < -0.25) ++steps.backward;
  }
  return steps;
}
