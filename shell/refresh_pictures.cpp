// Choosing, and making, each drawing's picture.
#include "shell/refresh_pictures.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The only frame with any time in `weights`, where there is exactly one.
std::optional<std::size_t> OnlyFrame(const FrameWeights& weights) {
  std::optional<std::size_t> only;
  for (std::size_t frame = 0; frame < weights.size(); ++frame) {
    if (weights[frame] == 0) continue;
    if (only) return std::nullopt;
    only = frame;
  }
  return only;
}

// How far the value farthest from an even share of their sum lies from it.
template <typename Value>
double FarthestFromEven(const std::array<Value, kFrameCount>& values) {
  double total = 0;
  for (const Value value : values) total += double(value);
  double farthest = 0;
  for (const Value value : values) {
    farthest = std::max(farthest, std::abs(double(value) - total / kFrameCount));
  }
  return farthest;
}

// Whether nothing but `shown` (a frame, or none) was current for the time in `weights`.
bool NothingBut(const FrameWeights& weights, std::optional<std::size_t> shown) {
  for (std::size_t frame = 0; frame < weights.size(); ++frame) {
    if (weights[frame] != 0 && frame != shown) return false;
  }
  return true;
}

}  // namespace

const Picture* RefreshPictures::Choose(Clock::time_point now, const Picture* on_screen) {
  chosen_ = runs_.PictureAt(now);
  const ShownRuns::FrameTable* frames = runs_.frames();
  if (!chosen_ || !frames || !on_screen) return chosen_;
  // The screen kept up until the latest change: a still moment, such as a step, ends at once.
  if (NothingBut(runs_.OwedBefore(now), on_screen_frame_)) {
    if (const auto current = runs_.FrameNumber(chosen_)) {
      return chosen_ = Whole(*current, *frames, on_screen);
    }
    return chosen_;
  }
  const FrameWeights owed = runs_.Owed(now);
  if (const auto only = OnlyFrame(owed)) return chosen_ = Whole(*only, *frames, on_screen);
  return chosen_ = Mix(owed, *frames, on_screen);
}

void RefreshPictures::Drawn(Clock::time_point now) {
  runs_.Drawn(now);
  if (!chosen_) return;
  if (!IsMix(*chosen_)) {
    on_screen_frame_ = runs_.FrameNumber(chosen_);
    return;
  }
  on_screen_shares_ = chosen_shares_;
  on_screen_frame_.reset();
  for (std::size_t frame = 0; frame < chosen_shares_.size(); ++frame) {
    if (chosen_shares_[frame] == 1) on_screen_frame_ = frame;
  }
}

// After a mix, even a frame alone is drawn as a mix, of it alone: where the window draws a mix
// in one piece and a frame in several (its box over frame 0), the picture on screen then never
// shows parts of both.
const Picture* RefreshPictures::Whole(std::size_t frame, const ShownRuns::FrameTable& frames,
                                      const Picture* on_screen) {
  if (!on_screen || !IsMix(*on_screen)) return frames[frame];
  FrameWeights alone{};
  alone[frame] = 1;
  return Mix(alone, frames, on_screen);
}

const Picture* RefreshPictures::Mix(const FrameWeights& weights,
                                    const ShownRuns::FrameTable& frames, const Picture* on_screen) {
  std::int64_t total = 0;
  for (const std::int64_t weight : weights) total += weight;
  for (std::size_t frame = 0; frame < weights.size(); ++frame) {
    chosen_shares_[frame] = double(weights[frame]) / double(total);
  }
  // Near the top-left corner every refresh holds many turns of the cycle, and its mix is that of
  // the refresh before: the picture on screen stands, and costs nothing.
  if (on_screen && IsMix(*on_screen) && LooksAlike(chosen_shares_, on_screen_shares_)) {
    chosen_shares_ = on_screen_shares_;
    return on_screen;
  }
  Prepare(frames);
  if (!blend_->studied()) FinishStudy();
  // Never the one on screen, which an uncovered part of the window is drawn again from.
  Picture& mix = on_screen == &mixes_[0] ? mixes_[1] : mixes_[0];
  blend_->Blend(
      weights,
      std::span<std::uint32_t>(const_cast<std::uint32_t*>(mix.pixels.data()), mix.pixels.size()),
      mix.box.width);
  return &mix;
}

