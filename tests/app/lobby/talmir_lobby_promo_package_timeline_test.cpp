#include "app/lobby/talmir_lobby_promo_package_timeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "platform/folders.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"

namespace {

using Timeline = CTalmirLobbyPromoPackageTimeline;

constexpr uint64_t kDay = 86400;
constexpr uint64_t kHour = 3600;
// 2026-01-01 00:00:00 UTC.
constexpr uint64_t kBase = 1767225600;

struct SPeriod {
  uint64_t start;
  uint64_t end;
};

// "MD" for a marker with its date, "M-" without, "--" for none; the start,
// then the end of each promotion.
std::string Shown(const std::vector<SPeriod>& promotions, int32_t windowDays = 1) {
  uint64_t first = promotions.front().start;
  uint64_t last = promotions.front().end;
  for (const SPeriod& p : promotions) {
    first = std::min(first, p.start);
    last = std::max(last, p.end);
  }
  Timeline timeline(first, last);
  for (size_t i = 0; i < promotions.size(); ++i)
    timeline.AddPromotion(static_cast<int32_t>(i), promotions[i].start, promotions[i].end);
  timeline.RemoveOverlaps(windowDays);
  std::string shown;
  for (const Timeline::SMarker& marker : timeline.Markers()) {
    if (!shown.empty()) shown += " ";
    shown += marker.showMarker ? "M" : "-";
    shown += marker.showMarker && marker.showDate ? "D" : "-";
  }
  return shown;
}

TEST(PromoPackageTimelineTest, OverlapPassShowsTheMarkersAndDatesThatDoNotCollide) {
  struct SCase {
    const char* what;
    std::vector<SPeriod> promotions;
    int32_t windowDays;
    const char* shown;
  } cases[] = {
      {"two starts on one UTC day: only the first promotion's start",
       {{kBase + 10 * kHour, kBase + 5 * kDay}, {kBase + 12 * kHour, kBase + 8 * kDay}},
       1,
       "MD MD -- MD"},
      {"a start a day after another start keeps its marker, not its date",
       {{kBase, kBase + 8 * kDay}, {kBase + kDay, kBase + 9 * kDay}},
       1,
       "MD M- M- MD"},
      {"an end followed within the window by a start loses its date; the start keeps it",
       {{kBase, kBase + 3 * kDay}, {kBase + 4 * kDay, kBase + 9 * kDay}},
       1,
       "MD M- MD MD"},
      {"the same gap outside the window keeps every date",
       {{kBase, kBase + 3 * kDay}, {kBase + 5 * kDay, kBase + 9 * kDay}},
       1,
       "MD MD MD MD"},
      {"a wider window reaches the same gap",
       {{kBase, kBase + 3 * kDay}, {kBase + 5 * kDay, kBase + 9 * kDay}},
       2,
       "MD M- MD MD"},
      {"one promotion on one day shows neither marker", {{kBase + kHour, kBase + 20 * kHour}}, 1, "-- --"},
      {"one promotion over several days shows both", {{kBase, kBase + 5 * kDay}}, 1, "MD MD"},
      {"an end the day after its start hides its date", {{kBase, kBase + kDay + 5 * kHour}}, 1, "MD M-"},
  };
  for (const SCase& c : cases) EXPECT_EQ(Shown(c.promotions, c.windowDays), c.shown) << c.what;
}

TEST(PromoPackageTimelineTest, SharesScaleAndPositionsOfThePackagePeriod) {
  const Timeline timeline(kBase, kBase + 10 * kDay);
  ASSERT_TRUE(timeline.Valid());
  const Timeline::SShares shares = timeline.SharesOf(kBase + 2 * kDay, kBase + 7 * kDay);
  EXPECT_FLOAT_EQ(shares.start, 0.2f);
  EXPECT_FLOAT_EQ(shares.end, 0.3f);
  EXPECT_FLOAT_EQ(shares.width, 0.5f);
  EXPECT_FLOAT_EQ(timeline.PositionOf(static_cast<int64_t>(kBase)), 0.0f);
  EXPECT_FLOAT_EQ(timeline.PositionOf(static_cast<int64_t>(kBase + 10 * kDay)), 1.0f);
  struct SScale {
    uint64_t length;
    int32_t unit;
    int32_t count;
  } scales[] = {{10 * kDay, 1, 10},
                {10 * kDay + 12 * kHour, 1, 11},
                {10 * kDay + 11 * kHour, 1, 10},
                {10 * kDay, 2, 5},
                {10 * kDay, 0, 10}};
  for (const SScale& s : scales)
    EXPECT_EQ(Timeline(kBase, kBase + s.length).ScaleCount(s.unit), s.count) << s.length << " / " << s.unit;
}

TEST(PromoPackageTimelineTest, AnEmptyPeriodPlacesEverythingAtZero) {
  for (const uint64_t end : {kBase, kBase - kDay}) {
    const Timeline timeline(kBase, end);
    EXPECT_FALSE(timeline.Valid());
    const Timeline::SShares shares = timeline.SharesOf(kBase, kBase);
    EXPECT_EQ(shares.start, 0.0f);
    EXPECT_EQ(shares.end, 0.0f);
    EXPECT_EQ(shares.width, 0.0f);
    EXPECT_EQ(timeline.PositionOf(static_cast<int64_t>(kBase)), 0.0f);
    EXPECT_EQ(timeline.ScaleCount(1), 0);
  }
}

TEST(PromoPackageTimelineTest, TheBoundariesOfAPromotionAreLive) {
  const uint64_t start = kBase + kDay;
  const uint64_t end = kBase + 3 * kDay;
  struct SCase {
    int64_t now;
    Timeline::EStatus status;
  } cases[] = {{static_cast<int64_t>(start) - 1, Timeline::kComing},
               {static_cast<int64_t>(start), Timeline::kLive},
               {static_cast<int64_t>(end), Timeline::kLive},
               {static_cast<int64_t>(end) + 1, Timeline::kFinished}};
  for (const SCase& c : cases) EXPECT_EQ(Timeline::StatusAt(c.now, start, end), c.status) << c.now;
}

TEST(PromoPackageTimelineTest, DatesAreTheUtcDayWithTheMonthsAbbreviation) {
  libvint::CLangLocalizer texts;
  ASSERT_TRUE(texts.LoadFile((platform::folders::ExecutableDirectory() + "/assets/lobby/language/en_US.txt").c_str(),
                             "en_US", false));
  libvint::TndSetLocalizerOverride(&texts);
  tndpokerlib::TndForgetLobbyHelperLookups();
  EXPECT_EQ(Timeline::DateLabel(kBase + 23 * kHour + 59 * 60), "Jan 1") << "the UTC day, not the local one";
  EXPECT_EQ(Timeline::DateLabel(kBase + 45 * kDay), "Feb 15");
  EXPECT_EQ(Timeline::DayOf(kBase + 23 * kHour), static_cast<int64_t>(kBase));
  libvint::TndSetLocalizerOverride(nullptr);
  tndpokerlib::TndForgetLobbyHelperLookups();
}

}  // namespace
