// The schedule of a held key's repeats.
#include "shell/key_repeat.h"

#include <algorithm>

void KeyRepeat::SetTiming(std::int32_t rate, std::int32_t delay_ms) {
  repeats_ = rate > 0;
  if (!repeats_) {
    next_.reset();
    return;
  }
  // More than a thousand a second is no repeat anyone can use; left unbounded, the interval
  // could even round to nothing.
  interval_ = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) /
              std::min(rate, std::int32_t{1000});
  delay_ = std::chrono::milliseconds(delay_ms > 0 ? delay_ms : 0);
}

void KeyRepeat::Press(std::uint32_t key, Clock::time_point now) {
  key_ = key;
  if (repeats_) next_ = now + delay_;
}

void KeyRepeat::Release(std::uint32_t key) {
  if (key == key_) next_.reset();
}

void KeyRepeat::Stop() {
  next_.reset();
}

std::optional<KeyRepeat::Clock::time_point> KeyRepeat::NextDue() const {
  return next_;
}

int KeyRepeat::TakeDue(Clock::time_point now) {
  int due = 0;
  while (next_ && *next_ <= now) {
    ++due;
    *next_ += interval_;
  }
  return due;
}
