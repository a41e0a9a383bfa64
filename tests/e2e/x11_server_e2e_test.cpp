// The X11 window with what different X servers offer or refuse: a connection refused for want of
// authorisation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/private_x_server.h"
#include "tests/e2e/running_viewer.h"

namespace {

TEST(X11ServerE2eTest, ARefusedConnectionIsOneLineWithTheServersReason) {
  XServerSettings settings;
  settings.with_authorization = true;
  PrivateXServer server(settings);
  ViewerProcess viewer({{"DISPLAY", server.name()}, {"XAUTHORITY", "/nonexistent"}});
  EXPECT_EQ(viewer.WaitForExit(2s), 1);
  EXPECT_EQ(viewer.Stderr(), "qov: cannot open display '" + server.name() +
                                 "': the X server refused the connection: Authorization required, "
                                 "but no authorization protocol specified\n");
}

}  // namespace
