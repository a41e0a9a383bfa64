// The end-to-end tests' main: they run in the X server named by QOV_E2E_DISPLAY (scripts/with-xvfb
// starts one for a whole run); without one, each test program starts a private Xvfb of its own,
// or, where Xvfb is not installed, skips every test and says why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "tests/e2e/private_x_server.h"

// After the tests' headers: Xlib defines macros (None, Bool) that they use as names.
#include <X11/Xlib.h>

namespace {

class TestDisplay : public testing::Environment {
 public:
  void SetUp() override {
    if (std::getenv("QOV_E2E_DISPLAY")) return;
    if (!std::filesystem::exists("/usr/bin/Xvfb")) {
      GTEST_SKIP() << "the end-to-end tests need an X server: Xvfb is not installed "
                      "(apt-get install xvfb) and QOV_E2E_DISPLAY names none";
    }
    server_ = std::make_unique<PrivateXServer>();
    // Keys as typed, without auto-repeat, unless a test asks for it.
    if (Display* display = XOpenDisplay(server_->name().c_str())) {
      XAutoRepeatOff(display);
      XCloseDisplay(display);
    }
    setenv("QOV_E2E_DISPLAY", server_->name().c_str(), 1);
  }
  void TearDown() override { server_.reset(); }

 private:
  std::unique_ptr<PrivateXServer> server_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new TestDisplay);
  return RUN_ALL_TESTS();
}
