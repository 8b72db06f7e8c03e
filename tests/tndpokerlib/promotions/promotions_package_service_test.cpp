#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/record_members.h"
#include "tests/support/null_promotions_hub.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/packages/promotions_package_service.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;

// The hub as the packages ask it: monetary or not, opt-ins known or not,
// and the opt-in state of each category (the empty one is the global state).
class COptInHub : public tndtest::CNullPromotionsHub {
 public:
  bool IsMonetary(const TTndString<char>&) override { return monetary.load(); }
  bool AreOptInsKnown() override { return known.load(); }
  int32_t GetOptInState(const TTndString<char>& category) override {
    const std::lock_guard lock(m_mutex);
    auto found = states.find(category.c_str());
    return found == states.end() ? 0 : found->second;
  }
  void SetState(const std::string& category, int32_t state) {
    const std::lock_guard lock(m_mutex);
    states[category] = state;
  }
  std::atomic<bool> monetary{true};
  std::atomic<bool> known{false};

 private:
  std::mutex m_mutex;
  std::map<std::string, int32_t> states;
};

// Three packages that survive Init among seven that do not: an overlap, a
// touching range, one whose only item lies outside it, an expired and a
// reversed one. The client configuration overrides the first's end and an
// item's start, but not its values.
constexpr const char* kPackages = R"({"promoPackageService": {"packages": [
    {"start": 3500, "end": 4500, "title": "second", "items": [{"promotionId": "pB", "title": "b1"}]},
    {"start": 1000, "end": 1800, "title": "first", "items": [
        {"title": "a1"},
        {"start": 1200, "end": 2500, "title": "a2", "promotionId": "pA"},
        {"start": 2500, "end": 3000, "title": "outside"}]},
    {"start": 1500, "end": 2500, "title": "overlaps first", "items": [{}]},
    {"start": 4500, "end": 4800, "title": "touches second", "items": [{}]},
    {"start": 4900, "end": 4950, "title": "no item inside", "items": [{"start": 100, "end": 200}]},
    {"start": 4950, "end": 6000, "title": "third", "monetaryOnly": true, "nonMonetaryOnly": true, "items": [
        {"title": "c1", "monetaryOnly": true}, {"title": "c2", "nonMonetaryOnly": true}]},
    {"start": 100, "end": 500, "title": "expired", "items": [{}]},
    {"start": 7000, "end": 6500, "title": "reversed", "items": [{}]},
    {"start": "8000", "end": "9000", "title": "text times", "items": "none"}]}})";
constexpr const char* kOverrides = R"({"promoPackageService": {"packages": [
    {}, {"end": "2000", "title": "overridden", "items": [{}, {"start": 1500}]}]}})";

class PromotionsPackageServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_store.tables[kAppConfigTableGuid] = static_cast<ITndCommonDBAppConfigTable*>(&m_config);
    Login("DK", "DK", 0);
  }
  void TearDown() override {
    if (m_service) m_service->Shutdown();
  }

  void Login(const std::string& jurisdiction, const std::string& country, int64_t lastLogin) {
    m_store.Login(R"({"jurisdiction": ")" + jurisdiction + R"(", "country": ")" + country +
                  R"(", "tokendata": {"lastlogin": )" + std::to_string(lastLogin) + "}}");
  }

  STndClientServicesContext Context() {
    STndClientServicesContext context;
    context.store = [this] { return static_cast<ITndPokerAppDB*>(&m_store); };
    context.poster = &m_h.poster;
    context.juggler = [this]() -> libvint::IJuggler* { return &m_h.juggler; };
    context.serverTimeSeconds = [this] { return m_now.load(); };
    context.findService = [this](const char* guid) -> ITndPokerLibService* {
      return std::string(guid) == kPromotionsHelperServiceGuid ? &m_hub : nullptr;
    };
    return context;
  }

  CPromotionsPackageService* Make(const std::string& configuration = kPackages, const std::string& overrides = "") {
    if (!overrides.empty()) {
      EXPECT_TRUE(m_config.Update(overrides));
    }
    m_service = std::make_unique<CPromotionsPackageService>(Context());
    EXPECT_TRUE(m_service->Init(ParseJson(configuration)));
    return m_service.get();
  }

  // "title start-end: item start-end, ..." of each applicable package.
  std::string Applicable() {
    std::vector<SPromotionPackage> out;
    m_service->ComputeApplicablePackages(out);
    std::string text;
    for (const SPromotionPackage& package : out) {
      text += (text.empty() ? "" : " | ") + std::string(TndRecord::TextMember(*package.config, "title").c_str()) + " " +
              std::to_string(package.startTime) + "-" + std::to_string(package.endTime) + ":";
      for (const SPromotionPackageItem& item : package.items)
        text += " " + std::string(TndRecord::TextMember(*item.config, "title").c_str()) + " " +
                std::to_string(item.startTime) + "-" + std::to_string(item.endTime);
    }
    return text;
  }

  // The package messages posted since the last call, as their last digits.
  std::string Posts() {
    const std::vector<testing::SPosted> posted = m_h.poster.Posted();
    std::string ids;
    for (size_t i = m_seen; i < posted.size(); ++i)
      ids += (ids.empty() ? "" : " ") + std::to_string(posted[i].id % 100);
    m_seen = posted.size();
    return ids;
  }

  void Pass(int64_t seconds) {
    for (int64_t i = 0; i < seconds; ++i) {
      ++m_now;
      m_h.juggler.AdvanceTime(1000);
    }
  }

  std::string Value(const char* key) {
    const CTndVariant* value = nullptr;
    if (!m_service->GetPackageValue(key, value)) return "<none>";
    return TndRecord::Text(*value).c_str();
  }

  testing::CDataStoreHarness m_h;
  testing::CPromotionStore m_store;
  CTndCommonDBAppConfigTable m_config{&m_store, m_h.Context()};
  COptInHub m_hub;
  std::atomic<int64_t> m_now{900};
  std::unique_ptr<CPromotionsPackageService> m_service;
  size_t m_seen = 0;
};

