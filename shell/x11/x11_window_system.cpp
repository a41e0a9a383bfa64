// The X11 window: connection, window and properties, the wait between ticks with the window's
// own duties, and the routing of input to the handlers.
#include "shell/x11/x11_window_system.h"

#include <poll.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "shell/display_scale.h"
#include "shell/picture_area.h"
#include "shell/platform_error.h"
#include "shell/process_setup.h"
#include "shell/qov.h"
#include "shell/wait_time.h"
#include "shell/window_title.h"
#include "shell/x11/desktop_settings.h"
#include "shell/x11/startup_notification.h"
#include "shell/x11/window_icon.h"
#include "shell/x11/x11_connection.h"
#include "shell/x11/x11_monitors.h"
#include "shell/x11/xsettings.h"

namespace {

constexpr char kWindowClass[] = "qov\0qov";  // instance and class, each ending in a NUL
constexpr std::uint32_t kWindowEvents =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS |
    XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
    XCB_EVENT_MASK_VISIBILITY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
constexpr std::uint16_t kAnyButton = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 |
                                     XCB_KEY_BUT_MASK_BUTTON_3 | XCB_KEY_BUT_MASK_BUTTON_4 |
                                     XCB_KEY_BUT_MASK_BUTTON_5;

// How long the window waits for word of its new size before it draws at the size it has: a window
// manager that keeps to the old one says so, but one may not.
constexpr std::chrono::milliseconds kLongestResize{100};

// Room for every frame of a set whole, the most that frames of any content can need; only the
// pages the frames' boxes use are ever touched.
std::size_t FrameSetCapacity(int scale) {
  return kFrameCount * WholePicture(scale).Area();
}

const xcb_screen_t* ScreenOf(xcb_connection_t* connection, int number) {
  auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int at = 0; screens.rem > 0; ++at, xcb_screen_next(&screens)) {
    if (at == number) return screens.data;
  }
  throw PlatformError("the display has no screen " + std::to_string(number));
}

// The pixel format of the screen's default visual, or a one-line refusal.
PixelFormat VisualFormat(xcb_connection_t* connection, const xcb_screen_t& screen) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  int bits_per_pixel = 0;
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0;
       xcb_format_next(&formats)) {
    if (formats.data->depth == screen.root_depth) bits_per_pixel = formats.data->bits_per_pixel;
  }
  for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem > 0;
       xcb_depth_next(&depths)) {
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
         xcb_visualtype_next(&visuals)) {
      const xcb_visualtype_t& visual = *visuals.data;
      if (visual.visual_id != screen.root_visual || visual._class != XCB_VISUAL_CLASS_TRUE_COLOR) {
        continue;
      }
      if (auto format = PixelFormatFor(visual.red_mask, visual.green_mask, visual.blue_mask,
                                       screen.root_depth, bits_per_pixel,
                                       setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST)) {
        return *format;
      }
    }
  }
  throw PlatformError("the display's default visual (depth " + std::to_string(screen.root_depth) +
                      ") is not 24- or 32-bit TrueColor");
}

// Button and shift states in the classic bit layout: 1 primary, 2 secondary, 4 middle;
// 1 Shift, 2 Ctrl, 4 Alt.
int ButtonState(std::uint16_t state) {
  return (state & XCB_KEY_BUT_MASK_BUTTON_1 ? 1 : 0) | (state & XCB_KEY_BUT_MASK_BUTTON_3 ? 2 : 0) |
         (state & XCB_KEY_BUT_MASK_BUTTON_2 ? 4 : 0);
}

int ShiftState(std::uint16_t state) {
  return (state & XCB_KEY_BUT_MASK_SHIFT ? 1 : 0) | (state & XCB_KEY_BUT_MASK_CONTROL ? 2 : 0) |
         (state & XCB_KEY_BUT_MASK_MOD_1 ? 4 : 0);
}

template <typename T>
void SetProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                 xcb_atom_t type, std::span<const T> values) {
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, sizeof(T) * 8,
                      static_cast<std::uint32_t>(values.size()), values.data());
}

}  // namespace

