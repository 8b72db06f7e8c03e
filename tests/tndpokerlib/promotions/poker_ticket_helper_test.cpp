#include "tndpokerlib/promotions/views/poker_ticket_helper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/time_lengths.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_texts.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/talmir_db.h"

namespace tndpokerlib {
namespace {

CTndVariant ParseJsonText(const char* text) { return testing::ParseJson(text); }

// 2026-11-20 12:00:00 UTC on the fake server clock.
constexpr int64_t kServerNow = 1795176000;
constexpr int64_t kMinute = 60;
using tndtest::kDay;
using tndtest::kHour;

// The helper over the project's English texts, a real configuration table
// and a fake server clock.
class TicketHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(texts.loaded);
    helper.SetClock([this] { return now; });
  }

  ITndCommonDBAppConfigTable* Configure(const std::string& json) {
    config = FindTable<ITndCommonDBAppConfigTable>(store.get(), kAppConfigTableGuid);
    if (config == nullptr || !config->Update(json)) return nullptr;
    return config;
  }
  void InitWith(ITndCommonDBAppConfigTable* table) {
    const auto ids = CTndPokerTicketHelper::ContainerTextIds();
    ASSERT_TRUE(helper.Init(&ids, &texts.texts, table));
  }

  testing::CLobbyTexts texts;
  testing::CDataStoreHarness harness;
  std::unique_ptr<CTalmirDB> store = std::make_unique<CTalmirDB>(harness.Context());
  ITndCommonDBAppConfigTable* config = nullptr;
  CTndPokerTicketHelper helper;
  int64_t now = kServerNow;
};

TEST_F(TicketHelperTest, LabelAndValueFollowTheTimeLeftAcrossTheLimits) {
  ASSERT_NO_FATAL_FAILURE(InitWith(nullptr));
  struct SCase {
    const char* what;
    int64_t left;
    const char* label;
    const char* text;
  };
  const SCase cases[] = {
      {"90 minutes", 90 * kMinute, "Expires in", "2 hours"},
      {"one second", 1, "Expires in", "1 hours"},
      {"47 h 59 min", 47 * kHour + 59 * kMinute, "Expires in", "48 hours"},
      {"48 h", 48 * kHour, "Expires in", "2 days"},
      {"29 days 1 h", 29 * kDay + kHour, "Expires in", "30 days"},
      // 30 days from 2026-11-20 12:00 is 2026-12-20 12:00 UTC.
      {"30 days", 30 * kDay, "Expires", "Dec 20"},
      {"expiring now", 0, "Expires", "Nov 20"},
      // One day ago: the usual label and the date of the expiry.
      {"expired", -kDay, "Expires", "Nov 19"},
  };
  for (const SCase& c : cases) {
    const uint64_t expiry = static_cast<uint64_t>(kServerNow + c.left);
    EXPECT_EQ(helper.GetExpirationLabel(expiry).c_str(), std::string(c.label)) << c.what;
    EXPECT_EQ(helper.GetExpirationText(expiry).c_str(), std::string(c.text)) << c.what;
  }
}

