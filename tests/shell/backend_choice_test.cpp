// Choosing the order of the windowing backends from the environment, and falling back on the next
// one when one cannot be had.
#include "shell/backend_choice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "shell/backend_fallback.h"
#include "tests/support/fake_window_system.h"

namespace {

// An environment given by its two strings, and the backend order BackendOrder must return for it.
struct OrderCase {
  const char* name;
  DisplayEnvironment environment;
  std::vector<Backend> order;  // empty: no display at all
};

// Prints only the name, so a failing case is named rather than dumped field by field.
void PrintTo(const OrderCase& c, std::ostream* out) {
  *out << c.name;
}

class BackendOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(BackendOrderTest, WaylandFirstWhereverItIsNamedThenX11) {
  // An empty expected order marks the case where BackendOrder must throw PlatformError instead of
  // returning.
  if (GetParam().order.empty()) {
    EXPECT_THROW(BackendOrder(GetParam().environment), PlatformError);
  } else {
    EXPECT_EQ(BackendOrder(GetParam().environment), GetParam().order);
  }
}

// Both strings empty is the only throwing case; the second string alone gives Wayland alone, the
// first alone X11 alone, and both give Wayland before X11.
INSTANTIATE_TEST_SUITE_P(
    Environments, BackendOrderTest,
    testing::Values(OrderCase{"XOnly", {":0", ""}, {Backend::X11}},
                    OrderCase{"XAndWayland", {":0", "wayland-0"}, {Backend::Wayland, Backend::X11}},
                    OrderCase{"WaylandOnly", {"", "wayland-0"}, {Backend::Wayland}},
                    OrderCase{"Nothing", {"", ""}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

// What opening a backend does in a case: opens it, or fails (unfit or not) with a reason.
struct Outcome {
  // Fails throws PlatformError and Unfit throws UnfitBackend, both carrying reason; the cases
  // expect a told line only when an Unfit backend is followed by one that opens.
  enum Kind { Opens, Fails, Unfit } kind = Opens;
  const char* reason = "";
};

// told holds the lines the tell callback must receive; error is checked only when opened is empty.
struct FallbackCase {
  const char* name;
  std::vector<Backend> order;
  std::map<Backend, Outcome> outcomes;
  std::optional<Backend> opened;  // nothing: the one-line error below
  std::string error;
  std::vector<std::string> told;
};

void PrintTo(const FallbackCase& c, std::ostream* out) {
  *out << c.name;
}

class BackendFallbackTest : public testing::TestWithParam<FallbackCase> {};

TEST_P(BackendFallbackTest, OpensTheFirstThatCanBeHadOrNamesEveryReasonInOneLine) {
  std::vector<Backend> tried;
  std::vector<bool> another_left;
  std::vector<std::string> told;
  std::optional<Backend> opened;
  // The fake opener records each backend tried and the flag it was given, then acts out the case's
  // Outcome; outcomes.at throws for a backend the case gives no outcome.
  const auto open = [&](Backend backend, bool more) -> std::unique_ptr<WindowSystem> {
    tried.push_back(backend);
    another_left.push_back(more);
    const Outcome outcome = GetParam().outcomes.at(backend);
    if (outcome.kind == Outcome::Fails) throw PlatformError(outcome.reason);
    if (outcome.kind == Outcome::Unfit) throw UnfitBackend(outcome.reason);
    opened = backend;
    return std::make_unique<FakeWindowSystem>();
  };
  const auto tell = [&](const std::string& line) { told.push_back(line); };

  // With an expected backend, the call must return a window system and the opener must have
  // succeeded for exactly that backend.
  if (GetParam().opened) {
    EXPECT_NE(OpenFirstAvailable(GetParam().order, open, tell), nullptr);
    EXPECT_EQ(opened, GetParam().opened);
  } else {
    // Otherwise the call must throw PlatformError whose message joins the reasons in order with ";
    // ".
    try {
      OpenFirstAvailable(GetParam().order, open, tell);
      ADD_FAILURE() << "opened " << int(*opened);
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.what(), GetParam().error);
    }
  }
  EXPECT_EQ(told, GetParam().told);
  // Each backend is tried once, in order, until one opens; only the last has none left after it.
  const std::size_t opened_at =
      GetParam().opened ? std::size_t(std::ranges::find(GetParam().order, *GetParam().opened) -
                                      GetParam().order.begin())
                        : GetParam().order.size() - 1;
  // opened_at is the expected backend's index, or the last index when none opens, so FirstOpens
  // expects one attempt and StaleWaylandGivesX two.
  EXPECT_EQ(tried.size(), opened_at + 1);
  // The attempts must match the start of the order, element by element.
  EXPECT_TRUE(std::equal(tried.begin(), tried.end(), GetParam().order.begin()));
  // The flag must be true for every attempt except one made at the order's last position.
  for (std::size_t at = 0; at < another_left.size(); ++at) {
    EXPECT_EQ(another_left[at], at + 1 < GetParam().order.size()) << "attempt " << at;
  }
}

// kOpens is the default Outcome: Opens with an empty reason.
constexpr Outcome kOpens{};
constexpr Outcome kStaleWayland{Outcome::Fails, "cannot connect to the Wayland compositor 'w'"};
constexpr Outcome kStaleX{Outcome::Fails, "cannot open display ':9'"};
constexpr Outcome kUndecorated{Outcome::Unfit, "no title bar"};
const std::vector<Backend> kBoth{Backend::Wayland, Backend::X11};

// An Unfit reason is told with "; using the X display instead" only when X11 then opens; when X11
// fails too, it is joined into the error like any other reason.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, BackendFallbackTest,
    testing::Values(
        FallbackCase{"FirstOpens", kBoth, {{Backend::Wayland, kOpens}}, Backend::Wayland, "", {}},
        FallbackCase{"StaleWaylandGivesX",
                     kBoth,
                     {{Backend::Wayland, kStaleWayland}, {Backend::X11, kOpens}},
                     Backend::X11,
                     "",
                     {}},
        FallbackCase{"UnfitWaylandGivesXAndSaysWhy",
                     kBoth,
                     {{Backend::Wayland, kUndecorated}, {Backend::X11, kOpens}},
                     Backend::X11,
                     "",
                     {"no title bar; using the X display instead"}},
        FallbackCase{"BothFailNamingBoth",
                     kBoth,
                     {{Backend::Wayland, kStaleWayland}, {Backend::X11, kStaleX}},
                     std::nullopt,
                     "cannot connect to the Wayland compositor 'w'; cannot open display ':9'",
                     {}},
        FallbackCase{"UnfitThenFailingNamesBoth",
                     kBoth,
                     {{Backend::Wayland, kUndecorated}, {Backend::X11, kStaleX}},
                     std::nullopt,
                     "no title bar; cannot open display ':9'",
                     {}},
        FallbackCase{"TheOnlyOneFailsWithItsOwnReason",
                     {Backend::X11},
                     {{Backend::X11, kStaleX}},
                     std::nullopt,
                     "cannot open display ':9'",
                     {}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
