#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/selectors/lobby_games_selector_mtt_list_data_provider.h"
#include "app/selectors/lobby_mtt_list_owner.h"
#include "libvint/display/stage.h"
#include "platform/clock.h"
#include "tests/app/selectors/mtt_list_test_data.h"
#include "tests/libvint/core/test_window.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/services/ipoker_tournament_monitor_service.h"

namespace mtttest {

inline constexpr int64_t kNow = 1767000000;

// A window that keeps what its stages post, from any thread, and lets a test
// wait for a number of posts of one id.
class CPostsWindow : public libvint_test::CTestWindow {
 public:
  CPostsWindow() : CTestWindow(&SharedApp()) {}

  int32_t PostMessage(const std::shared_ptr<libvint::IDisplayObject>&, uint32_t id, const CTndVariant& data) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_posts.emplace_back(id, data);
    m_changed.notify_all();
    return 0;
  }
  int32_t Count(uint32_t id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t count = 0;
    for (const auto& post : m_posts) count += post.first == id ? 1 : 0;
    return count;
  }
  // False when they have not come within a minute (a hung worker).
  bool WaitFor(uint32_t id, int32_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(60), [&] {
      int32_t seen = 0;
      for (const auto& post : m_posts) seen += post.first == id ? 1 : 0;
      return seen >= count;
    });
  }
  std::vector<std::pair<uint32_t, CTndVariant>> Posts() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_posts;
  }

 private:
  static libvint_test::CFakeApp& SharedApp() {
    static libvint_test::CFakeApp app;
    return app;
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::pair<uint32_t, CTndVariant>> m_posts;
};

// The schedule page as the provider sees it: a stage (which it may lose) and a shown flag.
class COwner : public ILobbyMttListOwner {
 public:
  std::shared_ptr<libvint::CDisplayObject> GetListStage() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stage;
  }
  bool IsListShown() override { return m_shown.load(); }
  void SetStage(std::shared_ptr<libvint::CDisplayObject> stage) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stage = std::move(stage);
  }

  std::atomic<bool> m_shown{true};

 private:
  std::mutex m_mutex;
  std::shared_ptr<libvint::CDisplayObject> m_stage;
};

// The tournament monitor's counted detail subscriptions, and the order they came in.
class CMonitorDouble : public tndpokerlib::ITndPokerTournamentMonitorService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool SubscribeTournamentDetails(uint64_t id) override {
    ++m_counts[id];
    m_log += "+" + std::to_string(id) + " ";
    return false;
  }
  bool UnsubscribeTournamentDetails(uint64_t id) override {
    const bool held = m_counts[id] > 0;
    if (held) --m_counts[id];
    m_log += "-" + std::to_string(id) + " ";
    return held;
  }
  // The tournaments held now, with their counts.
  std::string Held() const {
    std::string held;
    for (const auto& [id, count] : m_counts)
      if (count != 0) held += std::to_string(id) + "x" + std::to_string(count) + " ";
    return held;
  }

  std::map<uint64_t, int32_t> m_counts;
  std::string m_log;
};

// The data store's two tables of the list, the real ones.
class CListStore : public tndpokerlib::ITndPokerAppDB {
 public:
  CListStore()
      : m_tournaments(nullptr, nullptr, "brandA", [] { return platform::clock::WallUnixSeconds(); }),
        m_tickets(nullptr, [] { return platform::clock::WallUnixSeconds(); }) {}
  bool QueryTable(const char* guid, void** out) override {
    const std::string id(guid);
    if (id == tndpokerlib::kTournamentsDataTableGuid) {
      *out = static_cast<tndpokerlib::ITndPokerDBTournamentsDataTable*>(&m_tournaments);
      return true;
    }
    if (id == tndpokerlib::kTournamentTicketsTableGuid) {
      *out = static_cast<tndpokerlib::ITndPokerDBTournamentTicketsTable*>(&m_tickets);
      return true;
    }
    return false;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return ""; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

  tndpokerlib::CTndPokerDBTournamentsDataTable m_tournaments;
  tndpokerlib::CTndPokerDBTournamentTicketsTable m_tickets;
};

// The provider with two probes for the worker tests: one in every look of
// the sort at the stop flag, one after each rebuild.
class CProbedProvider : public CLobbyGamesSelectorMttListDataProvider {
 public:
  using CLobbyGamesSelectorMttListDataProvider::CLobbyGamesSelectorMttListDataProvider;
  // The worker runs the probes below: it stops before they go, not in the
  // base's destructor, which runs once this class's part is gone.
  ~CProbedProvider() override { StopWorker(); }

  void BuildRows(TRows& rows, TRows& pinned) override {
    if (m_building.fetch_add(1) != 0) m_overlaps.fetch_add(1);
    m_builds.fetch_add(1);
    if (m_onBuild) m_onBuild();
    CLobbyGamesSelectorMttListDataProvider::BuildRows(rows, pinned);
    m_building.fetch_sub(1);
  }
  void NotifyDataSetChanged() override {
    CLobbyGamesSelectorMttListDataProvider::NotifyDataSetChanged();
    m_notified.Set(1);
  }
  // For a page without a window: the next notification of the list.
  bool WaitUntilNotified() {
    const bool seen = m_notified.WaitAny(1, std::chrono::seconds(60)) != 0;
    m_notified.Reset(1);
    return seen;
  }
  // Blocks the sort at its first look at the flag until a stop is asked for.
  void HoldNextSort() { m_holdSort = true; }
  bool WaitUntilSortHeld() { return m_sortHeld.WaitAny(1, std::chrono::seconds(60)) != 0; }
  // The worker ended a rebuild and waits for the next request.
  bool WaitUntilRebuilt() {
    const bool seen = m_rebuilt.WaitAny(1, std::chrono::seconds(60)) != 0;
    m_rebuilt.Reset(1);
    return seen;
  }

