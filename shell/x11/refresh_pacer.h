// Whether a tick's picture goes on screen now or waits for the screen's next refresh: at most one
// drawing a refresh, always of the newest picture, and none held back after a quiet moment.
#pragma once

#include <chrono>
#include <optional>

#include "shell/picture.h"

class RefreshPacer {
 public:
  using Clock = std::chrono::steady_clock;

  // How long after a drawing the next refresh is taken to have come when no word of it comes
  // sooner. After the first drawing since word of a refresh, which asks to hear of the next
  // refresh by its number, the word is waited for a little longer than the interval, since it
  // may come a little late. After any other drawing (the first after a quiet moment, or one the
  // clock stood in for), one interval: the word asked for then is of "the next refresh", which a
  // server that rounds its refresh counter answers a refresh late when asked in the second half
  // of an interval.
  struct Waits {
    Clock::duration interval;
    Clock::duration after_word;
  };

  explicit RefreshPacer(Waits waits) : waits_(waits) {}
  void SetWaits(Waits waits) { waits_ = waits; }

  // A picture to draw now, over the one drawn before it (none for the first). `after_refresh`:
  // the drawing is the first since word of a refresh came, at most `after_word` ago, so the
  // refresh after that one is still to come.
  struct Drawing {
    const Picture& picture;
    const Picture* over;
    bool after_refresh;
  };

  // A tick's picture. Returns the drawing to make now: this picture, unless it is on screen
  // already or a drawing was made since the last refresh (then it waits, in place of any older
  // one).
  std::optional<Drawing> Offer(const Picture& picture, Clock::time_point now);

  // The screen has refreshed since the last drawing: returns the picture that waited, to draw now.
  std::optional<Drawing> Refreshed(Clock::time_point now);

  // Returns the picture that waited, to draw now, when the refresh it waited for is taken to have
  // come by now.
  std::optional<Drawing> Due(Clock::time_point now);

  // Whether a picture offered now would be drawn now (unless it is on screen already).
  bool MayDrawNow(Clock::time_point now) const { return !drawn_at_ || now - *drawn_at_ >= Wait(); }

  // The screen's refresh interval.
  Clock::duration interval() const { return waits_.interval; }

  // When a waiting picture is due at the latest; nothing while none waits.
  std::optional<Clock::time_point> DueAt() const;

  // The window shows no picture any more (it takes another frame set): the next is drawn whole.
  void Cleared() {
    shown_ = nullptr;
    waiting_ = nullptr;
  }

  // The picture drawn last: what an uncovered part of the window shows again.
  const Picture* shown() const { return shown_; }

 private:
  // The refresh after the last drawing has come: the picture that waited, if any, goes on screen.
  std::optional<Drawing> DrawWaiting(Clock::time_point now);
  Drawing Draw(const Picture& picture, Clock::time_point now);

  Clock::duration Wait() const {
    return drawn_after_refresh_ ? waits_.after_word : waits_.interval;
  }

  Waits waits_;
  const Picture* shown_ = nullptr;
  const Picture* waiting_ = nullptr;
  std::optional<Clock::time_point> drawn_at_;  // while the refresh after that drawing has not come
  std::optional<Clock::time_point> refreshed_at_;  // word of a refresh since the last drawing
  bool drawn_after_refresh_ = false;               // the last drawing's `after_refresh`
};