TEST_F(PromotionsPackageServiceTest, InitKeepsWhatDoesNotOverlapAndTakesTheOverridesKeyByKey) {
  Make(kPackages, kOverrides);
  EXPECT_EQ(
      "first 1000-2000: a1 1000-2000 a2 1500-2000 | second 3500-4500: b1 3500-4500 | third 4950-6000: c1 4950-6000",
      Applicable());
  m_hub.monetary = false;
  EXPECT_EQ(
      "first 1000-2000: a1 1000-2000 a2 1500-2000 | second 3500-4500: b1 3500-4500 | third 4950-6000: c2 4950-6000",
      Applicable())
      << "both package flags: every player, the items' own flags decide";
}

TEST_F(PromotionsPackageServiceTest, WhoGetsAPackageAsOneTableOfCases) {
  struct SCase {
    const char* name;
    std::string package;
    std::string item;
    const char* jurisdiction;
    const char* country;
    bool monetary;
    bool applies;
  };
  const SCase cases[] = {
      {"nothing asked", "", "", "DK", "DK", true, true},
      {"a listed jurisdiction", R"("jurisdictions": ["SE", "DK"],)", "", "DK", "DK", true, true},
      {"an unlisted one", R"("jurisdictions": ["SE"],)", "", "DK", "DK", true, false},
      {"the exclusion counts only without a list", R"("jurisdictions": ["DK"], "excludeJurisdictions": ["DK"],)", "",
       "DK", "DK", true, true},
      {"an excluded jurisdiction", R"("excludeJurisdictions": ["DK"],)", "", "DK", "DK", true, false},
      {"another one than excluded", R"("excludeJurisdictions": ["DK"],)", "", "SE", "DK", true, true},
      {"a non-text in the list never matches", R"("jurisdictions": [7],)", "", "7", "DK", true, false},
      {"an unlisted country", R"("countries": ["FR"],)", "", "DK", "DK", true, false},
      {"an excluded country", R"("excludeCountries": ["DK"],)", "", "DK", "DK", true, false},
      {"monetary only, a non-monetary player", R"("monetaryOnly": true,)", "", "DK", "DK", false, false},
      {"non-monetary only, a monetary player", R"("nonMonetaryOnly": true,)", "", "DK", "DK", true, false},
      {"the item's own flag without the package's", "", R"("nonMonetaryOnly": true)", "DK", "DK", true, false},
      {"the item's flag unread under the package's", R"("nonMonetaryOnly": true,)", R"("monetaryOnly": true)", "DK",
       "DK", false, true},
      {"the item's jurisdiction list", "", R"("excludeJurisdictions": ["DK"])", "DK", "DK", true, false},
  };
  for (const SCase& c : cases) {
    Login(c.jurisdiction, c.country, 0);
    m_hub.monetary = c.monetary;
    Make(R"({"promoPackageService": {"packages": [{)" + c.package + R"( "start": 1000, "end": 2000, "title": "p",
         "items": [{"title": "i")" +
         (c.item.empty() ? "" : ", ") + c.item + "}]}]}}");
    EXPECT_EQ(c.applies ? "p 1000-2000: i 1000-2000" : "", Applicable()) << c.name;
    m_service->Shutdown();
  }
}

TEST_F(PromotionsPackageServiceTest, OptInStatesHideEverythingOrOneItemOnlyWhileKnown) {
  Make();
  m_hub.SetState("", 2);
  m_hub.SetState("pA", 3);
  m_service->Start();
  EXPECT_EQ(
      "first 1000-1800: a1 1000-1800 a2 1200-1800 | second 3500-4500: b1 3500-4500 | third 4950-6000: c1 4950-6000",
      Applicable())
      << "opt-ins unknown: no state counts";
  m_service->Stop();
  m_hub.known = true;
  m_service->Start();
  EXPECT_EQ("", Applicable()) << "bonuses opted out";
  m_hub.SetState("", 0);
  EXPECT_EQ("first 1000-1800: a1 1000-1800 | second 3500-4500: b1 3500-4500 | third 4950-6000: c1 4950-6000",
            Applicable());
}

TEST_F(PromotionsPackageServiceTest, TimersAnnounceEachPackageAtItsStartAndDropItAtItsEnd) {
  Make(kPackages, kOverrides);
  ASSERT_TRUE(m_service->Start());
  EXPECT_EQ("43", Posts());
  EXPECT_FALSE(m_service->IsPackageActive());
  uint64_t start = 0;
  uint64_t end = 0;
  EXPECT_FALSE(m_service->GetPackageTimes(start, end));
  EXPECT_EQ(0u, m_service->GetItemCount());
  Pass(99);
  EXPECT_EQ("", Posts());
  Pass(1);
  EXPECT_EQ("44", Posts()) << "at the start itself";
  ASSERT_TRUE(m_service->IsPackageActive());
  ASSERT_TRUE(m_service->GetPackageTimes(start, end));
  EXPECT_EQ(1000u, start);
  EXPECT_EQ(2000u, end);
  EXPECT_EQ("first", Value("title")) << "values come from the base configuration";
  EXPECT_EQ(2u, m_service->GetItemCount());
  ASSERT_TRUE(m_service->GetItemTimes(1, start, end));
  EXPECT_EQ(1500u, start);
  EXPECT_FALSE(m_service->GetItemTimes(-1, start, end));
  EXPECT_FALSE(m_service->GetItemTimes(2, start, end));
  const CTndVariant* value = nullptr;
  ASSERT_TRUE(m_service->GetItemValue(1, "promotionId", value));
  EXPECT_EQ("pA", std::string(TndRecord::Text(*value).c_str()));
  ASSERT_TRUE(m_service->GetItemsTimeSpan(start, end));
  EXPECT_EQ(1000u, start);
  EXPECT_EQ(2000u, end);
  Pass(1000);
  EXPECT_EQ("45", Posts()) << "at 2000";
  EXPECT_FALSE(m_service->IsPackageActive());
  Pass(1500);
  EXPECT_EQ("44", Posts()) << "at 3500";
  EXPECT_EQ("second", Value("title"));
  Pass(1000);
  EXPECT_EQ("45", Posts()) << "4500";
  Pass(450);
  EXPECT_EQ("44", Posts()) << "4950";
  Pass(1050);
  EXPECT_EQ("45", Posts()) << "6000, none left";
  Pass(5000);
  EXPECT_EQ("", Posts());
  EXPECT_FALSE(m_service->Stop()) << "without opt-ins the service stopped itself";
}

TEST_F(PromotionsPackageServiceTest, ALoginAfterAPackagesEndAnnouncesAndDropsItAtOnce) {
  Make();
  m_now = 1900;
  ASSERT_TRUE(m_service->Start());
  EXPECT_EQ("43 44", Posts());
  Pass(1);
  EXPECT_EQ("45", Posts()) << "ended at 1800";
  EXPECT_FALSE(m_service->IsPackageActive());
}

TEST_F(PromotionsPackageServiceTest, OptInChangesReworkTheRunningPackage) {
  m_hub.known = true;
  Make();
  m_now = 1000;
  ASSERT_TRUE(m_service->Start());
  EXPECT_EQ("43 44", Posts());
  m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  EXPECT_EQ("", Posts()) << "the same signature";
  m_hub.SetState("pA", 2);
  m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  EXPECT_EQ("46", Posts()) << "an item went, the package stays";
  EXPECT_EQ(1u, m_service->GetItemCount());
  EXPECT_TRUE(m_service->IsPackageActive());

  Login("SE", "SE", 0);
  Make(R"({"promoPackageService": {"packages": [
      {"start": 1000, "end": 1800, "jurisdictions": ["DK"], "title": "dk", "items": [{}]},
      {"start": 2000, "end": 3000, "jurisdictions": ["SE"], "title": "se", "items": [{}]}]}})");
  Login("DK", "DK", 0);
  ASSERT_TRUE(m_service->Start());
  EXPECT_EQ("43 44", Posts());
  Login("SE", "SE", 0);
  m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  EXPECT_EQ("45", Posts()) << "replaced by one not started yet";
  Pass(1000);
  EXPECT_EQ("44", Posts()) << "the new one at its start";
  EXPECT_EQ("se", Value("title"));

  m_hub.SetState("", 3);
  m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  EXPECT_EQ("45", Posts()) << "bonuses blocked: nothing applies";
  EXPECT_FALSE(m_service->IsPackageActive());
  EXPECT_TRUE(m_service->Stop()) << "with opt-ins known the service stays started";
}