RefreshPictures::Clock::time_point RefreshPictures::NextLook(Clock::time_point now,
                                                             const Picture* on_screen,
                                                             Clock::duration refresh) const {
  // A frame alone drawn as a mix has nothing to follow it until the next frame becomes current;
  // a mix of several is followed by at least one more drawing.
  const bool frame_alone = on_screen_frame_ && NothingBut(runs_.Owed(now), on_screen_frame_);
  if (on_screen && IsMix(*on_screen) && !frame_alone) {
    return StandsUntilInput(now, refresh) ? Clock::time_point::max() : now + refresh;
  }
  return runs_.NextChangeAfter(now);
}

// Within any stretch of a run, each frame is current for its even share of the stretch give or
// take one tick, however many turns the stretch spans: a tick is added to each frame in turn. A
// mix to come covers the time since the last drawing: it is off the even one by at most a tick,
// plus how far the time before the run's start (where the last drawing came before it) is off,
// over its length, which is at least the time since that drawing and, as drawings are paced,
// about a refresh.
bool RefreshPictures::StandsUntilInput(Clock::time_point now, Clock::duration refresh) const {
  const std::optional<TickRun>& run = runs_.run();
  if (!run || run->step == 0) return false;
  const double shortest =
      std::max(0.9 * double(refresh.count()), double((now - runs_.drawn_at()).count()));
  const double to_come =
      (FarthestFromEven(runs_.OwedBeforeRun()) + double(run->tick.count())) / shortest;
  const double on_screen = FarthestFromEven(on_screen_shares_);
  // Two mixes so near the even one are within LooksAlike's 1/128 of each other.
  return on_screen + to_come <= (1.0 / kFrameCount - std::max(on_screen, to_come)) / 128;
}

bool RefreshPictures::ContinueStudy() {
  // About a millisecond's work.
  constexpr int kRowsAStep = 48;
  if (!blend_ || blend_->studied()) return false;
  if (!blend_->Study(kRowsAStep)) return true;
  FinishStudy();
  return false;
}

// The study's working memory, and the decoding's before it, go back to the system: freed in pieces
// among blocks that stay, the C library would otherwise keep it.
void RefreshPictures::FinishStudy() {
  blend_->Study(std::numeric_limits<int>::max());
  malloc_trim(0);
}

bool RefreshPictures::LooksAlike(const Shares& a, const Shares& b) {
  for (std::size_t frame = 0; frame < a.size(); ++frame) {
    if (std::abs(a[frame] - b[frame]) > std::max(a[frame], b[frame]) / 128 + 1.0 / 65536) {
      return false;
    }
  }
  return true;
}

void RefreshPictures::Show(const TickRun& run, const ShownRuns::FrameTable& frames) {
  runs_.Show(run, frames);
  Prepare(frames);
}

// The blend and the mixes' room are made for a frame set when it is first shown, and the set is
// studied in the waits that follow, so that their cost and memory come with the start (or the
// change of set), not with the first mix at speed.
// The mixes start as frame 0, which every page of them holds outside the frames' boxes.
void RefreshPictures::Prepare(const ShownRuns::FrameTable& frames) {
  // The table keeps its pictures when another set is decoded into them: their pixels tell.
  if (blend_ && blend_base_ == frames[0]->pixels.data()) return;
  blend_.emplace(frames, FrameBlend::Studied::InSteps);
  blend_base_ = frames[0]->pixels.data();
  const Box area = blend_->area();
  for (Picture& mix : mixes_) {
    const std::span<std::uint32_t> pixels = store_.AllocatePixels(area.Area());
    blend_->CopyFirstFrame(pixels);
    mix = Picture{frames[0], area, pixels};
  }
}
