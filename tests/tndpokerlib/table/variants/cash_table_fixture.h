#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tests/tndpokerlib/table/variants/recording_variant_table.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/poker_cash_game_buy_in_popup.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/services/poker_tables_manager.h"
#include "tndpokerlib/services/table_services_context.h"
#include "tndpokerlib/table/actions/poker_table_centred_notification_panel.h"
#include "tndpokerlib/table/seats/poker_table_players_waiting_screen.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

namespace tabletest {

using tndpokerlib::CCashGameTableLibBase;

inline constexpr const char* kCashModule = "testCashTable";
inline constexpr const char* kCashDefinition = "app:/assets/table/cashGameTable-Desktop.rdf.bin";
// Posted by a test to the window: the player confirmed leaving the table.
inline constexpr uint32_t kConfirmLeaving = 0x7ffe2001;

// The waiting screen of the asset set, recording what the table asks of it.
class CRecordingWaitingScreen : public tndpokerlib::CTndPokerTablePlayersWaitingScreen {
 public:
  void SetPlayerCounts(int32_t first, int32_t missing) override {
    Record("counts " + std::to_string(first) + " " + std::to_string(missing));
    CTndPokerTablePlayersWaitingScreen::SetPlayerCounts(first, missing);
  }
  void SetTable(int32_t id, int32_t kind) override {
    Record("table " + std::to_string(id) + " " + std::to_string(kind));
    CTndPokerTablePlayersWaitingScreen::SetTable(id, kind);
  }
  void SetSeatLimit(int32_t limit) override {
    Record("limit " + std::to_string(limit));
    CTndPokerTablePlayersWaitingScreen::SetSeatLimit(limit);
  }
  bool Show(bool show) override {
    Record(show ? "show" : "hide");
    return CTndPokerTablePlayersWaitingScreen::Show(show);
  }
  std::vector<std::string> Calls() {
    const std::lock_guard lock(m_mutex);
    return m_calls;
  }

 private:
  void Record(const std::string& call) {
    const std::lock_guard lock(m_mutex);
    m_calls.push_back(call);
  }
  std::mutex m_mutex;
  std::vector<std::string> m_calls;
};

// The cash table on a definition of the test's choosing (the asset set's
// cash table, or the base table, which has no buy-in popup), whose game
// stage announces its background at once; it records the messages it
// handles and the message boxes it asks for, and keeps their answers.
class CTestCashTable : public TRecordingVariantTable<tndpokerlib::CCashGameTableLibBase> {
 public:
  using CCashGameTableLibBase::CentredNotification;
  using CCashGameTableLibBase::PlayersWaitingScreen;
  using CCashGameTableLibBase::PromotionWidget;
  using CCashGameTableLibBase::TryAutoTopUp;
  using TRecordingVariantTable::TRecordingVariantTable;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    if (id != kConfirmLeaving) return TRecordingVariantTable::OnMessage(sender, id, data);
    Record(id, data);
    OnConfirmedGameExitRequest(false);
    return 0;
  }
};

