// The choice between drawing a tick's picture now and waiting for the next refresh.
#include "shell/x11/refresh_pacer.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace {

using Clock = RefreshPacer::Clock;
// Marks no drawing, or no due time; no picture index or millisecond in the cases is negative.
constexpr int kNone = -1;

// DueAt only asks when the clock would next draw; it makes no drawing.
enum class Event { Offer, Refreshed, Due, DueAt };

// At `ms`: offers picture `picture`, or hears of a refresh, or lets time pass (Due); `expected` is
// the picture drawn then (kNone for none), or for DueAt the millisecond given (kNone for none).
struct Step {
  // Which of the pacer's calls the step makes, or DueAt for asking the due time.
  Event event;
  int ms;
  // Index into the pictures, read only by Offer.
  int picture;
  int expected;
};

// A named sequence of steps, replayed in order on one fresh pacer.
struct PacingCase {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const PacingCase& c, std::ostream* out) {
  *out << c.name;
}

// The refresh interval, and the longer wait for word asked for by number.
constexpr RefreshPacer::Waits kWaits{std::chrono::milliseconds(100),
                                     std::chrono::milliseconds(150)};

class RefreshPacerTest : public testing::TestWithParam<PacingCase> {};

// Offers, hears of a refresh or lets time pass, as the step says; returns the drawing made.
std::optional<RefreshPacer::Drawing> Act(RefreshPacer& pacer,
                                         const std::array<Picture, 4>& pictures, const Step& step) {
  // Milliseconds from the clock's epoch, so due times convert back to the steps' own numbers.
  const Clock::time_point now = Clock::time_point{} + std::chrono::milliseconds(step.ms);
  switch (step.event) {
    case Event::Offer:
      // A drawing refers to one of these array elements, so its address tells which picture was
      // drawn.
      return pacer.Offer(pictures[std::size_t(step.picture)], now);
    case Event::Refreshed:
      return pacer.Refreshed(now);
    case Event::Due:
      return pacer.Due(now);
    case Event::DueAt:
      // DueAt is answered by the caller; here it gives no drawing.
      break;
  }
  return std::nullopt;
}

TEST_P(RefreshPacerTest, DrawsAtMostOncePerRefreshTheNewestPicture) {
  // The pictures are alike; only their addresses tell them apart, so drawing the same picture
  // again means the same element.
  const std::array<Picture, 4> pictures{};
  // kWaits gives 100 ms between drawings without word of a refresh, and 150 ms for the next after
  // word.
  RefreshPacer pacer(kWaits);
  for (std::size_t at = 0; at < GetParam().steps.size(); ++at) {
    const Step& step = GetParam().steps[at];
    int result = kNone;
    if (step.event == Event::DueAt) {
      const auto due = pacer.DueAt();
      // Truncated to whole milliseconds; every due time in the cases falls on one.
      result = due ? int((*due - Clock::time_point{}) / std::chrono::milliseconds(1)) : kNone;
    } else if (const auto drawn = Act(pacer, pictures, step)) {
      // Pointer difference gives the index of the picture drawn.
      result = static_cast<int>(&drawn->picture - pictures.data());
    }
    EXPECT_EQ(result, step.expected) << "step " << at;
  }
}

constexpr Event kOffer = Event::Offer, kRefreshed = Event::Refreshed, kDue = Event::Due,
                kDueAt = Event::DueAt;

// Due times follow kWaits: with no word, the last drawing plus 100 ms (drawn at 0, due at 100);
// after word, the drawing plus 150 (word at 16, due at 166), and a drawing by the clock brings
// back 100 (166, then 266). An Offer at or past the due time draws at once, as at 200, and the
// newest offer replaces any that waited.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshPacerTest,
    testing::Values(PacingCase{"TheFirstPictureAtOnce", {{kOffer, 0, 0, 0}, {kDueAt, 0, 0, kNone}}},
                    PacingCase{
                        "APictureOnScreenIsNotDrawnAgain",
                        {{kOffer, 0, 0, 0}, {kRefreshed, 16, 0, kNone}, {kOffer, 20, 0, kNone}}},
                    PacingCase{"ASecondPictureWithinTheRefreshWaitsForIt",
                               {{kOffer, 0, 0, 0}, {kOffer, 1, 1, kNone}, {kRefreshed, 16, 0, 1}}},
                    PacingCase{"OnlyTheNewestOfThoseThatWaitedIsDrawn",
                               {{kOffer, 0, 0, 0},
                                {kOffer, 1, 1, kNone},
                                {kOffer, 2, 2, kNone},
                                {kOffer, 3, 3, kNone},
                                {kRefreshed, 16, 0, 3},
                                {kRefreshed, 33, 0, kNone}}},
                    PacingCase{"OneDrawingEachRefreshWhileTicksComeFaster",
                               {{kOffer, 0, 0, 0},
                                {kOffer, 5, 1, kNone},
                                {kRefreshed, 16, 0, 1},
                                {kOffer, 17, 2, kNone},
                                {kOffer, 20, 3, kNone},
                                {kRefreshed, 33, 0, 3}}},
                    PacingCase{"AfterAQuietMomentAtOnce",
                               {{kOffer, 0, 0, 0}, {kRefreshed, 16, 0, kNone}, {kOffer, 40, 1, 1}}},
                    PacingCase{"BackToThePictureOnScreenDropsTheOneThatWaited",
                               {{kOffer, 0, 0, 0},
                                {kOffer, 1, 1, kNone},
                                {kOffer, 2, 0, kNone},
                                {kRefreshed, 16, 0, kNone},
                                {kOffer, 17, 1, 1}}},
                    PacingCase{"WithoutWordOfTheRefreshTheClockStandsIn",
                               {{kOffer, 0, 0, 0},
                                {kDueAt, 0, 0, kNone},
                                {kOffer, 1, 1, kNone},
                                {kDueAt, 1, 0, 100},
                                {kDue, 99, 0, kNone},
                                {kDue, 100, 0, 1},
                                {kDueAt, 100, 0, kNone},
                                {kOffer, 150, 2, kNone},
                                {kOffer, 200, 3, 3}}},
                    PacingCase{"AfterWordTheClockWaitsLongerForTheNext",
                               {{kOffer, 0, 0, 0},
                                {kOffer, 1, 1, kNone},
                                {kRefreshed, 16, 0, 1},
                                {kOffer, 17, 2, kNone},
                                {kDueAt, 17, 0, 166},
                                {kDue, 165, 0, kNone},
                                {kDue, 166, 0, 2},
                                {kOffer, 200, 3, kNone},
                                {kDueAt, 200, 0, 266}}},
                    PacingCase{"AfterAQuietMomentTheClockWaitsOneInterval",
                               {{kOffer, 0, 0, 0},
                                {kRefreshed, 16, 0, kNone},
                                {kOffer, 500, 1, 1},
                                {kOffer, 501, 2, kNone},
                                {kDueAt, 501, 0, 600},
                                {kDue, 600, 0, 2}}}),
    [](const auto& test) { return std::string(test.param.name); });

