// What the picture area has been given to show since the last drawing: the latest run of frames,
// and how long each frame was current before it. A window draws from this at the screen's pace.
#pragma once

#include <array>
#include <optional>

#include "shell/picture.h"
#include "shell/tick_run.h"

class ShownRuns {
 public:
  using Clock = TickRun::Clock;
  using FrameTable = std::array<const Picture*, kFrameCount>;

  // From run.start on, `run` (of pictures in `frames`) is shown in place of the run before.
  void Show(const TickRun& run, const FrameTable& frames);
  // From `t` on, `picture` alone is shown: a frame of the latest table, or a picture of its own
  // (before any run, as while the frames load).
  void ShowStill(const Picture& picture, Clock::time_point t);

  // A drawing was made at `t`: what was shown before it is owed no more.
  void Drawn(Clock::time_point t);
  // How long each frame was current from the last drawing up to `now`.
  FrameWeights Owed(Clock::time_point now) const;
  // The same, less the time since the picture current at `now` became current.
  FrameWeights OwedBefore(Clock::time_point now) const;

  // The picture current at `now`; none before anything was shown.
  const Picture* PictureAt(Clock::time_point now) const;
  // When the picture current at `now` became current.
  Clock::time_point CurrentSince(Clock::time_point now) const;
  // The next moment after `t` at which another picture becomes current; the end of time if none.
  Clock::time_point NextChangeAfter(Clock::time_point t) const;

  // Which frame of the latest table `picture` is; none for another picture, or before any run.
  std::optional<std::size_t> FrameNumber(const Picture* picture) const;

  // The latest run; none while a still picture is shown.
  const std::optional<TickRun>& run() const { return run_; }
  // When the last drawing was made.
  Clock::time_point drawn_at() const { return drawn_at_; }
  // How long each frame was current from the last drawing up to the latest run's start.
  const FrameWeights& OwedBeforeRun() const { return owed_; }

  // The table of the latest run; nothing before the first run.
  const FrameTable* frames() const { return frames_ ? &*frames_ : nullptr; }

 private:
  std::optional<TickRun> run_;
  std::optional<FrameTable> frames_;
  const Picture* still_ = nullptr;  // a picture shown alone that is no frame of the table
  // When the still picture, or the run's first, became current.
  Clock::time_point first_since_{};
  Clock::time_point drawn_at_{};
  FrameWeights owed_{};  // before the run's start
};
