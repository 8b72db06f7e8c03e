#include "app/shell/cash_game_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "app/promotions/daily_specials_current_leader_table_lable.h"
#include "app/shell/replayer_table.h"
#include "app/shell/talmir_registrations.h"
#include "app/shell/talmir_startup.h"
#include "app/shell/talmir_tables_manager.h"
#include "libvint/core/event_dispatcher.h"
#include "libvint/display/display_object.h"
#include "tests/tndpokerlib/table/variants/cash_table_fixture.h"
#include "libvint/display/text_field.h"
#include "tests/support/null_promotions_hub.h"
#include "tests/tndpokerlib/data/daily_specials_item_stub.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"

namespace {

using tndpokerlib::testing::ParseJson;

// The client's cash table as the lobby opens it: through the client's
// tables manager, by kind, under "cashGamesTable".
class CashGameTableModuleTest : public tabletest::CCashTableTest {
 protected:
  void TearDown() override {
    if (m_tables) m_tables->Shutdown();
    m_tables.reset();
    if (Modules() != nullptr) {
      for (const char* name : {CTalmirStartup::kModuleName, CTalmirLobby::kModuleName, CReplayerTable::kModuleName,
                               CCashGameTable::kModuleName}) {
        Modules()->UnregisterGameModule(name);
      }
    }
    CCashTableTest::TearDown();
  }

  libvint::CEventDispatcher m_events;
  std::shared_ptr<CTalmirTablesManager> m_tables;
};

TEST_F(CashGameTableModuleTest, TheTablesManagerOpensTheClientsCashTableWhichJoinsTheWaitingList) {
  // The program's own registration makes the module.
  TalmirRegisterGameModules(*Modules());
  ASSERT_TRUE(Modules()->IsGameModuleRegistered(CCashGameTable::kModuleName));
  m_tables = std::make_shared<CTalmirTablesManager>(
      tndpokerlib::TndDefaultTableServicesContext([this] { return m_db.get(); }), [this] { return &m_events; });
  ASSERT_TRUE(m_tables->Init(ParseJson("{}")));
  m_tables->Start();
  m_container->RegisterService(tndpokerlib::kTablesManagerGuid, m_tables);
  EXPECT_EQ(m_tables->OpenTableByKind(tndpokerlib::kTndOpenKindCash,
                                      ParseJson(R"({"cashGameId": 101, "instance": "cg000777"})")),
            tndpokerlib::kTndOpenLoading);
  std::shared_ptr<CCashGameTable> table;
  ASSERT_TRUE(PassUntil([&] {
    table = std::dynamic_pointer_cast<CCashGameTable>(m_tables->GetTableByInstance("cg000777"));
    // Made on the cash definition's modal stage once the stages are built.
    // Made on the table's message thread under the module mutex.
    return table && [&] {
      const std::lock_guard lock(table->GetModuleMutex());
      return table->GetBuyInPopup() != nullptr;
    }();
  }));
  EXPECT_EQ(table->GetTableKind(), 0);
  // As the background control announces its picture.
  auto* stage = dynamic_cast<libvint::CDisplayObject*>(table->GetLandscapeStage());
  ASSERT_NE(stage, nullptr);
  m_window->PostMessage(std::dynamic_pointer_cast<libvint::IDisplayObject>(stage->shared_from_this()),
                        tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return !SentOf("jointables").empty(); }));
  EXPECT_FALSE(table->IsLoading());
  CTndVariant params = SentOf("jointables")[0].params;
  EXPECT_EQ(JsonOf(*params.GetOrAdd("games")), JsonOf(ParseJson("[101]")));
  EXPECT_EQ(params.GetOrAdd("instance")->ToString(), "cg000777");
}

}  // namespace

namespace {

// The table's settings entry (110192) opens the settings popup on the modal
// stage with its first page, the general one; a lost connection hides it.
TEST_F(CashGameTableModuleTest, TheSettingsEntryOpensThePopupOnTheModalStage) {
  TalmirRegisterGameModules(*Modules());
  m_tables = std::make_shared<CTalmirTablesManager>(
      tndpokerlib::TndDefaultTableServicesContext([this] { return m_db.get(); }), [this] { return &m_events; });
  ASSERT_TRUE(m_tables->Init(ParseJson("{}")));
  m_tables->Start();
  m_container->RegisterService(tndpokerlib::kTablesManagerGuid, m_tables);
  ASSERT_EQ(m_tables->OpenTableByKind(tndpokerlib::kTndOpenKindCash,
                                      ParseJson(R"({"cashGameId": 101, "instance": "cg000778"})")),
            tndpokerlib::kTndOpenLoading);
  std::shared_ptr<CCashGameTable> table;
  ASSERT_TRUE(PassUntil([&] {
    table = std::dynamic_pointer_cast<CCashGameTable>(m_tables->GetTableByInstance("cg000778"));
    // Made on the table's message thread under the module mutex.
    return table && [&] {
      const std::lock_guard lock(table->GetModuleMutex());
      return table->GetBuyInPopup() != nullptr;
    }();
  }));
  libvint::IStage* modal = table->GetModalStage();
  ASSERT_NE(modal, nullptr);
  const auto visible = [&](const char* name) {
    modal->GetStageObject().Lock();
    libvint::IDisplayObject* object = modal->FindObjectByName(name);
    const bool shown = object != nullptr && object->IsVisible();
    modal->GetStageObject().Unlock();
    return shown;
  };
  ASSERT_FALSE(visible("tableSettingsTabbedView"));
  // As the menu's entry posts it, from its object.
  auto* stage = dynamic_cast<libvint::CDisplayObject*>(table->GetLandscapeStage());
  ASSERT_NE(stage, nullptr);
  const auto sender = std::dynamic_pointer_cast<libvint::IDisplayObject>(stage->shared_from_this());
  m_window->PostMessage(sender, tndpokerlib::VRM_TNDPOKERLIB_OPEN_SETTINGS, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return visible("tableSettingsTabbedView") && visible("settingsGeneralPage"); }));
  m_window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return !visible("tableSettingsTabbedView"); }));
  m_window->PostMessage(sender, tndpokerlib::VRM_TNDPOKERLIB_OPEN_SETTINGS, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return visible("tableSettingsTabbedView"); })) << "made once, shown again";
  // Pages that lock their stage when they go: the table that closes at the
  // end lets them go before its stages.
  m_window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return !visible("tableSettingsTabbedView"); }));
  m_window->PostMessage(sender, tndpokerlib::VRM_TNDPOKERLIB_OPEN_SETTINGS, ParseJson(R"({"showPage": "cards"})"));
  ASSERT_TRUE(PassUntil([&] { return visible("settingsCardsPage"); }));
}

}  // namespace

