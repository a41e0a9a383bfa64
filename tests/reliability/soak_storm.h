// A storm of random real input through XTEST: keys from the whole keymap but Escape, pointer moves
// anywhere on the screen, drags, other buttons and the wheel, and single clicks of the primary
// button kept far enough apart that no two ever make a double-click.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

struct StormCounts {
  long keys = 0;
  long moves = 0;
  long clicks = 0;  // primary presses, as clicks or drags
  long other_buttons = 0;
};

class InputStorm {
 public:
  // Connects to $DISPLAY.
  explicit InputStorm(std::uint32_t seed);
  ~InputStorm();
  InputStorm(const InputStorm&) = delete;
  InputStorm& operator=(const InputStorm&) = delete;

  // Sends random input until the deadline.
  void Run(Window window, std::chrono::steady_clock::time_point deadline);
  // Lets go of anything held, then types Escape.
  void TypeEscape();

  const StormCounts& counts() const { return counts_; }

 private:
  void OneAction(Window window);
  void Key();
  void MoveSomewhere(Window window);
  void PrimaryButton();
  std::uint32_t Draw(std::uint32_t bound) { return static_cast<std::uint32_t>(engine_() % bound); }

  Display* display_;
  std::mt19937 engine_;
  std::vector<KeyCode> keys_;  // every key that types no Escape
  KeyCode shift_ = 0;
  KeyCode escape_ = 0;
  bool primary_held_ = false;
  std::chrono::steady_clock::time_point last_press_{};
  StormCounts counts_;
};
