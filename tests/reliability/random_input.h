// A repeatable stream of random user actions: every typed code but Escape, pointer moves on the
// picture and far beyond it, and single clicks.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "tests/reliability/input_event.h"

class RandomInput {
 public:
  explicit RandomInput(std::uint32_t seed) : engine_(seed) {}

  // The actions one event pump delivers: often none, sometimes several.
  std::vector<InputEvent> NextPump();

 private:
  InputEvent NextEvent();
  // Drawn straight from the engine rather than through the standard distributions, whose results
  // differ between library implementations, so that a seed means the same run everywhere.
  std::uint32_t Below(std::uint32_t bound) { return Next() % bound; }
  std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }
  float Between(float low, float high);

  std::mt19937 engine_;
  float last_Y_ = 0;
};
