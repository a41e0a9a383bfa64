// What the native X11 window does on its own, seen through the real X server: its properties, the
// duties it does during the pause, the user's keyboard layout, startup notification, and drawing
// with shared memory or without, whatever the server offers, and where word of the screen's
// refreshes cannot be had.
#include <X11/keysym.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <thread>

#include "shell/picture_area.h"
#include "tests/e2e/private_x_server.h"
#include "tests/e2e/running_viewer.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(X11WindowE2eTest, NamesItsClassMachineProcessProtocolsAndIcon) {
  RunningViewer viewer;
  XSession& x = viewer.x;
  EXPECT_EQ(x.Property(viewer.window, "WM_CLASS", "STRING"), std::string("qov\0qov\0", 8));
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(x.Property(viewer.window, "WM_CLIENT_MACHINE", "STRING"), host);
  EXPECT_THAT(x.Property32(viewer.window, "_NET_WM_PID", "CARDINAL"),
              testing::ElementsAre(viewer.process.pid()));
  EXPECT_THAT(x.Property32(viewer.window, "WM_PROTOCOLS", "ATOM"),
              testing::UnorderedElementsAre(long(x.AtomNamed("WM_DELETE_WINDOW")),
                                            long(x.AtomNamed("_NET_WM_PING"))));

  // The icon: each size as width, height and its pixels, the model opaque on a transparent
  // background, and not all one colour.
  const std::vector<long> icon = x.Property32(viewer.window, "_NET_WM_ICON", "CARDINAL");
  std::vector<long> sizes;
  for (std::size_t at = 0; at + 2 <= icon.size();) {
    const long width = icon[at], height = icon[at + 1];
    ASSERT_EQ(width, height);
    const std::size_t end = at + 2 + std::size_t(width * height);
    ASSERT_LE(end, icon.size());
    const std::vector<long> pixels(icon.begin() + std::ptrdiff_t(at + 2),
                                   icon.begin() + std::ptrdiff_t(end));
    const auto alpha = [](long pixel) { return pixel >> 24 & 0xFF; };
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [&](long p) { return alpha(p) == 0; }));
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [&](long p) { return alpha(p) == 255; }));
    EXPECT_GT(std::set<long>(pixels.begin(), pixels.end()).size(), 10u);
    sizes.push_back(width);
    at = end;
  }
  EXPECT_THAT(sizes, testing::ElementsAre(16, 32, 48));
}

TEST(X11WindowE2eTest, AnswersAPingAtOnceInTheMiddleOfTheStartingPause) {
  RunningViewer viewer;  // returns as frame 1 goes up, at the start of a one-second pause
  std::this_thread::sleep_for(200ms);
  const auto answer = viewer.x.Ping(viewer.window, 500ms);
  ASSERT_TRUE(answer) << "no answer within 500 ms";
  EXPECT_LT(*answer, 100ms);
  EXPECT_EQ(viewer.ShownFrame(), 1) << "the answer came from within the pause";
}

TEST(X11WindowE2eTest, AnUncoveredWindowShowsItsPictureAgainWithin150MsWhileStopped) {
  RunningViewer viewer;
  viewer.Type(XK_slash);  // stops on frame 0 at the next tick
  ASSERT_TRUE(viewer.WaitForFrame(0, 2s));
  for (int round = 0; round < 3; ++round) {
    viewer.x.CoverForAMoment(viewer.window);
    const auto uncovered = Clock::now();
    EXPECT_TRUE(viewer.WaitForFrame(0, 150ms)) << "round " << round;
    EXPECT_LT(Clock::now() - uncovered, 150ms) << "round " << round;
  }
}

TEST(X11WindowE2eTest, EndsTheLaunchersBusyIndicationOnceTheFirstPictureIsUp) {
  XSession listener;
  listener.ListenForStartupMessages();
  const std::string id = "launcher/qov-42 \"test\"\\_TIME7";
  RunningViewer viewer({{"DESKTOP_STARTUP_ID", id}});
  const auto message = listener.WaitForStartupMessage(2s);
  ASSERT_TRUE(message) << "no startup-notification message";
  EXPECT_EQ(*message, "remove: ID=\"launcher/qov-42 \\\"test\\\"\\\\_TIME7\"");
  EXPECT_EQ(viewer.x.Property(viewer.window, "_NET_STARTUP_ID", "UTF8_STRING"), id);
}