namespace {

// Cash game 101 is in today's daily special (event 5), whose leader is bob.
class CTodaysSpecial : public tndpokerlib::testing::CDailySpecialsItemStub {
 public:
  int32_t GetTodayEventId() override { return 5; }
  bool IsTodayGame(int32_t gameId, int32_t tableType) override { return gameId == 101 && tableType == 0; }
  int32_t AddLeaderboardWatcher(const TTndString<char>&, int32_t gameId) override {
    ++watchers;
    return gameId == 101 ? 5 : 0;
  }
  bool GetEventLeader(int32_t eventId, TTndString<char>& alias, uint64_t& amount) override {
    const std::lock_guard lock(m_leaderMutex);
    if (eventId != 5 || m_leader.empty()) return false;
    alias = m_leader.c_str();
    amount = 250;
    return true;
  }
  // Named by the test while the table asks on its own thread.
  void SetLeader(const std::string& leader) {
    const std::lock_guard lock(m_leaderMutex);
    m_leader = leader;
  }
  std::atomic<int> watchers{0};

 private:
  std::mutex m_leaderMutex;
  std::string m_leader;
};

class CTodaysSpecialHub : public tndtest::CNullPromotionsHub {
 public:
  bool QueryItemInterface(const char* interfaceId, bool, void** out) override {
    if (std::string(interfaceId) != tndpokerlib::kDailySpecialsPromotionProviderItemId) return false;
    *out = static_cast<tndpokerlib::IDailySpecialsPromotionProviderItem*>(&item);
    return true;
  }
  CTodaysSpecial item;
};

// The table of today's special shows the leader label once loaded; the
// table's own leaderboard watch feeds it, the label adds none.
TEST_F(CashGameTableModuleTest, ATableOfTodaysSpecialShowsItsLeaderOnceThereIsOne) {
  auto hub = std::make_shared<CTodaysSpecialHub>();
  m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, hub);
  TalmirRegisterGameModules(*Modules());
  m_tables = std::make_shared<CTalmirTablesManager>(
      tndpokerlib::TndDefaultTableServicesContext([this] { return m_db.get(); }), [this] { return &m_events; });
  ASSERT_TRUE(m_tables->Init(ParseJson("{}")));
  m_tables->Start();
  m_container->RegisterService(tndpokerlib::kTablesManagerGuid, m_tables);
  m_tables->OpenTableByKind(tndpokerlib::kTndOpenKindCash, ParseJson(R"({"cashGameId": 101, "instance": "cg000778"})"));
  std::shared_ptr<CCashGameTable> table;
  ASSERT_TRUE(PassUntil([&] {
    table = std::dynamic_pointer_cast<CCashGameTable>(m_tables->GetTableByInstance("cg000778"));
    // Made on the table's message thread under the module mutex.
    return table && [&] {
      const std::lock_guard lock(table->GetModuleMutex());
      return table->GetBuyInPopup() != nullptr;
    }();
  }));
  auto* stage = dynamic_cast<libvint::CDisplayObject*>(table->GetLandscapeStage());
  ASSERT_NE(stage, nullptr);
  m_window->PostMessage(std::dynamic_pointer_cast<libvint::IDisplayObject>(stage->shared_from_this()),
                        tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return !table->IsLoading(); }));
  const std::shared_ptr<CDailySpecialsCurrentLeaderTableLable> label = table->GetDailySpecialsLeaderLabel();
  ASSERT_NE(label, nullptr) << "made on the game stage's dailySpecialsCurrentLeaderTableLabel";
  EXPECT_TRUE(label->IsShown());
  EXPECT_EQ(label->GetEventId(), 5);
  ASSERT_NE(label->GetParts(), nullptr);
  EXPECT_FALSE(label->GetParts()->container->IsVisible()) << "no leader before the event starts";
  EXPECT_EQ(hub->item.watchers.load(), 1) << "the table's watch only";

  // The event started: the provider's leaderboard names a leader.
  hub->item.SetLeader("bob");
  m_window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_LEADER_UPDATED,
                        ParseJson(R"({"eventId": 5})"));
  ASSERT_TRUE(PassUntil([&] {
    // Shown on the table's message thread under the module mutex.
    const std::lock_guard lock(table->GetModuleMutex());
    return label->GetParts()->container->IsVisible();
  }));
  EXPECT_EQ(std::string(label->GetParts()->text->GetText().c_str()).rfind("bob - ", 0), 0u)
      << label->GetParts()->text->GetText().c_str();
  EXPECT_EQ(hub->item.watchers.load(), 1);
}

}  // namespace