// The cash table module test: the hand tests' engine and recording views,
// a real data store behind the process-wide container (configuration,
// login, the cash game and the balance as the server sends them), the
// English texts, a tables manager, the asset set's cash definition and its
// pictures, the real centred notice and a recording waiting screen.
class CCashTableTest : public CTableHandTest {
 protected:
  // Cash game 101 of the scripted hand: Hold'em NL 0.50/1.00, buy-in
  // 20.00 to 100.00.
  static constexpr const char* kCashGames =
      R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [[101, "Dublin", "trad", "Hold'em", "NL", 50,
          100, 2000, 10000, 6, "", 0]]}})";

  void SetUp() override {
    CTableHandTest::SetUp();
    if (HasFatalFailure()) return;
    const std::filesystem::path assets = std::filesystem::path(m_app.Path()) / "assets";
    std::filesystem::copy_file(AssetFile("table/cashGameTable-Desktop.rdf.bin"),
                               assets / "table" / "cashGameTable-Desktop.rdf.bin");
    std::filesystem::create_directories(assets / "popups");
    for (const auto& entry : std::filesystem::directory_iterator(AssetFile("popups"))) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("buyin_", 0) == 0) std::filesystem::copy_file(entry.path(), assets / "popups" / name);
    }
    libvint::CDisplayObjectsCreator& creator = *libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
    libvint::RegisterWidgetCreators(creator);
    libvint::RegisterListViewCreators(creator);
    tndpokerlib::TndRegisterPokerControlTypes(creator);
    ASSERT_TRUE(m_texts.LoadFile(AssetFile("lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);

    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), m_db.get());
    m_formatter->ConfigureForLanguage("en_US");
    m_container->store = m_db.get();
    m_container->formatter = m_formatter.get();
    m_installed = std::make_unique<tndpokerlib::testing::CInstalledLobbyContainer>(m_container);
    m_manager = std::make_shared<tndpokerlib::CTndPokerTablesManager>(
        tndpokerlib::TndDefaultTableServicesContext([this] { return m_db.get(); }));
    if (m_registerLibraryManager) m_container->RegisterService(tndpokerlib::kTablesManagerGuid, m_manager);
    Login("DK");
    Receive(kCashGames);

    tndpokerlib::STndTableControlFactories factories = RecordingFactories(m_doubles);
    factories.centredNotificationPanel = [] {
      return std::make_shared<tndpokerlib::CTndPokerTableCentredNotificationPanel>();
    };
    factories.playersWaitingScreen = [this](ITndPokerTable&) {
      m_waiting = std::make_shared<CRecordingWaitingScreen>();
      return m_waiting;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
    Modules()->RegisterGameModule(kCashModule,
                                  [this]() -> libvint::IGameModule* { return new CTestCashTable(m_cashDefinition); });
  }
  void TearDown() override {
    // The tables, then the views they made (display objects, which go
    // before the engine).
    constexpr uint32_t kDrained = 0x7ffe0002;
    m_window->PostMessage(nullptr, kDrained, CTndVariant());
    EXPECT_TRUE(PassUntilMessage(kDrained));
    if (Modules() != nullptr) {
      Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
      Modules()->UnregisterGameModule(kCashModule);
    }
    m_waiting.reset();
    tndpokerlib::TndSetTableControlFactories(m_previousFactories);
    m_doubles = std::make_shared<SViewDoubles>();
    CTableHandTest::TearDown();
    m_installed.reset();
    libvint::TndSetLocalizerOverride(nullptr);
  }

  void Configure(const std::string& json) {
    void* found = nullptr;
    ASSERT_TRUE(m_db->QueryTable(tndpokerlib::kAppConfigTableGuid, &found));
    auto* config = static_cast<tndpokerlib::CTndCommonDBAppConfigTable*>(
        static_cast<tndpokerlib::ITndCommonDBAppConfigTable*>(found));
    ASSERT_TRUE(config->Update(json));
    m_db->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_APP_CONFIG_LOADED, CTndVariant());
  }
  void Login(const std::string& jurisdiction) {
    m_db->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                    tndpokerlib::testing::ParseJson(R"({"jurisdiction": ")" + jurisdiction +
                                                    R"(", "tokendata": {"jurisdiction": ")" + jurisdiction + R"("}})"));
    m_db->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED, CTndVariant());
  }
  void Receive(const std::string& body) {
    m_db->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                    tndpokerlib::testing::ServerMessage(body));
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*m_db, m_harness.poster, "drain-" + std::to_string(++m_dbDrains)));
  }
  void Balance(int64_t cents) {
    Receive(R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"eur": )" + std::to_string(cents) +
            R"(, "currency": "EUR"}}})");
  }
  void SetSetting(const char* key, const CTndVariant& value) {
    void* found = nullptr;
    ASSERT_TRUE(m_db->QueryTable(tndpokerlib::kUserSettingsTableGuid, &found));
    static_cast<tndpokerlib::ITndCommonDBUserSettingsTable*>(found)->SetValue(key, value);
  }
  CTndVariant Setting(const char* key) {
    void* found = nullptr;
    CTndVariant value;
    if (m_db->QueryTable(tndpokerlib::kUserSettingsTableGuid, &found))
      static_cast<tndpokerlib::ITndCommonDBUserSettingsTable*>(found)->GetValue(key, value);
    return value;
  }

  // Opens the cash table of the scripted hand (or the one `edit` makes of
  // it) and waits until it has loaded.
  std::shared_ptr<CTestCashTable> OpenCashTable(
      const std::function<void(ITndPokerTable::CPokerTableParameters&)>& edit = {}) {
    ITndPokerTable::CPokerTableParameters parameters = ScriptTable();
    if (edit) edit(parameters);
    int64_t id = Modules()->GenerateId();
    parameters.moduleId = static_cast<uint64_t>(id);
    if (Modules()->CreateGameModule(&id, kCashModule, &parameters, m_window) != 0) return nullptr;
    auto table = std::dynamic_pointer_cast<CTestCashTable>(Modules()->GetGameModule(id));
    if (!table || Modules()->LoadGameModule(id, {}, nullptr) != 0) return nullptr;
    if (!PassUntil([&] { return table->IsLoaded(); })) return nullptr;
    m_moduleId = id;
    return table;
  }

  // Queues the bodies as the router hands them over and waits for their one drain.
  void DeliverTo(CTestCashTable& table, const std::vector<std::pair<std::string, std::string>>& bodies) {
    QueueAndDrain(table, bodies);
  }
  void FromTable(CTestCashTable& table, const std::string& body) {
    DeliverTo(table, {{tndpokerlib::testing::kTableJid, body}});
  }
  // The scripted hand's server lines up to and including the first that
  // holds `last`.
  void DeliverScriptThrough(CTestCashTable& table, const std::string& last) {
    DeliverTo(table, ScriptBodiesThrough("cash_hand.jsonl", last));
  }
  // A window message as a view of the table's stage posts it, and the
  // message posted after it has been handled.
  void PostFromStage(CTestCashTable& table, uint32_t id, const CTndVariant& data = CTndVariant()) {
    auto* stage = dynamic_cast<libvint::CDisplayObject*>(table.GetLandscapeStage());
    ASSERT_NE(stage, nullptr);
    m_window->PostMessage(std::dynamic_pointer_cast<libvint::IDisplayObject>(stage->shared_from_this()), id, data);
    Settle(table);
  }
  void PostWithoutSender(CTestCashTable& table, uint32_t id, const CTndVariant& data) {
    m_window->PostMessage(nullptr, id, data);
    Settle(table);
  }
  // Everything posted so far, and what that posted in turn, is handled.
  void Settle(CTestCashTable& table) {
    for (int round = 0; round < 2; ++round) {
      const uint32_t marker = 0x7ffe1000u + static_cast<uint32_t>(++m_markers);
      const size_t before = table.Payloads(marker).size();
      m_window->PostMessage(nullptr, marker, CTndVariant());
      ASSERT_TRUE(PassUntil([&] { return table.Payloads(marker).size() > before; }));
    }
  }

  std::string m_cashDefinition = kCashDefinition;
  libvint::CLangLocalizer m_texts;
  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_db = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  std::shared_ptr<tndpokerlib::testing::CLobbyTestContainer> m_container =
      std::make_shared<tndpokerlib::testing::CLobbyTestContainer>();
  std::unique_ptr<tndpokerlib::testing::CInstalledLobbyContainer> m_installed;
  std::shared_ptr<tndpokerlib::CTndPokerTablesManager> m_manager;
  // False for tests that register the client's own tables manager (the
  // container keeps the first one registered).
  bool m_registerLibraryManager = true;
  std::shared_ptr<CRecordingWaitingScreen> m_waiting;
  int64_t m_moduleId = 0;
  int m_dbDrains = 0;
  int m_markers = 0;
};

}  // namespace tabletest
