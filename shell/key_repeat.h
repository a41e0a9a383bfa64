// When a held key types again: the client's own key repeat, for window systems that leave it to
// the client.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

class KeyRepeat {
 public:
  using Clock = std::chrono::steady_clock;

  // The desktop's repeat: `rate` characters a second after `delay`; a rate of 0 repeats nothing.
  void SetTiming(std::int32_t rate, std::int32_t delay_ms);

  // A key that repeats went down at `now`; it takes over from any key held before it.
  void Press(std::uint32_t key, Clock::time_point now);
  // A key came up; the repeat ends when it is the repeating one.
  void Release(std::uint32_t key);
  // Focus went elsewhere: nothing repeats.
  void Stop();

  // When the next repeat is due, if a key repeats.
  std::optional<Clock::time_point> NextDue() const;
  // How many repeats of the held key have fallen due by `now`; they are taken.
  int TakeDue(Clock::time_point now);

  std::uint32_t key() const { return key_; }

 private:
  Clock::duration interval_ = std::chrono::milliseconds(40);
  Clock::duration delay_ = std::chrono::milliseconds(600);
  bool repeats_ = true;
  std::optional<Clock::time_point> next_;
  std::uint32_t key_ = 0;
};