  std::atomic<int32_t> m_builds{0};
  std::atomic<int32_t> m_overlaps{0};
  std::atomic<int32_t> m_checksAfterStop{0};
  std::function<void()> m_onBuild;

 protected:
  void OnSortCheckpoint() override {
    if (m_abort.load()) m_checksAfterStop.fetch_add(1);
    if (!m_holdSort.exchange(false)) return;
    m_sortHeld.Set(1);
    m_abort.wait(false);
  }
  void OnRebuildEnded() override { m_rebuilt.Set(1); }

 private:
  std::atomic<int32_t> m_building{0};
  std::atomic<bool> m_holdSort{false};
  platform::CSignalSet m_sortHeld;
  platform::CSignalSet m_notified;
  platform::CSignalSet m_rebuilt;
};

// A provider on the real tables, owned by a page double whose stage posts
// to a recording window, on a wall clock fixed at kNow.
class CMttListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::clock::UseWallSourceForTests([this] { return m_now.load(); });
    m_stage = std::make_shared<libvint::CStage>(&m_window);
    m_owner.SetStage(m_stage);
  }
  void TearDown() override {
    m_provider.reset();
    m_owner.SetStage(nullptr);
    m_stage.reset();
    platform::clock::UseSystemWallSource();
  }

  // The provider on a definition with the given configuration map; trailing
  // rows only when asked.
  void MakeProvider(const std::string& config = "{}", bool trailing = false) {
    STalmirSelectorServices services;
    services.store = &m_store;
    services.tournamentMonitor = &m_monitor;
    services.brandCode = "brandA";
    const std::string row = R"({"type": "framelayout", "layout_width": 10, "layout_height": 10})";
    std::string definition = R"({"mttDataProviderConfig": )" + config + R"(, "mttDataProviderItemLandscape": )" + row +
                             R"(, "mttDataProviderExpandedItemLandscape": )" + row +
                             R"(, "mttDataProviderItemPortrait": )" + row +
                             R"(, "mttDataProviderExpandedItemPortrait": )" + row;
    if (trailing) definition += R"(, "mttDataProviderEmptyItemLandscape": )" + row;
    m_provider = std::make_shared<CProbedProvider>(&m_owner, services);
    ASSERT_TRUE(m_provider->Init(tndpokerlib::testing::ParseJson(definition + "}"), "mtt"));
  }
  void Add(const std::string& json) {
    CTndVariant record = tndpokerlib::testing::ParseJson(json);
    if (!record.HasKey("tournamentType")) record.SetKey("tournamentType", "MTT");
    if (!record.HasKey("tname")) record.SetKey("tname", "T" + Member(record, "trid").ToString());
    m_store.m_tournaments.ApplyTournamentsUpdate(record, "");
  }
  void Remove(uint64_t id) {
    // A removal carries more than the id, or the table takes it for no update.
    CTndVariant record;
    record.SetKey("trid", id);
    record.SetKey("tournamentType", "MTT");
    m_store.m_tournaments.ApplyTournamentsUpdate(record, "removed");
  }
  // One more rebuild, published.
  void Publish() {
    const int32_t seen = m_window.Count(GM_TNDPOKER_MTT_LIST_REFRESHED);
    m_provider->StartWorker();
    ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, seen + 1));
  }
  // The ids at every position: "d" for the details row, "t" for the trailing row.
  std::string Positions() {
    std::string out;
    m_stage->Lock();
    const int32_t count = m_provider->GetCount();
    for (int32_t p = 0; p < count; ++p) {
      const int32_t type = m_provider->GetItemViewType(p);
      out += type == 1 ? "d" : type == 2 ? "t" : std::to_string(m_provider->GetTournamentIdAt(p));
      out += p + 1 < count ? " " : "";
    }
    m_stage->Unlock();
    return out;
  }
  // The records shown, in display order, the trailing row left out.
  std::vector<CTndVariant> Shown() {
    std::vector<CTndVariant> rows;
    m_stage->Lock();
    for (int32_t p = 0; p < m_provider->GetCount(); ++p)
      if (m_provider->GetItemViewType(p) == 0) rows.push_back(m_provider->GetRowAt(p));
    m_stage->Unlock();
    return rows;
  }
  static const CTndVariant& Member(const CTndVariant& record, const char* key) {
    return TndRecord::Member(record, key);
  }

  std::atomic<int64_t> m_now{kNow};
  CPostsWindow m_window;
  std::shared_ptr<libvint::CStage> m_stage;
  COwner m_owner;
  CMonitorDouble m_monitor;
  CListStore m_store;
  std::shared_ptr<CProbedProvider> m_provider;
};

}  // namespace mtttest