// Whether a drawing is the first after word of a refresh, and so asks for the refreshes after it
// by number: a tick that comes just after the word with nothing waiting is one too, or the word
// stops coming while pictures keep coming.
struct FollowCase {
  const char* name;
  std::vector<Step> steps;  // the last one draws
  bool after_refresh;
};

void PrintTo(const FollowCase& c, std::ostream* out) {
  *out << c.name;
}

class RefreshPacerFollowTest : public testing::TestWithParam<FollowCase> {};

TEST_P(RefreshPacerFollowTest, TellsWhetherADrawingIsTheFirstAfterWordOfARefresh) {
  const std::array<Picture, 4> pictures{};
  RefreshPacer pacer(kWaits);
  std::optional<bool> after_refresh;  // the last step's drawing's
  for (const Step& step : GetParam().steps) {
    const auto drawn = Act(pacer, pictures, step);
    // Each step overwrites it, so a last step that draws nothing leaves it empty and fails the
    // assertion below.
    after_refresh = drawn ? std::optional(drawn->after_refresh) : std::nullopt;
  }
  ASSERT_TRUE(after_refresh);
  EXPECT_EQ(*after_refresh, GetParam().after_refresh);
}

// ATickLongAfterTheLastWord, 484 ms past the word at 16, is not after it; in
// TheSecondDrawingSinceTheWord the clock draws at 170, the drawing at 20 plus the longer 150, and
// that one is not after word either. A word heard just after a clock drawing, with nothing
// waiting, still makes the next offer draw at once and count as after the refresh.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshPacerFollowTest,
    testing::Values(FollowCase{"TheFirstPicture", {{kOffer, 0, 0, 0}}, false},
                    FollowCase{"APictureThatWaitedForTheWord",
                               {{kOffer, 0, 0, 0}, {kOffer, 1, 1, kNone}, {kRefreshed, 16, 0, 1}},
                               true},
                    FollowCase{"ATickJustAfterAWordWithNothingWaiting",
                               {{kOffer, 0, 0, 0}, {kRefreshed, 16, 0, kNone}, {kOffer, 20, 1, 1}},
                               true},
                    FollowCase{"ATickLongAfterTheLastWord",
                               {{kOffer, 0, 0, 0}, {kRefreshed, 16, 0, kNone}, {kOffer, 500, 1, 1}},
                               false},
                    FollowCase{"TheSecondDrawingSinceTheWord",
                               {{kOffer, 0, 0, 0},
                                {kRefreshed, 16, 0, kNone},
                                {kOffer, 20, 1, 1},
                                {kOffer, 21, 2, kNone},
                                {kDue, 170, 0, 2}},
                               false},
                    FollowCase{"AWordThatCameAfterTheClockStoodIn",
                               {{kOffer, 0, 0, 0},
                                {kOffer, 1, 1, kNone},
                                {kDue, 100, 0, 1},
                                {kRefreshed, 104, 0, kNone},
                                {kOffer, 105, 2, 2}},
                               true}),
    [](const auto& test) { return std::string(test.param.name); });

// Each drawing is made over the picture on screen before it; that is also the one an uncovered
// part shows again, never one that waits.
TEST(RefreshPacerShownTest, IsThePictureDrawnLastAndEachDrawingGoesOverIt) {
  const std::array<Picture, 3> pictures{};
  RefreshPacer pacer(kWaits);
  const Clock::time_point start{};
  // Nothing is shown before the first offer, so the first drawing goes over nothing.
  EXPECT_EQ(pacer.shown(), nullptr);
  const auto first = pacer.Offer(pictures[0], start);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->over, nullptr);
  pacer.Offer(pictures[1], start + std::chrono::milliseconds(1));
  // Both offers fall within the refresh and wait; only the newer is kept.
  pacer.Offer(pictures[2], start + std::chrono::milliseconds(2));
  // While 1 and 2 wait, shown() stays on the picture drawn last.
  EXPECT_EQ(pacer.shown(), &pictures[0]);
  const auto waited = pacer.Refreshed(start + std::chrono::milliseconds(16));
  ASSERT_TRUE(waited);
  EXPECT_EQ(&waited->picture, &pictures[2]);
  // The waited drawing goes over pictures[0], the dropped pictures[1] never having been drawn.
  EXPECT_EQ(waited->over, &pictures[0]);
  EXPECT_EQ(pacer.shown(), &pictures[2]);
}

}  // namespace