X11WindowSystem::X11WindowSystem() {
  connection_ = ConnectToDisplay(screen_number_);
  // The questions go out together where they can, so that their answers take two round trips:
  // which extensions there are, then what the extensions say (and the atoms, meanwhile).
  xcb_prefetch_extension_data(connection_, &xcb_shm_id);
  // Present and RandR; RandR's monitors place the window too.
  X11RefreshSignal::Prefetch(connection_);
  const X11AtomRequests atoms = RequestAtoms(connection_, screen_number_);
  screen_ = ScreenOf(connection_, screen_number_);
  const xcb_get_property_cookie_t resources = RequestResources(connection_, *screen_);
  format_ = VisualFormat(connection_, *screen_);
  const X11MonitorRequests monitors = RequestMonitors(connection_, *screen_);
  atoms_ = ReceiveAtoms(connection_, atoms);
  // The desktop's scale sets the window's size and which frames it shows.
  TakeDesktopSettings(ReceiveDesktopSettings(connection_, atoms_, resources));
  pixels_ = std::make_unique<X11PixelStore>(connection_, FrameSetCapacity(scale_), format_);
  canvas_.emplace(connection_, *screen_, *pixels_, format_, scale_);
  // The mixes come from the store of the set in use, whichever that is.
  pictures_.emplace(*this);
  CreateWindow(ReceiveWindowPlace(connection_, *screen_, monitors, kClientWidth * scale_,
                                  kClientHeight * scale_));
  refresh_.emplace(connection_, window_);
  SetWindowProperties();
  EndOnTerminationSignals();
  WakeOnTime();
}

X11WindowSystem::~X11WindowSystem() {
  keyboard_.reset();
  canvas_.reset();
  switch_.reset();
  next_pixels_.reset();
  pixels_.reset();
  xcb_disconnect(connection_);
}

std::span<std::uint32_t> X11WindowSystem::AllocatePixels(std::size_t count) {
  return pixels_->AllocatePixels(count);
}

void X11WindowSystem::ToDisplayFormat(std::span<std::uint32_t> pixels) {
  pixels_->ToDisplayFormat(pixels);
}

// The place counts where no window manager runs; where one does, it places the window as its user
// set it to (on one monitor), as the size hints name no position of the program's own.
void X11WindowSystem::CreateWindow(const Box& place) {
  window_ = xcb_generate_id(connection_);
  const auto x = static_cast<std::int16_t>(place.left);
  const auto y = static_cast<std::int16_t>(place.top);
  // No background: the server leaves an uncovered part alone until the viewer draws it again,
  // rather than flashing it black first.
  const std::array<std::uint32_t, 2> values{XCB_BACK_PIXMAP_NONE, kWindowEvents};
  const auto width = static_cast<std::uint16_t>(place.width);
  const auto height = static_cast<std::uint16_t>(place.height);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen_->root, x, y, width, height,
                    0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                    XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values.data());
  SetSizeHints(width, height);
}

void X11WindowSystem::SetSizeHints(int width, int height) {
  xcb_size_hints_t size{};
  xcb_icccm_size_hints_set_size(&size, 0, width, height);
  xcb_icccm_size_hints_set_min_size(&size, width, height);
  xcb_icccm_size_hints_set_max_size(&size, width, height);
  xcb_icccm_set_wm_normal_hints(connection_, window_, &size);
}

