#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/server_clock.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "platform/clock.h"
#include "tests/app/lobby/welcome_screen_doubles.h"
#include "tests/app/promotions/promotions_week.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tests/tndpokerlib/promotions/views/views_fixture.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace dailytest {

constexpr int64_t kDay = 86400;
using promotionstest::kMonday;

// The daily-specials item with a week the test sets, besides today's and
// tomorrow's events of the welcome screen's double.
class CDailySpecialsItem : public lobbytest::CDailySpecialsItemDouble {
 public:
  bool GetTomorrowEvent(SEvent& out) override {
    if (!tomorrow) return false;
    out = *tomorrow;
    return true;
  }
  bool GetCurrentWeekEvents(std::vector<SEvent>& out) override {
    out = week;
    return true;
  }
  bool LoadWeekTextures(int32_t week) override { return loadedWeeks.push_back(week), true; }
  const TTndString<char>& GetDayReadMoreLinkId(int32_t day) override {
    dayLink = TTndString<char>::Format("dailySpecialsDay%d", static_cast<int>(day));
    return dayLink;
  }
  const CTndVariant& GetCustomDefData() override { return custom; }
  bool GetEventLeader(int32_t eventId, TTndString<char>& alias, uint64_t& amount) override {
    const auto found = leaders.find(eventId);
    if (found == leaders.end()) return false;
    alias = found->second.first.c_str();
    amount = found->second.second;
    return true;
  }
  int32_t AddLeaderboardWatcher(const TTndString<char>&, int32_t) override { return ++watchersAdded, 0; }

  std::shared_ptr<SEvent> tomorrow;
  std::vector<SEvent> week;
  std::vector<int32_t> loadedWeeks;
  TTndString<char> dayLink;
  CTndVariant custom;
  std::map<int32_t, std::pair<std::string, uint64_t>> leaders;
  int watchersAdded = 0;
};

class CHub : public lobbytest::CHubDouble {
 public:
  bool QueryItemInterface(const char* id, bool, void** out) override {
    if (std::string(id) != tndpokerlib::kDailySpecialsPromotionProviderItemId || !answers) return false;
    *out = static_cast<tndpokerlib::IDailySpecialsPromotionProviderItem*>(&daily);
    return true;
  }
  CDailySpecialsItem daily;
  bool answers = true;
};

inline std::shared_ptr<CDailySpecialsItem::SEvent> Event(int32_t id, int64_t start, int64_t end) {
  auto event = std::make_shared<CDailySpecialsItem::SEvent>();
  event->id = id;
  event->start = static_cast<uint64_t>(start);
  event->end = static_cast<uint64_t>(end);
  event->dayStart = start - start % kDay;
  event->dayEnd = event->dayStart + kDay - 1;
  return event;
}

// The engine on a test window with the promotions view's test layout, a
// service container holding the hub double and a data store whose
// tournaments the test lists, English test texts and a driven wall clock;
// the user's zone is unknown, so times read in CET (+60).
class CDailySpecialsTest : public viewstest::CViewsTest {
 protected:
  void SetUp() override {
    viewstest::CViewsTest::SetUp();
    if (HasFatalFailure()) return;
    platform::clock::UseWallSourceForTests([this] { return m_now; });
    TndServerClockOffset = 0;
    tndpokerlib::TndResetUserTimeZone();
    libvint::TndSetLocalizerOverride(&m_texts);
    m_container->store = &m_store;
    m_formatter.ConfigureForLanguage("en_US");
    m_container->formatter = &m_formatter;
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, m_hub));
    m_installed = std::make_unique<tndpokerlib::testing::CInstalledLobbyContainer>(m_container);
    // The day pictures the pages ask for, as the provider loads them.
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    for (const char* id : {"iconDailySpecialsEvent7", "iconDailySpecialsEvent8", "bannerDailySpecialsEvent3",
                           "bannerDailySpecialsEvent5", "bannerDailySpecialsEventP3"}) {
      CTndVariant record;
      record.SetKey("id", id);
      record.SetKey("file", AssetFile("media/avatars/default.png").c_str());
      ASSERT_TRUE(m_assets->QueueAssetRecord(request, libvint::EAssetKind::kTexture, record));
    }
    ASSERT_TRUE(m_assets->StartLoading());
    ASSERT_EQ(Window(0).WaitFor(m_baseline + 1).size(), m_baseline + 1);
    m_baseline = Window(0).WaitFor(m_baseline + 1).size();
  }
  void TearDown() override {
    m_installed.reset();
    libvint::TndSetLocalizerOverride(nullptr);
    platform::clock::UseSystemWallSource();
    TndServerClockOffset = 0;
    tndpokerlib::TndResetUserTimeZone();
    viewstest::CViewsTest::TearDown();
  }
  CDailySpecialsItem& Daily() { return m_hub->daily; }
  void AddTournament(int64_t time, const char* name) {
    CTndVariant record(TndVariantMap{});
    record.SetKey("time", CTndVariant().SetUInt64(static_cast<uint64_t>(time)));
    record.SetKey("tname", name);
    m_store.tournaments.tournaments.push_back(record);
  }

  int64_t m_now = kMonday + 12 * 3600;
  libvint::CLangLocalizer m_texts;
  std::shared_ptr<CHub> m_hub = std::make_shared<CHub>();
  tndpokerlib::testing::CDataStoreHarness m_harness;
  tndpokerlib::CTalmirDB m_realStore{m_harness.Context()};
  lobbytest::CStoreWithTournaments m_store{&m_realStore};
  tndpokerlib::CTndPokerCurrencyFormatter m_formatter{CTndVariant(), &m_realStore};
  std::shared_ptr<tndpokerlib::testing::CLobbyTestContainer> m_container =
      std::make_shared<tndpokerlib::testing::CLobbyTestContainer>();
  std::unique_ptr<tndpokerlib::testing::CInstalledLobbyContainer> m_installed;
};

}  // namespace dailytest
