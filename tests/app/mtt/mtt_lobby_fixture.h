#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/mtt/talmir_lobby_mtt_specific.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/clock.h"
#include "platform/window_messages.h"
#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"
#include "tests/tndpokerlib/table/seats/hud_service_double.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/ipoker_db_player_profile_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/services/ipoker_tournament_monitor_service.h"

namespace mttlobbytest {

inline constexpr int64_t kNow = 1767000000;
inline constexpr const char* kRoot = "mttSpecificLobbyView";

// The tournament monitor's and the HUD's counted subscriptions by tournament.
class CSubscriptions : public tndpokerlib::ITndPokerTournamentMonitorService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool SubscribeTournamentDetails(uint64_t id) override {
    ++details[id];
    return false;
  }
  bool UnsubscribeTournamentDetails(uint64_t id) override {
    const bool held = details[id] > 0;
    --details[id];
    return held;
  }
  // "id:count" of every tournament with a count other than 0.
  static std::string Held(const std::map<uint64_t, int32_t>& counts) {
    std::string held;
    for (const auto& [id, count] : counts)
      if (count != 0) held += std::to_string(id) + ":" + std::to_string(count) + " ";
    return held;
  }
  std::map<uint64_t, int32_t> details;
};

class CHudLobbies : public seatstest::CHUDServiceDouble {
 public:
  bool SetMttLobbySubscription(uint64_t id, bool unsubscribe) override {
    lobbies[id] += unsubscribe ? -1 : 1;
    return true;
  }
  std::map<uint64_t, int32_t> lobbies;
};

