// Choosing the windowing backend from the environment.
#include "shell/backend_choice.h"

#include <gtest/gtest.h>

#include "shell/platform_error.h"

namespace {

struct ChoiceCase {
  const char* name;
  DisplayEnvironment environment;
  std::optional<Backend> backend;  // nothing: no display at all
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
  *out << c.name;
}

class BackendChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(BackendChoiceTest, ChoosesX11WhereverAnXDisplayIsOfferedAndWaylandWhereOnlyItIs) {
  if (GetParam().backend) {
    EXPECT_EQ(ChooseBackend(GetParam().environment), *GetParam().backend);
  } else {
    EXPECT_THROW(ChooseBackend(GetParam().environment), PlatformError);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Environments, BackendChoiceTest,
    testing::Values(ChoiceCase{"XOnly", {":0", ""}, Backend::X11},
                    ChoiceCase{"XAndWayland", {":0", "wayland-0"}, Backend::X11},
                    ChoiceCase{"WaylandOnly", {"", "wayland-0"}, Backend::Wayland},
                    ChoiceCase{"Nothing", {"", ""}, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
