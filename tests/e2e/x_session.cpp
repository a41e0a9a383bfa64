// X11 and XTEST plumbing for the end-to-end tests.
#include "tests/e2e/x_session.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

// Returns the window's children in the server's stacking order, bottom first. When the query
// fails, as it does for a window that has gone, the list is empty. The child array from Xlib is
// copied and then freed here.
std::vector<Window> ChildWindows(Display* display, Window window) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> windows;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    windows.assign(children, children + count);
    XFree(children);
  }
  return windows;
}

std::vector<Window> TopLevelWindows(Display* display) {
  return ChildWindows(display, DefaultRootWindow(display));
}

// The top-level windows, and the windows inside them down to two levels, where a window manager's
// frames hold the programs' own.
std::vector<Window> FramedWindows(Display* display) {
  std::vector<Window> windows = TopLevelWindows(display);
  // Breadth-first walk that uses windows itself as the queue: at is the next window to expand, and
  // level_end is where the current level stops. With 3 top-level windows, level 0 expands indices
  // 0 to 2 and appends, say, 4 children at 3 to 6; level_end becomes 7, and level 1 expands 3 to
  // 6. Children found at level 1 are appended but never expanded.
  for (std::size_t at = 0, level_end = windows.size(), level = 0; level < 2; ++level) {
    for (; at < level_end; ++at) {
      // Indexing rather than holding a reference matters here: the insert below may reallocate
      // windows.
      const std::vector<Window> children = ChildWindows(display, windows[at]);
      windows.insert(windows.end(), children.begin(), children.end());
    }
    level_end = windows.size();
  }
  return windows;
}

// While the window tree is walked, windows may go away (a window manager's probe or frame, a viewer
// that ends): an error about a window that is gone means only that, not a broken test.
class VanishedWindowsAllowed {
 public:
  explicit VanishedWindowsAllowed(Display* display) : display_(display) {
    // The handler is a plain function pointer with no context, so the handler it replaces has to
    // be kept in a static.
    previous_ = XSetErrorHandler(Handle);
  }
  ~VanishedWindowsAllowed() {
    // Syncing before restoring makes errors from requests still in flight arrive while this
    // handler is in place, rather than at the previous one.
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  VanishedWindowsAllowed(const VanishedWindowsAllowed&) = delete;
  VanishedWindowsAllowed& operator=(const VanishedWindowsAllowed&) = delete;

 private:
  // Any other error goes to the handler that was there before, fatal as without this guard.
  static int Handle(Display* display, XErrorEvent* error) {
    // Returning 0 tells Xlib to ignore the error. Any other code is passed on, where Xlib's
    // default handler ends the process.
    return error->error_code == BadWindow ? 0 : previous_(display, error);
  }

  Display* display_;
  static inline XErrorHandler previous_ = nullptr;
};

// Reads exactly one CARDINAL item and returns -1 when the property is missing, of another type, or
// not exactly one item. No process id equals -1, so a window without the property never matches.
long CardinalProperty(Display* display, Window window, const char* name) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  long value = -1;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False,
                         XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
      data && items == 1) {
    // Xlib returns 32-bit items as longs, so the first item is read as a long.
    value = *reinterpret_cast<long*>(data);
  }
  if (data) XFree(data);
  return value;
}

}  // namespace

XSession::XSession(const char* display_name) {
  // An explicit name takes precedence over the environment variable.
  const char* name = display_name ? display_name : std::getenv("QOV_E2E_DISPLAY");
  if (!name) throw std::runtime_error("end-to-end tests run under scripts/with-xvfb (make test)");
  display_ = XOpenDisplay(name);
  if (!display_) throw std::runtime_error(std::string("cannot open display ") + name);
}

XSession::~XSession() {
  XCloseDisplay(display_);
}

Window XSession::FindWindow(pid_t pid) {
  const VanishedWindowsAllowed guard(display_);
  // The first match in breadth-first order wins, so a top-level window is preferred over one
  // inside a frame.
  for (Window window : FramedWindows(display_)) {
    if (CardinalProperty(display_, window, "_NET_WM_PID") == pid &&
        Attributes(window).map_state == IsViewable) {
      return window;
    }
  }
  return 0;
}

bool XSession::WaitForWindowManager(std::chrono::milliseconds timeout) {
  const Window root = DefaultRootWindow(display_);
  // The probe is a 1 × 1 window of this connection. A window manager shows it is running by
  // reparenting the probe into a frame, which moves the probe's parent off the root.
  const Window probe = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool framed = false;
  // Mapped again and again: a window manager that is still starting may drop the request.
  while (!framed && std::chrono::steady_clock::now() < deadline) {
    XMapWindow(display_, probe);
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Window parent = 0, unused = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, probe, &unused, &parent, &children, &count)) framed = parent != root;
    if (children) XFree(children);
  }
  // The probe is destroyed whether or not it was framed. The sync makes the destroy reach the
  // server before returning.
  XDestroyWindow(display_, probe);
  XSync(display_, False);
  return framed;
}

