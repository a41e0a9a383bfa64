// The test's own connection to the X server: finds the viewer's window, reads it back, captures
// it, and sends real input through XTEST.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "shell/box.h"
#include "tests/e2e/capture.h"

class XSession {
 public:
  // Connects to the display, QOV_E2E_DISPLAY by default; throws when the tests were not started
  // with Xvfb.
  explicit XSession(const char* display_name = nullptr);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // The viewable window of the process, at the top level or in a window manager's frame; or 0.
  Window FindWindow(pid_t pid);
  // The same, waiting for it to appear; 0 after the timeout.
  Window WaitForWindow(pid_t pid, std::chrono::milliseconds timeout);
  // The first viewable top-level window of any client, or 0: on a server of its own, the program's
  // window even when the program does not name its process.
  Window FindAnyWindow();

  std::string Property(Window window, const char* name, const char* type);
  // A property of 32-bit items (CARDINAL, ATOM …), or nothing when it is missing.
  std::vector<long> Property32(Window window, const char* name, const char* type);
  Atom AtomNamed(const char* name);
  // The window that owns the selection, or None.
  Window SelectionOwner(const char* selection);
  XSizeHints NormalHints(Window window);
  XWindowAttributes Attributes(Window window);
  // The window's client area in root-window coordinates.
  Box PlaceOnScreen(Window window);
  Window Root();

  Capture Grab(Window window);
  Capture GrabRegion(Window window, int x, int y, int width, int height);

  // Input, as a user would give it. Keys are keysyms; Shift is added where the keysym needs it.
  void Focus(Window window);
  void PressKey(KeySym key);
  // Whether a key of the layout in force when this connection was opened types the keysym.
  bool HasKey(KeySym key);
  void MovePointer(Window window, int x, int y);  // client-area coordinates
  void MovePointerOnScreen(int x, int y);
  void PressButton(int button);
  void ReleaseButton(int button);
  void ClickButton(int button);

  // Waits until a window manager frames newly mapped windows; false after the timeout.
  bool WaitForWindowManager(std::chrono::milliseconds timeout);

  // Asks the window to close, as a window manager's close command does (WM_DELETE_WINDOW).
  void RequestClose(Window window);

  // Checks that the window's client answers, as a window manager does (_NET_WM_PING); returns
  // how long the answer took, or nothing after the timeout.
  std::optional<std::chrono::microseconds> Ping(Window window, std::chrono::milliseconds timeout);

  // Takes the window off the screen, as a window manager does when the user minimises it.
  void Minimise(Window window);

  // Covers the window with a white one of another client for a moment, then takes that away.
  void CoverForAMoment(Window window);

  // Listens for startup-notification messages on the root window; call before the launch.
  void ListenForStartupMessages();
  // The next whole startup-notification message, or nothing after the timeout.
  std::optional<std::string> WaitForStartupMessage(std::chrono::milliseconds timeout);

 private:
  // The next client message of the given type that reaches this connection, or nothing.
  std::optional<XClientMessageEvent> WaitForClientMessage(const std::vector<Atom>& types,
                                                          std::chrono::milliseconds timeout);

  Display* display_;
};