void X11WindowSystem::SetWindowProperties() {
  const auto title = static_cast<std::uint32_t>(kWindowTitle.size());
  xcb_icccm_set_wm_name(connection_, window_, XCB_ATOM_STRING, 8, title, kWindowTitle.data());
  SetProperty(connection_, window_, atoms_.net_wm_name, atoms_.utf8_string,
              std::span<const char>(kWindowTitle));
  xcb_icccm_set_wm_class(connection_, window_, sizeof kWindowClass, kWindowClass);
  std::array<char, 256> host{};
  if (gethostname(host.data(), host.size() - 1) == 0) {
    xcb_icccm_set_wm_client_machine(connection_, window_, XCB_ATOM_STRING, 8,
                                    static_cast<std::uint32_t>(std::strlen(host.data())),
                                    host.data());
    const std::array<std::uint32_t, 1> pid{static_cast<std::uint32_t>(getpid())};
    SetProperty(connection_, window_, atoms_.net_wm_pid, XCB_ATOM_CARDINAL,
                std::span<const std::uint32_t>(pid));
  }
  std::array<xcb_atom_t, 2> protocols{atoms_.wm_delete_window, atoms_.net_wm_ping};
  xcb_icccm_set_wm_protocols(connection_, window_, atoms_.wm_protocols, protocols.size(),
                             protocols.data());
  xcb_icccm_wm_hints_t hints{};
  xcb_icccm_wm_hints_set_input(&hints, 1);
  xcb_icccm_wm_hints_set_normal(&hints);
  xcb_icccm_set_wm_hints(connection_, window_, &hints);
  SetProperty(connection_, window_, atoms_.net_wm_icon, XCB_ATOM_CARDINAL, WindowIcon(scale_));
  if (const char* id = std::getenv("DESKTOP_STARTUP_ID"); id && *id) {
    startup_id_ = id;
    SetProperty(connection_, window_, atoms_.net_startup_id, atoms_.utf8_string,
                std::span<const char>(startup_id_));
  }
  unsetenv("DESKTOP_STARTUP_ID");  // the launch is this process's alone
}

void X11WindowSystem::ShowWindow() {
  // Not flushed: the first picture goes out with the map request.
  xcb_map_window(connection_, window_);
}

void X11WindowSystem::Present(const Picture& picture) {
  const auto now = Clock::now();
  pictures_->runs().ShowStill(picture, now);
  OfferCurrent(now);
}

void X11WindowSystem::ShowRun(const TickRun& run,
                              const std::array<const Picture*, kFrameCount>& frames) {
  pictures_->Show(run, frames);
}

// Frames never change, so a stopped animation costs no drawing at all; and a screen shows one
// picture a refresh, so one that comes sooner waits for the next refresh, unless a newer one
// takes its place. A window nobody can see draws nothing.
void X11WindowSystem::OfferCurrent(Clock::time_point now, bool at_refresh) {
  if (!MayDraw()) return;
  // Only a picture about to be drawn is chosen (and mixed); one that waits is chosen when drawn.
  const Picture* picture = at_refresh || pacer_.MayDrawNow(now)
                               ? pictures_->Choose(now, pacer_.shown())
                               : pictures_->runs().PictureAt(now);
  if (picture) Draw(pacer_.Offer(*picture, now));
}

void X11WindowSystem::Draw(const std::optional<RefreshPacer::Drawing>& drawing) {
  if (!drawing) return;
  if (pictures_->IsMix(drawing->picture)) canvas_->Renew(drawing->picture);
  canvas_->Show(drawing->picture, drawing->over, window_);
  const auto now = Clock::now();
  pictures_->Drawn(now);
  // Word of the refreshes paces pictures that follow within a refresh or two. One that comes later
  // is the first after a quiet moment, drawn at once: word for it would only wake the window.
  const auto interval = pacer_.interval();
  if (pictures_->NextLook(now, &drawing->picture, interval) <= now + 2 * interval) {
    refresh_->AfterDrawing(drawing->after_refresh);
  } else {
    xcb_flush(connection_);
  }
  ThrowIfConnectionLost();
}

// What costs time but is not needed to put the first picture up: done at the first event pump,
// which comes after it.
void X11WindowSystem::FinishSetUp() {
  keyboard_.emplace(connection_);
  pacer_.SetWaits(refresh_->ReadWaits(*screen_));
  // Watched from here on, and read again: a change made since the start is not missed.
  WatchDesktopSettings(connection_, *screen_, settings_.xsettings_owner);
  TakeDesktopSettings(ReadDesktopSettings(connection_, atoms_, *screen_));
  EndStartupNotification();
  xcb_flush(connection_);
}