TEST(X11WindowE2eTest, SendsNoStartupMessageWhenNotLaunchedWithAnId) {
  XSession listener;
  listener.ListenForStartupMessages();
  RunningViewer viewer(std::map<std::string, std::string>{{"DESKTOP_STARTUP_ID", ""}});
  EXPECT_FALSE(listener.WaitForStartupMessage(300ms));
}

// Switches the test server's keyboard layout, and back when the test ends.
class KeyboardLayout {
 public:
  explicit KeyboardLayout(const std::string& layout) { Switch(layout); }
  ~KeyboardLayout() { Switch("us"); }

  static void Switch(const std::string& layout) {
    const std::string command =
        "setxkbmap -display " + std::string(std::getenv("QOV_E2E_DISPLAY")) + " " + layout;
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot run " + command);
  }
};

TEST(X11WindowE2eTest, KeysTypeTheCharactersOfTheUsersLayout) {
  KeyboardLayout german("de");
  RunningViewer viewer;
  viewer.Type(XK_slash);  // Shift+7 on a German keyboard
  ASSERT_TRUE(viewer.WaitForFrame(0, 2s)) << "\"/\" did not step back";
  EXPECT_EQ(WaitForStableFrame(viewer, 200ms, 2s), 0);
  viewer.Type(XK_asterisk);  // Shift and the key right of Ü
  EXPECT_TRUE(viewer.WaitForFrame(1, 2s)) << "\"*\" did not step forward";
  viewer.Type(XK_minus);  // where a US keyboard has "/"
  EXPECT_TRUE(viewer.WaitForFrame(17, 2s)) << "\"-\" did not run backward";
}

// "-" typed on a German keyboard, then the layout switched to US (where that key is "/") before
// the pause ends: the key still counts as "-", which runs backward, two frames at the first step.
TEST(X11WindowE2eTest, AKeyTypesTheCharacterOfTheLayoutItWasTypedIn) {
  KeyboardLayout german("de");
  RunningViewer viewer;  // returns as frame 1 goes up, at the start of a one-second pause
  const auto paused = Clock::now();
  viewer.Type(XK_minus);
  KeyboardLayout::Switch("us");
  ASSERT_LT(Clock::now() - paused, 800ms) << "the layout was switched too late in the pause";
  ASSERT_EQ(viewer.ShownFrame(), 1) << "the pause ended before the layout was switched";
  EXPECT_TRUE(viewer.WaitForFrame(17, 2s)) << "\"-\" typed under the German layout did not run "
                                              "backward";
}

// The layout switched to German while the viewer starts, just after it has read the keymap (by a
// shim preloaded into it): the viewer hears of the change and types "-" where German has it.
TEST(X11WindowE2eTest, ALayoutSwitchedJustAfterTheKeymapWasReadIsTakenUp) {
  KeyboardLayout us("us");
  RunningViewer viewer(std::map<std::string, std::string>{{"LD_PRELOAD", QOV_LAYOUT_SWITCH_SHIM},
                                                          {"QOV_TEST_LAYOUT_AFTER_KEYMAP", "de"}});
  XSession typist;  // knows the layout in force now
  ASSERT_TRUE(typist.HasKey(XK_ssharp)) << "the layout was not switched to German";
  typist.PressKey(XK_minus);  // where a US keyboard has "/"
  EXPECT_TRUE(viewer.WaitForFrame(17, 2s)) << "\"-\" did not run backward";
}

struct DrawingCase {
  const char* name;
  std::vector<std::string> server_options;
  std::string display_prefix;  // before the number: a TCP connection goes to the loopback host
  bool server_as_another_user = false;  // which may not attach the viewer's memory
  // The server and the viewer each in an IPC namespace of its own, as in a container that shares
  // the X socket alone; the server's holds a decoy System V segment under the number that the
  // viewer's own first segment gets.
  bool separate_ipc_namespaces = false;
  bool older_server = false;  // one that offers MIT-SHM 1.1, which takes no descriptors
};

