// The compositor's seats, each with a pointer and a keyboard that may come and go at any time;
// their events become handler calls for the next event pump.
#pragma once

#include <wayland-client.h>

#include <chrono>
#include <list>
#include <memory>
#include <optional>

#include "shell/handler_call.h"
#include "shell/primary_button.h"
#include "shell/wayland/wayland_cursor.h"
#include "shell/wayland/wayland_keyboard.h"

struct xkb_context;

class WaylandInput {
 public:
  using Clock = std::chrono::steady_clock;

  // Input joins `calls` once the window's surface is known; throws PlatformError.
  explicit WaylandInput(HandlerCalls& calls);
  ~WaylandInput();
  WaylandInput(const WaylandInput&) = delete;
  WaylandInput& operator=(const WaylandInput&) = delete;

  // Input on `surface` counts from now on; the cursor is made from `compositor` and `shm` when
  // the pointer first enters.
  void Attach(wl_compositor* compositor, wl_shm* shm, wl_surface* surface);

  // The cursor is drawn at the integer scale from now on: at once where the pointer is over the
  // window, otherwise when it next comes.
  void SetCursorScale(int scale);

  // A seat the registry announced, or took away.
  void AddSeat(wl_registry* registry, std::uint32_t name, std::uint32_t version);
  void RemoveSeat(std::uint32_t name);

  // When the next held key repeats, if one does.
  std::optional<Clock::time_point> NextRepeat() const;
  void RepeatKeys(Clock::time_point now);

 private:
  struct Seat {
    std::uint32_t name = 0;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    std::unique_ptr<WaylandKeyboard> keyboard;
    WaylandInput* input = nullptr;
  };
  static const wl_seat_listener kSeatListener;
  static const wl_pointer_listener kPointerListener;

  void UpdateCapabilities(Seat& seat, std::uint32_t capabilities);
  void DropPointer(Seat& seat);
  void Enter(wl_pointer* pointer, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
             wl_fixed_t y);
  void Leave();
  void Motion(wl_fixed_t x, wl_fixed_t y);
  void Button(std::uint32_t time, std::uint32_t button, std::uint32_t state);

  HandlerCalls& calls_;
  wl_surface* surface_ = nullptr;
  xkb_context* xkb_ = nullptr;
  std::list<Seat> seats_;

  // The pointer over the window: where it is (client-area pixels) and which buttons are held.
  bool over_window_ = false;
  wl_pointer* entered_pointer_ = nullptr;  // and the serial it entered with, to set the cursor
  std::uint32_t enter_serial_ = 0;
  int x_ = 0;
  int y_ = 0;
  int buttons_ = 0;
  int shift_ = 0;  // of the keyboards' modifiers, as they last changed
  PrimaryButton primary_;

  std::optional<WaylandCursor> cursor_;
};
