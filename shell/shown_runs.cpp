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
  const Picture* before = PictureAt(run.start);
  const Clock::time_point before_since = CurrentSince(run.start);
  if (run_) AddExposure(*run_, drawn_at_, run.start, owed_);
  run_ = run;
  frames_ = frames;
  still_ = nullptr;
  // A run that goes on with the picture current before it (a stepped frame, then the stopped run
  // of its pause) does not make that picture new.
  first_since_ = before && before == PictureAt(run.start) ? before_since : run.start;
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
  first_since_ = t;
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

FrameWeights ShownRuns::OwedBefore(Clock::time_point now) const {
  FrameWeights owed = Owed(now);
  if (const auto frame = FrameNumber(PictureAt(now))) {
    const auto since = std::max(CurrentSince(now), drawn_at_);
    owed[*frame] = std::max<std::int64_t>(0, owed[*frame] - (now - since).count());
  }
  return owed;
}

const Picture* ShownRuns::PictureAt(Clock::time_point now) const {
  if (!run_) return still_;
  return (*frames_)[static_cast<std::size_t>(run_->FrameOf(run_->ShownAt(now)))];
}

ShownRuns::Clock::time_point ShownRuns::CurrentSince(Clock::time_point now) const {
  if (!run_) return first_since_;
  const std::int64_t tick = run_->ShownAt(now);
  // A run that does not step shows one picture from its start.
  if (run_->step == 0 || tick == 0) return first_since_;
  return run_->start + tick * run_->tick;
}

ShownRuns::Clock::time_point ShownRuns::NextChangeAfter(Clock::time_point t) const {
  return run_ ? run_->NextChangeAfter(t) : Clock::time_point::max();
}
