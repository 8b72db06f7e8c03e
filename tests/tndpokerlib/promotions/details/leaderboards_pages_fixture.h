#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "libvint/widgets/list_view_creators.h"
#include "tests/libvint/widgets/widget_test_support.h"
#include "tests/tndpokerlib/promotions/views/font_views_fixture.h"
#include "tests/tndpokerlib/promotions/views/views_doubles.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_leaderboards_table.h"
#include "tndpokerlib/query_poker_service.h"

namespace leaderboardstest {

using namespace tndpokerlib;

// The leaderboards table as the pages read it: the running list in server
// order, the leaderboards by id and who holds which details.
class CLeaderboards : public ITndPokerDBLeaderboardsTable {
 public:
  bool IsRunning() override { return !list.empty(); }
  int32_t GetPriority() override { return 0; }
  const TTndString<char>& GetKind() override { return m_kind; }
  SPromotionProgress GetProgress() override { return {}; }
  uint64_t GetEndTime() override { return 0; }
  bool SubscribeListUpdates(const TTndString<char>&) override { return true; }
  bool UnsubscribeListUpdates(const TTndString<char>&) override { return true; }
  bool SubscribeLeadeboardDetailsUpdate(const TTndString<char>& id, const TTndString<char>& name, int32_t) override {
    subscriptions.insert(std::string(id.c_str()) + "/" + name.c_str());
    return true;
  }
  bool UnsubscribeLeadeboardDetailsUpdate(const TTndString<char>& id, const TTndString<char>& name) override {
    return subscriptions.erase(std::string(id.c_str()) + "/" + name.c_str()) != 0;
  }
  void UnsubscribeAll() override { subscriptions.clear(); }
  uint32_t GetActiveLeaderboardsCount(int32_t) override { return static_cast<uint32_t>(list.size()); }
  bool HasActiveLeaderboards(int32_t) override { return !list.empty(); }
  std::vector<STndPokerDBLeaderboardRecord> GetLeaderboards(int32_t) override { return list; }
  bool GetLeaderboard(const TTndString<char>& id, STndPokerDBLeaderboardRecord& out) override {
    for (const STndPokerDBLeaderboardRecord& record : list) {
      if (record.id == id) return out = record, true;
    }
    return false;
  }

  // A running leaderboard at the end of the list.
  STndPokerDBLeaderboardRecord& Add(const std::string& id, int32_t position, int32_t size,
                                    const std::string& category = "") {
    STndPokerDBLeaderboardRecord record;
    record.id = id.c_str();
    record.name = ("Board " + id).c_str();
    record.position = position;
    record.size = size;
    record.order = static_cast<int32_t>(list.size());
    record.optInCategory = category.c_str();
    list.push_back(record);
    return list.back();
  }

  std::vector<STndPokerDBLeaderboardRecord> list;
  std::set<std::string> subscriptions;

 private:
  TTndString<char> m_kind = "leaderboard";
};

class CStore : public ITndPokerAppDB {
 public:
  bool QueryTable(const char* guid, void** out) override {
    if (!withTable || std::string(guid) != kLeaderboardsTableGuid) return false;
    *out = static_cast<ITndPokerDBLeaderboardsTable*>(&table);
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return "sg000001"; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 1; }

  bool withTable = true;
  CLeaderboards table;
};

// The hub's opt-in side: a state per category, categories found by their
// beginning as the hub finds them, and the opt-ins asked for.
class COptInHub : public viewstest::CHub {
 public:
  int32_t GetOptInState(const TTndString<char>& category) override {
    const auto found = states.find(category.c_str());
    return found != states.end() ? found->second : 0;
  }
  bool FindOptInCategory(const TTndString<char>& text, TTndString<char>& out) override {
    if (text.empty()) return false;
    for (auto it = states.rbegin(); it != states.rend(); ++it) {
      if (it->first.rfind(text.c_str(), 0) == 0) return out = it->first.c_str(), true;
    }
    return false;
  }
  bool SelectOptIn(const TTndString<char>& category, bool choice) override {
    optIns.emplace_back(category.c_str(), choice);
    return true;
  }
  bool IsStarted() override { return started; }

  std::map<std::string, int32_t> states;
  std::vector<std::pair<std::string, bool>> optIns;
  bool started = true;
};

// The engine with fonts and the opt-in hub in the service container.
class CLeaderboardsTest : public viewstest::CFontViewsTest {
 protected:
  void SetUp() override {
    viewstest::CFontViewsTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterListViewCreators(Creator());
    std::shared_ptr<ITndPokerLibService> hub(&m_optInHub, [](ITndPokerLibService*) {});
    ASSERT_TRUE(TndGetPokerServiceContainer()->RegisterService(kPromotionsHelperServiceGuid, hub));
  }
  void TearDown() override {
    TndReleasePokerServiceContainer();
    viewstest::CFontViewsTest::TearDown();
  }

  COptInHub m_optInHub;
  CStore m_store;
};

}  // namespace leaderboardstest