void X11WindowSystem::TakeDesktopSettings(const DesktopSettings& settings) {
  if (settings.xsettings_owner != settings_.xsettings_owner && keyboard_) {
    WatchDesktopSettings(connection_, *screen_, settings.xsettings_owner);
  }
  settings_ = settings;
  SetClickLimits();
  const int wanted = X11DesktopScale(settings.xsettings, settings.resource_dpi);
  if (!viewer_) {
    scale_ = wanted;  // before the window is made
  } else if (wanted == scale_) {
    switch_.reset();  // back before the other set was done
    next_pixels_.reset();
  } else if (!switch_ || switch_->scale() != wanted) {
    next_pixels_ = std::make_unique<X11PixelStore>(connection_, FrameSetCapacity(wanted), format_);
    switch_.emplace(BuiltInFrameRecords(wanted), wanted, *next_pixels_);
  }
}

void X11WindowSystem::SetClickLimits() {
  const auto time = settings_.xsettings.find("Net/DoubleClickTime");
  const auto distance = settings_.xsettings.find("Net/DoubleClickDistance");
  const bool known_time = time != settings_.xsettings.end() && time->second > 0;
  const bool known_distance = distance != settings_.xsettings.end() && distance->second >= 0;
  // The distance is the desktop's in display pixels; the clicks are counted in logical ones.
  primary_.SetLimits(known_time ? static_cast<std::uint32_t>(time->second) : 500,
                     known_distance ? LogicalPixel(distance->second, scale_) : 5);
}

bool X11WindowSystem::ContinueSwitch() {
  if (!switch_) return false;
  if (switch_->decoded()) {
    FinishSwitch();
  } else {
    switch_->DecodeNext();
  }
  return true;
}

// The new set's size is asked for with its hints first, which a window manager checks the request
// against; the window draws again once its new size has come.
void X11WindowSystem::FinishSwitch() {
  scale_ = switch_->scale();
  viewer_->ReplaceFrames(switch_->Take());
  switch_.reset();
  canvas_.reset();  // its pixmaps go before the memory they were made on
  pixels_ = std::move(next_pixels_);
  canvas_.emplace(connection_, *screen_, *pixels_, format_, scale_);
  pacer_.Cleared();
  SetClickLimits();
  SetProperty(connection_, window_, atoms_.net_wm_icon, XCB_ATOM_CARDINAL, WindowIcon(scale_));
  const int width = kClientWidth * scale_, height = kClientHeight * scale_;
  SetSizeHints(width, height);
  const std::array<std::uint32_t, 2> size{static_cast<std::uint32_t>(width),
                                          static_cast<std::uint32_t>(height)};
  xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       size.data());
  resizing_until_ = Clock::now() + kLongestResize;
  xcb_flush(connection_);
}

void X11WindowSystem::EndStartupNotification() {
  if (startup_id_.empty()) return;
  bool first = true;
  for (const auto& piece : StartupMessagePieces(StartupRemoveMessage(startup_id_))) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 8;
    message.window = window_;
    message.type = first ? atoms_.net_startup_info_begin : atoms_.net_startup_info;
    std::memcpy(message.data.data8, piece.data(), piece.size());
    xcb_send_event(connection_, 0, screen_->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                   reinterpret_cast<const char*>(&message));
    first = false;
  }
}

bool X11WindowSystem::ReadEvents(bool from_connection) {
  if (!keyboard_) FinishSetUp();
  // Events XCB read while it waited for a reply or wrote requests are in its own queue already;
  // the connection itself is read only when it has something, which saves a call a tick.
  const auto next = from_connection ? xcb_poll_for_event : xcb_poll_for_queued_event;
  bool refreshed = false;  // word of several refreshes read together makes one drawing
  bool any = false;
  while (xcb_generic_event_t* raw = next(connection_)) {
    any = true;
    const XcbOwned<xcb_generic_event_t> event(raw);
    if (refresh_->TakeRefresh(*event)) {
      refreshed = true;
    } else {
      TakeEvent(*event);
    }
  }
  if (refreshed) {
    // The picture drawn at the refresh is chosen then.
    const auto now = Clock::now();
    OfferCurrent(now, /*at_refresh=*/true);
    Draw(pacer_.Refreshed(now));
  }
  ThrowIfConnectionLost();
  return any;
}