TEST_F(TicketHelperTest, TheDateIsTheUtcCalendarDate) {
  ASSERT_NO_FATAL_FAILURE(InitWith(nullptr));
  // 2027-01-01 00:30 UTC is still 31 December west of Greenwich.
  const char* zone = std::getenv("TZ");
  const std::string kept = zone != nullptr ? zone : "";
  setenv("TZ", "America/New_York", 1);
  tzset();
  EXPECT_EQ(std::string(helper.GetExpirationText(1798763400).c_str()), "Jan 1");
  if (zone != nullptr)
    setenv("TZ", kept.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
  // Far beyond year 9999 the breakdown stops at its last day instead of failing.
  EXPECT_EQ(std::string(helper.GetExpirationText(UINT64_MAX).c_str()), "Dec 31");
}

TEST_F(TicketHelperTest, ConfiguredLimitsApplyOnlyWhenTheyMakeSense) {
  struct SCase {
    const char* json;
    int32_t hours;
    int32_t days;
  };
  const SCase cases[] = {
      {R"({"ticketExpirationLabelHoursLimit": 0, "ticketExpirationLabelDaysLimit": 2})", 48, 30},
      {R"({"ticketExpirationLabelHoursLimit": -5})", 48, 30},
      {R"({"ticketExpirationLabelDaysLimit": 3})", 48, 3},
      {R"({"ticketExpirationLabelHoursLimit": 12, "ticketExpirationLabelDaysLimit": "7 days"})", 12, 7},
      {R"({"ticketExpirationLabelHoursLimit": "lots", "ticketExpirationLabelDaysLimit": {"x": 1}})", 48, 30},
      // Beyond ten years the seconds compared would overflow: clamped.
      {R"({"ticketExpirationLabelHoursLimit": 3000000000, "ticketExpirationLabelDaysLimit": 3000000000})", 87600, 3650},
      {R"({"ticketExpirationLabelHoursLimit": 1e300, "ticketExpirationLabelDaysLimit": "99999999999999"})", 87600,
       3650},
      {R"({"ticketExpirationLabelDaysLimit": 4294967298})", 48, 3650},
  };
  for (const SCase& c : cases) {
    CTndPokerTicketHelper fresh;
    ITndCommonDBAppConfigTable* table = Configure(c.json);
    ASSERT_NE(table, nullptr) << c.json;
    EXPECT_TRUE(fresh.Init(nullptr, nullptr, table));
    EXPECT_EQ(fresh.GetHoursLimit(), c.hours) << c.json;
    EXPECT_EQ(fresh.GetDaysLimit(), c.days) << c.json;
  }
  // A 12-hour limit: 13 hours left is given in days.
  ASSERT_NO_FATAL_FAILURE(InitWith(Configure(R"({"ticketExpirationLabelHoursLimit": 12})")));
  EXPECT_EQ(std::string(helper.GetExpirationText(kServerNow + 13 * kHour).c_str()), "1 days");
}

TEST_F(TicketHelperTest, AnEmptyValueTextFallsBackToTheDate) {
  CTndPokerTicketHelper::STextIds ids = CTndPokerTicketHelper::ContainerTextIds();
  ids.hoursValueId = "lobby.ticketsView.noSuchText";
  ASSERT_TRUE(helper.Init(&ids, &texts.texts, nullptr));
  EXPECT_EQ(std::string(helper.GetExpirationText(kServerNow + kHour).c_str()), "Nov 20");
  EXPECT_EQ(std::string(helper.GetExpirationLabel(kServerNow + kHour).c_str()), "Expires in");
}

TEST_F(TicketHelperTest, TextsFollowTheLanguageAndAreEmptyBeforeInit) {
  EXPECT_EQ(std::string(helper.GetExpirationLabel(kServerNow + kHour).c_str()), "");
  EXPECT_EQ(std::string(helper.GetExpirationText(kServerNow + kHour).c_str()), " 20");
  ASSERT_NO_FATAL_FAILURE(InitWith(nullptr));
  ASSERT_TRUE(texts.texts.LoadBuffer(R"({lobby: {ticketsView: {expiresInLabel: "Bientot"}}})", "fr_FR", true));
  // Same language without force: kept; a new language: resolved again.
  helper.UpdateTexts(false);
  EXPECT_EQ(std::string(helper.GetExpirationLabel(kServerNow + kHour).c_str()), "Bientot");
  EXPECT_EQ(std::string(helper.GetExpirationText(kServerNow + kHour).c_str()), " 20");
}

// The container hears of no language loaded before its window callback is
// in place: a read after the load still gets the language's texts.
TEST_F(TicketHelperTest, ALanguageLoadedAfterInitIsTakenAtTheNextRead) {
  libvint::CLangLocalizer later;
  const auto ids = CTndPokerTicketHelper::ContainerTextIds();
  ASSERT_TRUE(helper.Init(&ids, &later, nullptr));
  EXPECT_EQ(std::string(helper.GetExpirationLabel(kServerNow + kHour).c_str()), "");
  ASSERT_TRUE(later.LoadBuffer(R"({lobby: {ticketsView: {expiresInLabel: "Soon", expiresInLessHoursValue: "{0} h"}}})",
                               "en_GB", false));
  EXPECT_EQ(std::string(helper.GetExpirationLabel(kServerNow + kHour).c_str()), "Soon");
  EXPECT_EQ(std::string(helper.GetExpirationText(kServerNow + kHour).c_str()), "1 h");
}

// The container hears of no file loaded before its window exists: the
// helper follows every file its localizer loads, one of the same language too.
TEST_F(TicketHelperTest, EveryFileTheLocalizerLoadsIsTaken) {
  libvint::CLangLocalizer later;
  ASSERT_TRUE(later.LoadBuffer(R"({startup: {title: "Start"}})", "en_US", false));
  const auto ids = CTndPokerTicketHelper::ContainerTextIds();
  ASSERT_TRUE(helper.Init(&ids, &later, nullptr));
  EXPECT_EQ(std::string(helper.GetExpirationLabel(kServerNow + kHour).c_str()), "");
  ASSERT_TRUE(later.LoadBuffer(R"({lobby: {ticketsView: {expiresInLabel: "Soon", expiresInLessHoursValue: "{0} h"}}})",
                               "en_US", true));
  EXPECT_EQ(std::string(helper.GetExpirationLabel(kServerNow + kHour).c_str()), "Soon");
  EXPECT_EQ(std::string(helper.GetExpirationText(kServerNow + kHour).c_str()), "1 h");
  // Texts added without a file load (no event) are taken at the next read while missing.
  libvint::CLangLocalizer added;
  ASSERT_TRUE(helper.Init(&ids, &added, nullptr));
  EXPECT_EQ(std::string(helper.GetExpirationLabel(kServerNow + 40 * kDay).c_str()), "");
  ASSERT_TRUE(added.AddTexts(ParseJsonText(R"({"lobby": {"ticketsView": {"expDayShort": "Until"}}})"), ""));
  EXPECT_EQ(std::string(helper.GetExpirationLabel(kServerNow + 40 * kDay).c_str()), "Until");
  // Moved to another localizer, the helper no longer follows this one.
  ASSERT_TRUE(helper.Init(&ids, &texts.texts, nullptr));
  ASSERT_TRUE(later.LoadBuffer(R"({lobby: {ticketsView: {expiresInLabel: "Later"}}})", "en_US", true));
  EXPECT_EQ(std::string(helper.GetExpirationLabel(kServerNow + kHour).c_str()), "Expires in");
}

// The lists read the texts on the render thread while a language loads on
// the message thread (clean under ThreadSanitizer).
TEST_F(TicketHelperTest, ReadersRaceALanguageChangeSafely) {
  ASSERT_NO_FATAL_FAILURE(InitWith(nullptr));
  std::thread reader([this] {
    for (int i = 0; i < 2000; ++i) {
      const auto label = helper.GetExpirationLabel(kServerNow + kHour);
      const auto text = helper.GetExpirationText(kServerNow + 40 * kDay);
      ASSERT_FALSE(text.empty());
    }
  });
  for (int i = 0; i < 200; ++i) helper.UpdateTexts(true);
  reader.join();
}

TEST_F(TicketHelperTest, FourReadersRaceLanguageReloads) {
  ASSERT_NO_FATAL_FAILURE(InitWith(nullptr));
  const std::string path = std::string(TND_TEST_DATA_DIR) + "/../../assets/lobby/language/en_US.txt";
  std::vector<std::thread> readers;
  for (int r = 0; r < 4; ++r) {
    readers.emplace_back([this, r] {
      for (int i = 0; i < 1000; ++i) {
        const auto label = helper.GetExpirationValue(kServerNow + (r + 1) * kHour);
        ASSERT_FALSE(label.empty());
        ASSERT_FALSE(helper.GetExpirationText(kServerNow + 40 * kDay).empty());
      }
    });
  }
  // Each load raises the localizer's event, which resolves the helper's texts again.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(texts.texts.LoadFile(path.c_str(), i % 2 ? "en_US" : "en_GB", true));
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(std::string(helper.GetExpirationValue(kServerNow + 90 * kMinute).c_str()), "2 hours");
}

TEST(TicketHelperInstanceTest, OneInstanceForTheProcess) {
  EXPECT_EQ(&CTndPokerTicketHelper::GetInstance(), &CTndPokerTicketHelper::GetInstance());
}

}  // namespace
}  // namespace tndpokerlib