Window XSession::FindAnyWindow() {
  const VanishedWindowsAllowed guard(display_);
  // Only direct children of the root are looked at, so a window inside a window manager's frame is
  // never found here.
  for (Window window : TopLevelWindows(display_)) {
    if (Attributes(window).map_state == IsViewable) return window;
  }
  return 0;
}

Window XSession::WaitForWindow(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The window is looked for once even when the deadline has already passed. After that, the
    // search is polled every 2 ms.
    if (const Window window = FindWindow(pid)) return window;
    if (std::chrono::steady_clock::now() >= deadline) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

std::string XSession::Property(Window window, const char* name, const char* type) {
  Atom actual = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string value;
  // The length is in 32-bit units, so at most 4096 bytes are read. An empty string comes back when
  // the property is missing or of another type.
  if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1024, False,
                         XInternAtom(display_, type, False), &actual, &format, &items, &after,
                         &data) == Success &&
      data) {
    // items counts elements of the property's format. For 8-bit properties such as strings, that
    // is the byte count.
    value.assign(reinterpret_cast<char*>(data), items);
  }
  if (data) XFree(data);
  return value;
}

std::vector<long> XSession::Property32(Window window, const char* name, const char* type) {
  Atom actual = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  // Up to 1 << 20 units are requested. The format check rejects 8- and 16-bit properties of the
  // requested type.
  if (XGetWindowProperty(display_, window, AtomNamed(name), 0, 1 << 20, False, AtomNamed(type),
                         &actual, &format, &items, &after, &data) == Success &&
      data && format == 32) {
    // Xlib hands 32-bit items over as longs.
    const long* items32 = reinterpret_cast<const long*>(data);
    values.assign(items32, items32 + items);
  }
  if (data) XFree(data);
  return values;
}

Atom XSession::AtomNamed(const char* name) {
  return XInternAtom(display_, name, False);
}

XSizeHints XSession::NormalHints(Window window) {
  // Zero-initialised: when the window has no WM_NORMAL_HINTS, every field, flags included, stays
  // zero.
  XSizeHints hints{};
  long supplied = 0;
  XGetWMNormalHints(display_, window, &hints, &supplied);
  return hints;
}

Box XSession::PlaceOnScreen(Window window) {
  const XWindowAttributes attributes = Attributes(window);
  int x = 0, y = 0;
  Window child = 0;
  // Translating the window's origin accounts for every ancestor, frames included. The width and
  // height from the attributes exclude the border.
  XTranslateCoordinates(display_, window, attributes.root, 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

Window XSession::SelectionOwner(const char* selection) {
  return XGetSelectionOwner(display_, AtomNamed(selection));
}

Window XSession::Root() {
  return DefaultRootWindow(display_);
}

XWindowAttributes XSession::Attributes(Window window) {
  // Zero-initialised, so a failed request yields all zeros, and map_state is then IsUnmapped.
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  return attributes;
}

Capture XSession::Grab(Window window) {
  const XWindowAttributes attributes = Attributes(window);
  return GrabRegion(window, 0, 0, attributes.width, attributes.height);
}

Capture XSession::GrabRegion(Window window, int x, int y, int width, int height) {
  XImage* image =
      XGetImage(display_, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (!image) throw std::runtime_error("cannot capture the window");
  Capture capture{width, height, {}};
  // The pixels are row-major, so the pixel at column c of row r sits at r * width + c.
  capture.pixels.reserve(std::size_t(width * height));
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      // Only the low 24 bits of each pixel value are kept; the top byte is dropped.
      capture.pixels.push_back(std::uint32_t(XGetPixel(image, column, row)) & 0xFFFFFF);
    }
  }
  XDestroyImage(image);
  return capture;
}

void XSession::Focus(Window window) {
  // RevertToParent hands the focus to the parent if the window stops being viewable. The sync
  // makes the focus change take effect before any key that follows.
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  XSync(display_, False);
}

void XSession::PressKey(KeySym key) {
  const KeyCode code = XKeysymToKeycode(display_, key);
  if (code == 0) throw std::runtime_error("no key for keysym " + std::to_string(key));
  // Shift is needed when the keysym is not at level 0 of its key. For example, XK_A maps to the
  // key whose level-0 keysym is XK_a, so Shift is held around the press.
  const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != key;
  const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
  // Shift goes down before the key and comes up after it, so the key's press and release both
  // happen while Shift is held.
  if (shifted) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (shifted) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
  XSync(display_, False);
}

bool XSession::HasKey(KeySym key) {
  return XKeysymToKeycode(display_, key) != 0;
}

void XSession::MovePointer(Window window, int x, int y) {
  int screen_x = 0, screen_y = 0;
  Window child = 0;
  // Turns client-area coordinates into root coordinates, which the XTEST motion below expects.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &screen_x, &screen_y,
                        &child);
  MovePointerOnScreen(screen_x, screen_y);
}