void X11WindowSystem::TakeEvent(const xcb_generic_event_t& event) {
  if (ChangesDesktopSettings(event, atoms_, *screen_, settings_)) {
    TakeDesktopSettings(ReadDesktopSettings(connection_, atoms_, *screen_));
    return;
  }
  switch (event.response_type & 0x7F) {
    case 0: {
      const auto& error = reinterpret_cast<const xcb_generic_error_t&>(event);
      throw PlatformError("the X server refused a request (error " +
                          std::to_string(error.error_code) + ", request " +
                          std::to_string(error.major_code) + "." +
                          std::to_string(error.minor_code) + ")");
    }
    case XCB_KEY_PRESS: {
      // Translated now, under the layout in force as the key arrives: a layout switched before
      // the next event pump does not change what was typed.
      const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
      if (const auto code = keyboard_->CharacterCodeFor(key.detail, key.state)) {
        calls_.push_back({.kind = HandlerCall::Kind::KeyPress, .code = *code});
      }
      break;
    }
    case XCB_MOTION_NOTIFY:
      TakeMotion(reinterpret_cast<const xcb_motion_notify_event_t&>(event));
      break;
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
      TakeButton(reinterpret_cast<const xcb_button_press_event_t&>(event));
      break;
    case XCB_CLIENT_MESSAGE:
      TakeClientMessage(reinterpret_cast<const xcb_client_message_event_t&>(event));
      break;
    case XCB_EXPOSE: {
      const auto& exposed = reinterpret_cast<const xcb_expose_event_t&>(event);
      if (const Picture* shown = pacer_.shown()) {
        canvas_->Repaint(*shown, {exposed.x, exposed.y, exposed.width, exposed.height}, window_);
      }
      break;
    }
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_VISIBILITY_NOTIFY:
      TakeVisibility(event);
      break;
    case XCB_CONFIGURE_NOTIFY:
      // The size asked for, or the one a window manager kept to (it says so all the same).
      if (resizing_until_ &&
          reinterpret_cast<const xcb_configure_notify_event_t&>(event).window == window_) {
        resizing_until_.reset();
        OfferCurrent(Clock::now());
      }
      break;
    default:
      keyboard_->TakeEvent(event);
  }
}

void X11WindowSystem::TakeMotion(const xcb_motion_notify_event_t& motion) {
  if (const auto units = PointerMoveUnits(LogicalPixel(motion.event_x, scale_),
                                          LogicalPixel(motion.event_y, scale_),
                                          (motion.state & kAnyButton) != 0)) {
    calls_.push_back({.kind = HandlerCall::Kind::PointerMove,
                      .buttons = ButtonState(motion.state),
                      .shift = ShiftState(motion.state),
                      .at = *units});
  }
}

void X11WindowSystem::TakeButton(const xcb_button_press_event_t& event) {
  if (event.detail != 1) return;  // the primary button
  const ClickAction action = (event.response_type & 0x7F) == XCB_BUTTON_PRESS
                                 ? primary_.Press(event.time, LogicalPixel(event.event_x, scale_),
                                                  LogicalPixel(event.event_y, scale_))
                                 : primary_.Release(LogicalPixel(event.event_x, scale_),
                                                    LogicalPixel(event.event_y, scale_));
  if (action == ClickAction::DoubleClick) {
    calls_.push_back({.kind = HandlerCall::Kind::DoubleClick});
  } else if (action == ClickAction::Click) {
    calls_.push_back({.kind = HandlerCall::Kind::Click});
  }
}

void X11WindowSystem::TakeClientMessage(const xcb_client_message_event_t& message) {
  if (message.type != atoms_.wm_protocols || message.format != 32) return;
  if (message.data.data32[0] == atoms_.net_wm_ping) AnswerPing(message);
  if (message.data.data32[0] == atoms_.wm_delete_window) {
    calls_.push_back({.kind = HandlerCall::Kind::EndProgram});  // the close command
  }
}

