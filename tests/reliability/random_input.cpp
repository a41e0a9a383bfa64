// Drawing random user actions.
#include "tests/reliability/random_input.h"

#include <string_view>

#include "shell/picture_area.h"

namespace {

constexpr unsigned char kEscape = 27;
constexpr std::string_view kCommandKeys = "-+,/*. ";
// Pointer positions up to this many pixels from the picture, either way, keep every pause far
// below the century at which pauses are held.
constexpr std::uint32_t kFarPixels = 1 << 17;

int FromOffset(std::uint32_t offset, std::uint32_t zero) {
  return static_cast<int>(offset) - static_cast<int>(zero);
}

}  // namespace

float RandomInput::Between(float low, float high) {
  const float unit = static_cast<float>(Next()) / 4294967296.0f;
  return low + (high - low) * unit;
}

std::vector<InputEvent> RandomInput::NextPump() {
  std::vector<InputEvent> events;
  // Most pumps bring nothing, so that runs and steps play out between actions.
  if (Below(100) < 55) return events;
  const std::uint32_t count = 1 + Below(4);
  for (std::uint32_t i = 0; i < count; ++i) events.push_back(NextEvent());
  return events;
}

InputEvent RandomInput::NextEvent() {
  const std::uint32_t choice = Below(100);
  InputEvent event;
  if (choice < 28) {
    const auto code = static_cast<unsigned char>(Below(255));
    event.code = code == kEscape ? 255 : code;  // 0 … 255 without Escape
    return event;
  }
  if (choice < 48) {
    event.code =
        static_cast<unsigned char>(kCommandKeys[Below(std::uint32_t{kCommandKeys.size()})]);
    return event;
  }
  if (choice < 93) {
    event.kind = InputEvent::Kind::Move;
    PictureUnits units{};
    if (choice < 68) {
      units = {Between(0, kInnerWidthUnits), Between(0, 15)};  // on the picture
    } else if (choice < 78) {
      units = ToPictureUnits(FromOffset(Below(2 * kFarPixels), kFarPixels),
                             FromOffset(Below(2 * kFarPixels), kFarPixels));
    } else if (choice < 88) {
      units = ToPictureUnits(FromOffset(Below(700), 50), FromOffset(Below(500), 50));  // its edges
    } else {
      units = {Between(0, kInnerWidthUnits), last_Y_};  // level with the move before
    }
    event.X = units.X;
    event.Y = last_Y_ = units.Y;
    return event;
  }
  event.kind = InputEvent::Kind::Click;
  return event;
}