TEST_F(PromotionsPackageServiceTest, TheWeeklyNoticeComesOnAMondayLoginAfterOneOnAnotherDay) {
  const int64_t monday10 = 1717408800;
  struct SCase {
    const char* name;
    int64_t now;
    int64_t lastLogin;
    const char* posts;
  };
  const SCase cases[] = {
      {"Monday, last seen on Sunday", monday10, 1717322400, "42 43 44"},
      {"Monday, last seen earlier that Monday", monday10, 1717401600, "43 44"},
      {"Monday, a last login of 0 counts as now", monday10, 0, "43 44"},
      {"Tuesday", 1717495200, 1717322400, "43 44"},
      {"Monday before the package starts", 1717399000, 1717322400, "43"},
  };
  for (const SCase& c : cases) {
    Login("DK", "DK", c.lastLogin);
    m_now = 1717300000;
    Make(R"({"promoPackageService": {"packages": [{"start": 1717400000, "end": 1717891200, "items": [{}]}]}})");
    m_now = c.now;
    Posts();
    m_service->Start();
    EXPECT_EQ(c.posts, Posts()) << c.name;
    m_service->Shutdown();
  }
}

TEST_F(PromotionsPackageServiceTest, StartsBeyondTheLongestDelayAreWaitedForInSteps) {
  const int64_t week = 7 * 24 * 3600;
  Make(R"({"promoPackageService": {"packages": [{"start": 1000000000, "end": 1000000100, "items": [{}]}]}})");
  m_now = 1000000000 - 2 * week - 10;
  ASSERT_TRUE(m_service->Start());
  EXPECT_EQ("43", Posts());
  for (int i = 0; i < 2; ++i) {
    m_now += week;
    m_h.juggler.AdvanceTime(week * 1000);
  }
  EXPECT_EQ("", Posts()) << "ten seconds before the start";
  Pass(10);
  EXPECT_EQ("44", Posts());
}

TEST_F(PromotionsPackageServiceTest, TimersOpinionsAndViewsRunAtOnce) {
  m_hub.known = true;
  Make(kPackages, kOverrides);
  std::atomic<bool> done{false};
  std::thread render([&] {
    while (!done.load()) {
      m_now += 50;
      m_h.juggler.AdvanceTime(50000);
    }
  });
  std::thread view([&] {
    while (!done.load()) {
      uint64_t start = 0;
      uint64_t end = 0;
      m_service->GetItemsTimeSpan(start, end);
      for (int32_t i = 0; i < static_cast<int32_t>(m_service->GetItemCount()); ++i)
        m_service->GetItemTimes(i, start, end);
      const CTndVariant* value = nullptr;
      m_service->GetPackageValue("title", value);
    }
  });
  for (int round = 0; round < 200; ++round) {
    if (round % 50 == 0) {
      m_service->Stop();
      m_now = 900;
      m_service->Start();
    }
    m_hub.SetState("pA", round % 3 == 0 ? 2 : 0);
    m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  }
  done = true;
  render.join();
  view.join();
}

}  // namespace
}  // namespace tndpokerlib
