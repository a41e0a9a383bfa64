// The picture each drawing of the window shows. After a still moment, the frame that has just
// become current, exactly and at once; while the frames change faster than the screen refreshes,
// the mix of every frame current since the last drawing, each for its share of the time, in linear
// light, as a camera's exposure holds everything that moved while its shutter was open.
#pragma once

#include <array>
#include <optional>

#include "shell/frame_blend.h"
#include "shell/pixel_store.h"
#include "shell/shown_runs.h"

class RefreshPictures {
 public:
  using Clock = ShownRuns::Clock;

  // The mixes' pixels come from `store`, in its display format.
  explicit RefreshPictures(PixelStore& store) : store_(store) {}
  RefreshPictures(const RefreshPictures&) = delete;
  RefreshPictures& operator=(const RefreshPictures&) = delete;

  // From run.start on, `run` (of pictures in `frames`) is shown; see ShownRuns::Show.
  void Show(const TickRun& run, const ShownRuns::FrameTable& frames);

  // What the window has been given to show.
  ShownRuns& runs() { return runs_; }
  const ShownRuns& runs() const { return runs_; }

  // The picture to draw now in place of `on_screen` (none before the first drawing); none before
  // anything was shown. Where the screen kept up with every frame until the current one became
  // current, that frame; otherwise the mix of the frames current since the last drawing, or
  // `on_screen` where it looks like that mix, within about a level of every colour. After a mix,
  // a frame alone comes as a mix of that frame alone, exact to the bit.
  const Picture* Choose(Clock::time_point now, const Picture* on_screen);

  // The picture last chosen was drawn at `now`.
  void Drawn(Clock::time_point now);

  // When the picture to draw should next be looked at, with `on_screen` drawn and nothing
  // waiting: a mix on screen stands while the next refresh's would look the same, so it is looked
  // at again a refresh on, rather than at every frame the run shows meanwhile, and never (until
  // input) where every mix to come would look the same; a frame, alone or as a mix of it alone,
  // when the next one becomes current (never, stopped).
  Clock::time_point NextLook(Clock::time_point now, const Picture* on_screen,
                             Clock::duration refresh) const;

  // Goes on with the study of the frame set shown last, a few rows a call, so that no input waits
  // for all of it; true while some is left. A mix needed sooner finishes it at once.
  bool ContinueStudy();

  // Whether `picture` is one of the mixes, whose pixels change from one drawing to the next.
  bool IsMix(const Picture& picture) const {
    return &picture == &mixes_[0] || &picture == &mixes_[1];
  }

 private:
  // Each frame's share of a mix's time.
  using Shares = std::array<double, kFrameCount>;
  // Whether a mix of shares `a` looks like one of `b`: each frame's share within 1/128 of itself
  // (or a tiny part where it is next to none), so that the light of the two differs by under 1 %,
  // which moves no colour by more than about a level.
  static bool LooksAlike(const Shares& a, const Shares& b);

  // Whether every mix the latest run can give a drawing to come looks like the mix on screen:
  // where a refresh spans hundreds of turns of the cycle, as near the top or left edge.
  bool StandsUntilInput(Clock::time_point now, Clock::duration refresh) const;

  const Picture* Mix(const FrameWeights& weights, const ShownRuns::FrameTable& frames,
                     const Picture* on_screen);
  const Picture* Whole(std::size_t frame, const ShownRuns::FrameTable& frames,
                       const Picture* on_screen);
  void Prepare(const ShownRuns::FrameTable& frames);
  void FinishStudy();

  PixelStore& store_;
  ShownRuns runs_;
  std::optional<FrameBlend> blend_;
  const std::uint32_t* blend_base_ = nullptr;  // frame 0's pixels in the set the blend was made for
  std::array<Picture, 2> mixes_{};  // drawn in turn: one on screen while the other is made
  Shares on_screen_shares_{};       // of the mix drawn last
  // The frame on screen, alone or as a mix of it alone; none for a mix of several.
  std::optional<std::size_t> on_screen_frame_;
  Shares chosen_shares_{};  // of the mix chosen last, until it is drawn
  const Picture* chosen_ = nullptr;
};