// The lobby of one tournament built on the asset set's tournament page
// records (the page's "mttSpecificLobbyView" with the objects of
// mtt_lobby_view_records.rdfi) on the controls' 800 x 600 stage, over a real
// data store fed with server bodies, the English texts, a driven wall clock
// and the button fixture's driven monotonic clock.
class CMttLobbyTest : public buyintest::CBuyInPopupTest {
 protected:
  void SetUp() override {
    platform::clock::UseWallSourceForTests([this] { return m_now.load(); });
    CBuyInPopupTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterWidgetCreators(Creator());
    libvint::RegisterScrollAndPageCreators(Creator());
    ASSERT_NO_FATAL_FAILURE(LoadPopupAssets("lobby/mttSelector.rdf.bin"));
    AddScreen("mttSelectorPageLandscape");
    m_view = std::make_unique<CTalmirLobbyMttSpecific>(Services());
    ASSERT_TRUE(m_view->Create(m_stage->FindObjectByNameShared(kRoot), m_definitions));
    PostedMessages();
  }
  void TearDown() override {
    m_view.reset();
    CBuyInPopupTest::TearDown();
    platform::clock::UseSystemWallSource();
  }
  template <class T>
  T* Table(const char* guid) {
    void* found = nullptr;
    return m_store->QueryTable(guid, &found) ? static_cast<T*>(found) : nullptr;
  }
  SMttLobbyServices Services() {
    SMttLobbyServices services;
    services.selector.store = m_store.get();
    services.selector.currencyFormatter = m_formatter.get();
    services.selector.localizer = &m_texts;
    services.selector.tournamentMonitor = &m_subscriptions;
    services.selector.jurisdiction = m_jurisdiction.get();
    services.selector.brandCode = "morvikfr";
    services.selector.serverNowSeconds = [this] { return m_now.load(); };
    services.tournaments = Table<tndpokerlib::ITndPokerDBTournamentsDataTable>(tndpokerlib::kTournamentsDataTableGuid);
    services.profile = Table<tndpokerlib::ITndPokerDBPlayerProfileTable>(tndpokerlib::kPlayerProfileTableGuid);
    services.userSettings = Table<tndpokerlib::ITndCommonDBUserSettingsTable>(tndpokerlib::kUserSettingsTableGuid);
    services.appConfig = Table<tndpokerlib::ITndCommonDBAppConfigTable>(tndpokerlib::kAppConfigTableGuid);
    services.balance = Table<tndpokerlib::ITndPokerDBBalanceTable>(tndpokerlib::kBalanceTableGuid);
    services.token = Table<tndpokerlib::ITndPokerTokenData>(tndpokerlib::kPokerTokenDataTableGuid);
    services.hud = &m_hud;
    services.assets = m_assets;
    services.openLink = [this](const TTndString<char>& link) {
      m_opened.push_back(link.c_str());
      return true;
    };
    services.postToMainWindow = [this](uint32_t id, const CTndVariant& data) { m_mainPosts.emplace_back(id, data); };
    services.postToEveryWindow = [this](uint32_t id, const CTndVariant& data) { m_everyPosts.emplace_back(id, data); };
    services.sendRemovePlayer = [this](uint64_t id, const TTndString<char>& instance) {
      m_commands.push_back("removePlayer " + std::to_string(id) + " " + instance.c_str());
      return true;
    };
    services.sendGetRailInfo = [this](uint64_t id, const TTndString<char>& alias) {
      m_commands.push_back("getrailinfo " + std::to_string(id) + " " + alias.c_str());
      return true;
    };
    return services;
  }
  // A tournament body as the server pushes it: the id, a name and the members given as JSON.
  void Push(uint64_t id, const std::string& members) {
    Feed(R"({"tags": ["trnupdate"], "payLoad": {"trid": )" + std::to_string(id) + R"(, "tname": "Sunday Special")" +
         (members.empty() ? "" : ", " + members) + "}}");
  }
  void Open(uint64_t id) {
    m_view->SetTournamentId(id);
    ASSERT_TRUE(m_view->Show(true));
    Lay();
  }
  // The view's own delayed refresh, as its window delivers it.
  void Refresh() { m_view->OnMessage(StageRoot(), GM_TNDPOKER_MTT_LOBBY_FULL_REFRESH, CTndVariant()); }
  libvint::CDisplayObject* StageRoot() { return Named(kRoot); }
  libvint::CDisplayObject* Part(const std::string& suffix) const { return Named(kRoot + suffix); }
  std::string Text(const std::string& suffix) const { return TextOf(kRoot + suffix); }
  bool Shows(const std::string& suffix) const { return Visible(kRoot + suffix); }
  bool Enabled(const std::string& suffix) const {
    libvint::CDisplayObject* object = Part(suffix);
    return object != nullptr && object->IsEnabled();
  }
  int32_t Click(const std::string& suffix) {
    return m_view->OnMessage(Part(suffix), platform::kMsgLeftButtonUp, CTndVariant());
  }
  // The stage's posts with this id since the last look.
  std::vector<CTndVariant> Posts(uint32_t id) {
    std::vector<CTndVariant> found;
    for (const auto& message : PostedMessages())
      if (message.id == id) found.push_back(message.data);
    return found;
  }
  // The store's posts with this id since the last look.
  std::vector<tndpokerlib::testing::SPosted> StorePosts(uint32_t id) {
    const auto posted = m_harness.poster.Posted();
    std::vector<tndpokerlib::testing::SPosted> found;
    for (size_t i = m_storeSeen; i < posted.size(); ++i)
      if (posted[i].id == id) found.push_back(posted[i]);
    m_storeSeen = posted.size();
    return found;
  }
  void AdvanceMs(int64_t ms) {
    m_nowNs += ms * 1000000;
    m_stage->AdvanceTime(ms);
  }

  size_t m_storeSeen = 0;
  std::atomic<int64_t> m_now{kNow};
  CSubscriptions m_subscriptions;
  CHudLobbies m_hud;
  std::unique_ptr<CTalmirLobbyMttSpecific> m_view;
  std::vector<std::string> m_opened;
  std::vector<std::string> m_commands;
  std::vector<std::pair<uint32_t, CTndVariant>> m_mainPosts;
  std::vector<std::pair<uint32_t, CTndVariant>> m_everyPosts;
};

}  // namespace mttlobbytest
