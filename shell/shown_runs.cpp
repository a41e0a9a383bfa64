// The runs shown since the last drawing.
#include "shell/shown_runs.h"

#include <algorithm>

namespace {

// A run that shows one frame for ever: one tick as good as another.
TickRun Still(int frame, TickRun::Clock::time_point from) {
  return {.start = from, .tick = std::chrono::seconds(1), .first_frame = frame, .step = 0};
}

}  // namespace

void ShownRuns::Show(const TickRun& run, const FrameTable& frames) {
  if (run_) AddExposure(*run_, drawn_at_, run.start, owed_);
  run_ = run;
  frames_ = frames;
  still_ = nullptr;
}

std::optional<std::size_t> ShownRuns::FrameNumber(const Picture* picture) const {
  if (!frames_) return std::nullopt;
  const auto found = std::find(frames_->begin(), frames_->end(), picture);
  if (found == frames_->end()) return std::nullopt;
  return std::size_t(found - frames_->begin());
}

void ShownRuns::ShowStill(const Picture& picture, Clock::time_point t) {
  if (const auto frame = FrameNumber(&picture)) {
    Show(Still(static_cast<int>(*frame), t), *frames_);
    return;
  }
  if (run_) AddExposure(*run_, drawn_at_, t, owed_);
  run_.reset();
  still_ = &picture;
  still_since_ = t;
}

void ShownRuns::Drawn(Clock::time_point t) {
  drawn_at_ = t;
  owed_ = {};
}

FrameWeights ShownRuns::Owed(Clock::time_point now) const {
  FrameWeights owed = owed_;
  if (run_) AddExposure(*run_, drawn_at_, now, owed);
  return owed;
}

const Picture* ShownRuns::PictureAt(Clock::time_point now) const {
  if (!run_) return still_;
  return (*frames_)[static_cast<std::size_t>(run_->FrameOf(run_->ShownAt(now)))];
}

ShownRuns::Clock::time_point ShownRuns::CurrentSince(Clock::time_point now) const {
  if (!run_) return still_since_;
  const std::int64_t tick = run_->ShownAt(now);
  // A run that does not step shows one picture from its start, as do ticks that show the same.
  if (run_->step == 0) return run_->start;
  return run_->start + tick * run_->tick;
}

ShownRuns::Clock::time_point ShownRuns::NextChangeAfter(Clock::time_point t) const {
  return run_ ? run_->NextChangeAfter(t) : Clock::time_point::max();
}