void PrintTo(const DrawingCase& c, std::ostream* out) {
  *out << c.name;
}

class X11DrawingE2eTest : public testing::TestWithParam<DrawingCase> {};

TEST_P(X11DrawingE2eTest, ShowsEveryFrameExactlyStepByStep) {
  const DrawingCase& c = GetParam();
  if ((c.server_as_another_user || c.separate_ipc_namespaces) && geteuid() != 0) {
    GTEST_SKIP() << "starting the X server as another user or in a namespace of its own takes root";
  }
  XServerSettings settings;
  settings.options = c.server_options;
  settings.as_another_user = c.server_as_another_user;
  std::string executable = QOV_EXECUTABLE;
  std::vector<std::string> arguments;
  if (c.separate_ipc_namespaces) {
    settings.launcher = {"/usr/bin/unshare",
                         "--ipc",
                         "/bin/sh",
                         "-c",
                         "ipcmk -M 16777216 >/dev/null && exec \"$@\"",
                         "sh"};
    executable = "/usr/bin/unshare";
    arguments = {"--ipc", QOV_EXECUTABLE};
  }
  PrivateXServer server(settings);
  std::map<std::string, std::string> environment{
      {"DISPLAY", c.display_prefix + ":" + std::to_string(server.number())}};
  if (c.older_server) environment["LD_PRELOAD"] = QOV_OLDER_SHM_LIBRARY;
  RunningViewer viewer(environment, executable, arguments);
  // Playing quickly (the pointer on the picture's bottom-right pixel), then stopped, so that each
  // step key shows the next frame within a tick.
  viewer.x.MovePointer(viewer.window, kBorderWidth + 510, kBorderWidth + 382);
  viewer.x.MovePointer(viewer.window, kBorderWidth + 511, kBorderWidth + 383);
  WatchSteps(viewer, 2, 2s);
  viewer.Type(XK_slash);
  int frame = WaitForStableFrame(viewer, 150ms, 3s);
  ASSERT_NE(frame, -1);
  // Every frame in turn, drawn over the one before it, and a few steps back.
  for (int step = 0; step < kFrameCount + 3; ++step) {
    const bool forward = step < kFrameCount;
    frame = (frame + (forward ? 1 : kFrameCount - 1)) % kFrameCount;
    viewer.Type(forward ? XK_period : XK_slash);
    ASSERT_TRUE(viewer.WaitForFrame(frame, 2s)) << "step " << step << " to frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Servers, X11DrawingE2eTest,
    testing::Values(DrawingCase{"ServerWithoutTheExtension", {"-extension", "MIT-SHM"}, ""},
                    DrawingCase{"RemoteConnection", {"-listen", "tcp", "-ac"}, "127.0.0.1"},
                    DrawingCase{"ServerAsAnotherUser", {"-ac"}, "", true},
                    DrawingCase{"SeparateIpcNamespaces", {}, "", false, true},
                    DrawingCase{"OlderServer", {}, "", false, false, true},
                    DrawingCase{"OlderServerAttachRefused", {"-ac"}, "", true, false, true}),
    [](const auto& test) { return std::string(test.param.name); });

// Drawing paced by the clock alone, where the server tells nothing of the screen's refreshes.
INSTANTIATE_TEST_SUITE_P(PacedByTheClock, X11DrawingE2eTest,
                         testing::Values(DrawingCase{
                             "ServerWithoutPresent", {"-extension", "Present"}, ""}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(X11WindowE2eTest, ASixteenBitDisplayIsRefusedInOneLine) {
  XServerSettings sixteen_bits;
  sixteen_bits.depth = 16;
  PrivateXServer server(sixteen_bits);
  ViewerProcess viewer({{"DISPLAY", server.name()}});
  EXPECT_EQ(viewer.WaitForExit(2s), 1);
  EXPECT_EQ(viewer.Stderr(),
            "qov: the display's default visual (depth 16) is not 24- or 32-bit TrueColor\n");
}

}  // namespace
