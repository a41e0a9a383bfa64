// Seats, pointers and the cursor on Wayland.
#include "shell/wayland/wayland_input.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdarg>

#include "shell/display_scale.h"
#include "shell/platform_error.h"
#include "shell/wayland/release_proxy.h"

namespace {

// The seat version whose events the listeners below know, keyboard repeat included.
constexpr std::uint32_t kSeatVersion = 5;

// libxkbcommon would otherwise write its own complaints on stderr.
void Silence(xkb_context*, xkb_log_level, const char*, va_list) {}

// Buttons in the classic bit layout: 1 primary, 2 secondary, 4 middle.
int ButtonBit(std::uint32_t button) {
  // Linux input codes map to one bit each; any other button gives 0, so pressing or releasing it
  // leaves `buttons_` as it was. With the primary held (1), pressing the secondary makes 1 | 2 =
  // 3.
  switch (button) {
    case BTN_LEFT:
      return 1;
    case BTN_RIGHT:
      return 2;
    case BTN_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

// The data here is the `Seat` itself, as given in AddSeat, not the WaylandInput. `seats_` is a
// std::list, so each Seat keeps its address while other seats are added or erased.
const wl_seat_listener WaylandInput::kSeatListener = {
    .capabilities =
        [](void* data, wl_seat*, std::uint32_t capabilities) {
          auto& seat = *static_cast<Seat*>(data);
          seat.input->UpdateCapabilities(seat, capabilities);
        },
    .name = [](void*, wl_seat*, const char*) {},
};

// Every seat's pointer gets the WaylandInput as its data. Events from all pointers therefore share
// one `over_window_`, `buttons_` and position.
const wl_pointer_listener WaylandInput::kPointerListener = {
    .enter =
        [](void* self, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
           wl_fixed_t y) {
          static_cast<WaylandInput*>(self)->Enter(pointer, serial, surface, x, y);
        },
    .leave = [](void* self, wl_pointer*, std::uint32_t,
                wl_surface*) { static_cast<WaylandInput*>(self)->Leave(); },
    .motion = [](void* self, wl_pointer*, std::uint32_t, wl_fixed_t x,
                 wl_fixed_t y) { static_cast<WaylandInput*>(self)->Motion(x, y); },
    .button =
        [](void* self, wl_pointer*, std::uint32_t, std::uint32_t time, std::uint32_t button,
           std::uint32_t state) { static_cast<WaylandInput*>(self)->Button(time, button, state); },
    .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
};

// One context serves every seat's keyboard. If it cannot be made, construction throws before any
// seat is bound.
WaylandInput::WaylandInput(HandlerCalls& calls) : calls_(calls) {
  xkb_ = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
  if (!xkb_) throw PlatformError("cannot read the keyboard");
  xkb_context_set_log_fn(xkb_, Silence);
}

// Each RemoveSeat erases the front seat, so the loop ends. The seat's pointer and keyboard go
// before the seat, and the xkb context goes only after every keyboard built on it is gone.
WaylandInput::~WaylandInput() {
  while (!seats_.empty()) RemoveSeat(seats_.front().name);
  xkb_context_unref(xkb_);
}

// Calling this again replaces the cursor with a fresh one made from the new compositor and shm.
void WaylandInput::Attach(wl_compositor* compositor, wl_shm* shm, wl_surface* surface) {
  surface_ = surface;
  cursor_.emplace(compositor, shm);
}

// The cursor is reshown only when the scale really changed and a pointer is over the window.
// Otherwise SetScale has already marked it for reloading at the next Enter.
void WaylandInput::SetCursorScale(int scale) {
  if (cursor_ && cursor_->SetScale(scale) && entered_pointer_) {
    cursor_->Show(entered_pointer_, enter_serial_);
  }
}

// The bound version is capped at kSeatVersion, so the compositor sends only events these listeners
// handle. `name` is kept so RemoveSeat can find the seat.
void WaylandInput::AddSeat(wl_registry* registry, std::uint32_t name, std::uint32_t version) {
  Seat& seat = seats_.emplace_back();
  seat.name = name;
  seat.input = this;
  seat.seat = static_cast<wl_seat*>(
      wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, kSeatVersion)));
  wl_seat_add_listener(seat.seat, &kSeatListener, &seat);
}

// An unknown name is ignored. Capabilities drop to none first, which frees the pointer and
// keyboard before the seat itself.
void WaylandInput::RemoveSeat(std::uint32_t name) {
  const auto seat = std::find_if(seats_.begin(), seats_.end(),
                                 [name](const Seat& each) { return each.name == name; });
  if (seat == seats_.end()) return;
  UpdateCapabilities(*seat, 0);
  ReleaseOrDestroy(seat->seat, WL_SEAT_RELEASE_SINCE_VERSION, wl_seat_release);
  seats_.erase(seat);
}

// A capability announced again while already held keeps the existing pointer or keyboard rather
// than binding a second one.
void WaylandInput::UpdateCapabilities(Seat& seat, std::uint32_t capabilities) {
  const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
  if (pointer && !seat.pointer) {
    seat.pointer = wl_seat_get_pointer(seat.seat);
    wl_pointer_add_listener(seat.pointer, &kPointerListener, this);
  } else if (!pointer && seat.pointer) {
    DropPointer(seat);
  }
  if (keyboard && !seat.keyboard) {
    seat.keyboard =
        std::make_unique<WaylandKeyboard>(wl_seat_get_keyboard(seat.seat), xkb_, calls_, shift_);
  } else if (!keyboard) {
    seat.keyboard.reset();
  }
}

// Dropping the pointer also clears the window state as if it had left, so held buttons no longer
// keep motion flowing.
void WaylandInput::DropPointer(Seat& seat) {
  ReleaseOrDestroy(seat.pointer, WL_POINTER_RELEASE_SINCE_VERSION, wl_pointer_release);
  seat.pointer = nullptr;
  Leave();
}

// This returns the earliest due time over all keyboards, or none when no key is repeating. With
// due times of 30 ms and 10 ms, the 10 ms one wins.
std::optional<WaylandInput::Clock::time_point> WaylandInput::NextRepeat() const {
  std::optional<Clock::time_point> next;
  for (const Seat& seat : seats_) {
    if (!seat.keyboard) continue;
    const auto due = seat.keyboard->NextRepeat();
    if (due && (!next || *due < *next)) next = due;
  }
  return next;
}

void WaylandInput::RepeatKeys(Clock::time_point now) {
  for (Seat& seat : seats_) {
    if (seat.keyboard) seat.keyboard->RepeatKeys(now);
  }
}

// Only the window's own surface counts: decorations drawn by the client are surfaces too.
void WaylandInput::Enter(wl_pointer* pointer, std::uint32_t serial, wl_surface* surface,
                         wl_fixed_t x, wl_fixed_t y) {
  // Entering any other surface also clears `over_window_`.
  over_window_ = surface && surface == surface_;
  if (!over_window_) return;
  entered_pointer_ = pointer;
  enter_serial_ = serial;
  if (cursor_) cursor_->Show(pointer, serial);
  // The pointer moving into the window arrives as this alone, with no motion after it, so it
  // counts as a move (a window that appears under a resting pointer counts it too: Wayland does
  // not say why the pointer entered).
  Motion(x, y);
}

// A button held as the pointer left is released elsewhere, out of the window's sight.
void WaylandInput::Leave() {
  over_window_ = false;
  entered_pointer_ = nullptr;
  buttons_ = 0;
}

void WaylandInput::Motion(wl_fixed_t x, wl_fixed_t y) {
  // While a button is held the compositor keeps reporting the pointer, wherever it goes.
  if (!over_window_ && buttons_ == 0) return;
  // The stored position is also what Button passes to PrimaryButton. When PointerMoveUnits yields
  // nothing, no call is queued.
  x_ = LogicalPixelOfFixed(x);
  y_ = LogicalPixelOfFixed(y);
  if (const auto units = PointerMoveUnits(x_, y_, buttons_ != 0)) {
    calls_.push_back({.kind = HandlerCall::Kind::PointerMove,
                      .buttons = buttons_,
                      .shift = shift_,
                      .at = *units});
  }
}

void WaylandInput::Button(std::uint32_t time, std::uint32_t button, std::uint32_t state) {
  // Outside the window a button counts only while another is held, so a drag begun inside can end
  // outside. Releasing a button that was not held clears no bit.
  if (!over_window_ && buttons_ == 0) return;
  const bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
  buttons_ = pressed ? buttons_ | ButtonBit(button) : buttons_ & ~ButtonBit(button);
  // Only the primary button goes through PrimaryButton, which uses the event time and the last
  // motion position to tell a click from a double click.
  if (button != BTN_LEFT) return;
  const ClickAction action = pressed ? primary_.Press(time, x_, y_) : primary_.Release(x_, y_);
  if (action == ClickAction::DoubleClick)
    calls_.push_back({.kind = HandlerCall::Kind::DoubleClick});
  if (action == ClickAction::Click) calls_.push_back({.kind = HandlerCall::Kind::Click});
}
