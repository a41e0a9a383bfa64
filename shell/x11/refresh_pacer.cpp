// At most one drawing a refresh.
#include "shell/x11/refresh_pacer.h"

std::optional<RefreshPacer::Drawing> RefreshPacer::Offer(const Picture& picture,
                                                         Clock::time_point now) {
  if (&picture == shown_) {
    waiting_ = nullptr;  // the newest picture is on screen: nothing older may follow it
    return std::nullopt;
  }
  if (drawn_at_ && now - *drawn_at_ < Wait()) {
    waiting_ = &picture;
    return std::nullopt;
  }
  return Draw(picture, now);
}

std::optional<RefreshPacer::Drawing> RefreshPacer::Refreshed(Clock::time_point now) {
  refreshed_at_ = now;
  return DrawWaiting(now);
}

std::optional<RefreshPacer::Drawing> RefreshPacer::Due(Clock::time_point now) {
  if (const auto due = DueAt(); due && now >= *due) return DrawWaiting(now);
  return std::nullopt;
}

std::optional<RefreshPacer::Clock::time_point> RefreshPacer::DueAt() const {
  if (!waiting_ || !drawn_at_) return std::nullopt;
  return *drawn_at_ + Wait();
}

std::optional<RefreshPacer::Drawing> RefreshPacer::DrawWaiting(Clock::time_point now) {
  drawn_at_.reset();
  if (!waiting_) return std::nullopt;
  return Draw(*waiting_, now);
}

RefreshPacer::Drawing RefreshPacer::Draw(const Picture& picture, Clock::time_point now) {
  // A tick that comes just after word of a refresh with nothing waiting is drawn for the next
  // refresh as surely as a picture that waited for the word.
  const bool after_refresh = refreshed_at_ && now - *refreshed_at_ < waits_.after_word;
  const Drawing drawing{picture, shown_, after_refresh};
  refreshed_at_.reset();
  drawn_after_refresh_ = after_refresh;
  shown_ = &picture;
  waiting_ = nullptr;
  drawn_at_ = now;
  return drawing;
}