void X11WindowSystem::AnswerPing(const xcb_client_message_event_t& ping) {
  xcb_client_message_event_t pong = ping;
  pong.response_type = XCB_CLIENT_MESSAGE;
  pong.window = screen_->root;
  xcb_send_event(connection_, 0, screen_->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&pong));
  xcb_flush(connection_);
}

void X11WindowSystem::DispatchPending(QOV& window) {
  ReadEvents();
  MakeHandlerCalls(calls_, window);
}

WindowSystem::Clock::time_point X11WindowSystem::Now() {
  return Clock::now();
}

// Only the window's own: the settings manager's window, watched for its settings, maps too.
void X11WindowSystem::TakeVisibility(const xcb_generic_event_t& event) {
  switch (event.response_type & 0x7F) {
    case XCB_MAP_NOTIFY:
      if (reinterpret_cast<const xcb_map_notify_event_t&>(event).window != window_) return;
      mapped_ = true;
      break;
    case XCB_UNMAP_NOTIFY:
      if (reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window != window_) return;
      mapped_ = false;
      break;
    default:
      obscured_ = reinterpret_cast<const xcb_visibility_notify_event_t&>(event).state ==
                  XCB_VISIBILITY_FULLY_OBSCURED;
  }
  // Seen again: what is current now goes up at once.
  OfferCurrent(Clock::now());
}

WindowSystem::Clock::time_point X11WindowSystem::WaitForInput() {
  Wait(Clock::time_point::max(), /*until_input=*/true);
  return Clock::now();
}

void X11WindowSystem::WaitUntil(Clock::time_point deadline) {
  Wait(deadline, /*until_input=*/false);
}

// Whatever arrives meanwhile is read at once, so the window's duties are done and input keeps its
// place in line. A picture that waits for the next refresh is drawn when it comes.
void X11WindowSystem::Wait(Clock::time_point deadline, bool until_input) {
  bool readable = false;
  for (;;) {
    ReadEvents(readable);
    const auto now = Clock::now();
    if (resizing_until_ && now >= *resizing_until_) resizing_until_.reset();
    OfferCurrent(now);
    if (until_input && !calls_.empty()) return;
    if (now >= deadline) return;
    xcb_flush(connection_);
    // Time to spare goes to a new frame set, a piece at a time; what arrived meanwhile is read at
    // once after each.
    if (ContinueSwitch() || pictures_->ContinueStudy()) {
      readable = true;
      continue;
    }
    // Writing reads what the server sent meanwhile into XCB's queue, where waiting on the
    // connection would not see it: an uncovered window would wait to be painted again.
    if (ReadEvents(/*from_connection=*/false)) {
      readable = false;
      continue;
    }
    pollfd display{xcb_get_file_descriptor(connection_), POLLIN, 0};
    const auto wake = std::min(deadline, NextDrawing(now));
    const timespec timeout = ToTimespec(std::max(wake - now, Clock::duration::zero()));
    readable =
        ppoll(&display, 1, wake == Clock::time_point::max() ? nullptr : &timeout, nullptr) > 0;
  }
}

WindowSystem::Clock::time_point X11WindowSystem::NextDrawing(Clock::time_point now) const {
  if (resizing_until_ && !Hidden()) return *resizing_until_;
  // A picture that waited when the window was hidden goes up when it is seen again, not before.
  if (!MayDraw()) return Clock::time_point::max();
  if (const auto due = pacer_.DueAt()) return *due;
  return pictures_->NextLook(now, pacer_.shown(), pacer_.interval());
}

void X11WindowSystem::End() {
  // The exit closes the connection, and with it the server takes the window away at once.
  std::_Exit(0);
}

void X11WindowSystem::ThrowIfConnectionLost() {
  if (xcb_connection_has_error(connection_)) {
    throw PlatformError("lost the connection to the display");
  }
}