void XSession::MovePointerOnScreen(int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  XSync(display_, False);
}

void XSession::PressButton(int button) {
  XTestFakeButtonEvent(display_, unsigned(button), True, CurrentTime);
  XSync(display_, False);
}

void XSession::ReleaseButton(int button) {
  XTestFakeButtonEvent(display_, unsigned(button), False, CurrentTime);
  XSync(display_, False);
}

// The press and release follow each other with no pause between them.
void XSession::ClickButton(int button) {
  PressButton(button);
  ReleaseButton(button);
}

void XSession::RequestClose(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask, the event goes to the client that created the window.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

// Drains the whole queue while it waits. Events that are not client messages, and client messages
// of other types, are consumed and lost. The queue is polled every 200 µs.
std::optional<XClientMessageEvent> XSession::WaitForClientMessage(
    const std::vector<Atom>& types, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != ClientMessage) continue;
      for (Atom type : types) {
        if (event.xclient.message_type == type) return event.xclient;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return std::nullopt;
}

std::optional<std::chrono::microseconds> XSession::Ping(Window window,
                                                        std::chrono::milliseconds timeout) {
  const Window root = DefaultRootWindow(display_);
  // A client answers a ping by sending the message back to the root with substructure masks. This
  // connection receives that answer only if it selects SubstructureNotifyMask on the root.
  XSelectInput(display_, root, SubstructureNotifyMask);
  const Atom protocols = AtomNamed("WM_PROTOCOLS");
  // The stamp travels in the timestamp slot. The client echoes it back, and it is matched together
  // with the window in l[2].
  const long stamp = 4242;
  XEvent ping{};
  ping.xclient.type = ClientMessage;
  ping.xclient.window = window;
  ping.xclient.message_type = protocols;
  ping.xclient.format = 32;
  ping.xclient.data.l[0] = long(AtomNamed("_NET_WM_PING"));
  ping.xclient.data.l[1] = stamp;
  ping.xclient.data.l[2] = long(window);
  // The time is taken before the send, so the round trip includes the send and the sync.
  const auto sent = std::chrono::steady_clock::now();
  XSendEvent(display_, window, False, NoEventMask, &ping);
  XSync(display_, False);
  const auto deadline = sent + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The remaining time is truncated to whole milliseconds, so less than 1 ms left counts as
    // expired.
    if (left.count() <= 0) return std::nullopt;
    const auto pong = WaitForClientMessage({protocols}, left);
    if (!pong) return std::nullopt;
    // A WM_PROTOCOLS message that does not match is skipped, and the wait resumes with whatever
    // time is left.
    if (pong->window == root && pong->data.l[1] == stamp && Window(pong->data.l[2]) == window) {
      return std::chrono::duration_cast<std::chrono::microseconds>(
          std::chrono::steady_clock::now() - sent);
    }
  }
}

void XSession::Minimise(Window window) {
  // The window is only unmapped; no iconic state is set for it.
  XUnmapWindow(display_, window);
  XSync(display_, False);
}

void XSession::CoverForAMoment(Window window) {
  const XWindowAttributes under = Attributes(window);
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  XSetWindowAttributes attributes{};
  // With override_redirect, the window manager neither frames nor moves the cover, so it sits
  // exactly over the window's client area.
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(display_, DefaultScreen(display_));
  const Window cover = XCreateWindow(
      display_, DefaultRootWindow(display_), x, y, unsigned(under.width), unsigned(under.height), 0,
      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display_, cover);
  XSync(display_, False);
  // The cover stays up for 50 ms before it is destroyed.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  XDestroyWindow(display_, cover);
  XSync(display_, False);
}

void XSession::ListenForStartupMessages() {
  // Startup-notification messages are sent to the root with PropertyChangeMask. They reach this
  // connection only once it has selected that mask, which is why this must be called before the
  // launch.
  XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
  XSync(display_, False);
}

// A message arrives in 20-byte pieces: a _NET_STARTUP_INFO_BEGIN piece, then _NET_STARTUP_INFO
// pieces, until a NUL byte. A 30-byte message comes as a BEGIN piece with 20 bytes and a
// continuation with 10 bytes and the NUL. A new BEGIN discards any unfinished message.
std::optional<std::string> XSession::WaitForStartupMessage(std::chrono::milliseconds timeout) {
  const Atom begin = AtomNamed("_NET_STARTUP_INFO_BEGIN");
  const Atom more = AtomNamed("_NET_STARTUP_INFO");
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string message;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    const auto piece = WaitForClientMessage({begin, more}, left);
    if (!piece) return std::nullopt;
    if (piece->message_type == begin) message.clear();
    // A piece without a NUL contributes all 20 bytes, and the loop waits for the next piece.
    for (char c : piece->data.b) {
      if (c == '\0') return message;
      message += c;
    }
  }
}
