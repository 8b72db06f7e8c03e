#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/tndpokerlib/controls/avatar_services_double.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_filter_store.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_texts.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tests/tndpokerlib/table/table_messages.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/poker_table_background_ctrl.h"
#include "tndpokerlib/table/table_game_reference.h"

namespace tabletest {
namespace {

// Hand tables over a real data store, the project's English texts and a
// texture-services double whose chosen and default backgrounds the test sets.
class PokerTableGameTypeTest : public CTableHandTest {
 protected:
  void SetUp() override {
    CTableHandTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_texts.loaded);
    ASSERT_TRUE(tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTndPokerTextureServicesGuid,
                                                                            m_textures));
    tndpokerlib::STndTableControlFactories factories = RecordingFactories(m_doubles);
    factories.background = [this](tndpokerlib::ITndPokerTable&) { return m_background; };
    tndpokerlib::TndSetTableControlFactories(factories);
    m_store.Receive(R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
        [101, "PLO", "trad", "Omaha", "PL", 5, 10, 400, 100000, 2, "", 0],
        [102, "NLH", "trad", "HoldEm", "NL", 1, 2, 40, 1000, 2, "", 0]]}})");
    m_store.Receive(R"({"tags": ["getsngs", "ok"], "payLoad": {"games": [
        {"sngid": 5, "game": "HoldEm", "type": "NL", "tournamentType": "SNG"}]}})");
    m_store.Receive(R"({"tags": ["trnupdate"], "payLoad": {"trid": 77, "tname": "Omaha Cup",
        "tournamentType": "MTT", "game": "Omaha", "type": "PL", "themedBackground": "12"}})");
    m_store.Receive(R"({"tags": ["trnupdate"], "payLoad": {"trid": 78, "tname": "Lower Case",
        "tournamentType": "MTT", "game": "omaha", "type": "NL"}})");
  }

  void SetUserSetting(const char* key, const CTndVariant& value) {
    tndpokerlib::TndGetUserSettingsTable()->SetValue(key, value);
  }

  static ITndPokerTable::CPokerTableParameters Table(int32_t cashGameId, uint64_t tableId, const char* instance) {
    ITndPokerTable::CPokerTableParameters parameters = ScriptTable();
    parameters.cashGameId = cashGameId;
    parameters.tableId = tableId;
    parameters.instance = instance;
    return parameters;
  }

  static bool GameReference(CHandTable& table, tndpokerlib::STndTableGameReference& out) {
    const std::lock_guard lock(table.GetModuleMutex());
    return table.Reference(out);
  }
  int32_t ThemedBackground(CHandTable& table, const CTndVariant& record = CTndVariant()) {
    const std::lock_guard lock(table.GetModuleMutex());
    return table.GetThemedBackground(record);
  }

  tndpokerlib::testing::CLobbyFilterStore m_store;
  tndpokerlib::testing::CLobbyTexts m_texts;
  std::shared_ptr<controlstest::CAvatarServicesDouble> m_textures =
      std::make_shared<controlstest::CAvatarServicesDouble>();
  std::shared_ptr<CRecordingBackground> m_background = std::make_shared<CRecordingBackground>();
};

TEST_F(PokerTableGameTypeTest, CashTablesTakeTheirGameAndTitleFromTheStore) {
  std::shared_ptr<CHandTable> omaha = OpenHandTable(Table(101, 4711, "cg000001"));
  ASSERT_TRUE(omaha);
  EXPECT_TRUE(PassUntil([&] { return FactsOf(m_window).titleUtf8 == "Omaha - PL1000 (4711)"; }))
      << FactsOf(m_window).titleUtf8;
  EXPECT_EQ(omaha->Parameters().gameType, "Omaha");
  EXPECT_EQ(omaha->Parameters().bettingLimit, "PL");
  EXPECT_EQ(omaha->GetDataTableState()->GetGameVariant(), 1);
  tndpokerlib::STndTableGameReference reference;
  EXPECT_TRUE(GameReference(*omaha, reference));
  EXPECT_EQ(reference.gameId, 101u);
  EXPECT_EQ(reference.tableType, 0);
  Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);

  std::shared_ptr<CHandTable> holdem = OpenHandTable(Table(102, 0, "cg000002"));
  ASSERT_TRUE(holdem);
  EXPECT_TRUE(PassUntil([&] { return FactsOf(m_window).titleUtf8 == "Hold'em - NL10"; }))
      << "no table id yet: no parenthesised id; " << FactsOf(m_window).titleUtf8;
  EXPECT_EQ(holdem->GetDataTableState()->GetGameVariant(), 0);
}

TEST_F(PokerTableGameTypeTest, TheQueueWinsOverTheTournamentAndOnlyOmahaSpelledSoIsOmaha) {
  ITndPokerTable::CPokerTableParameters sng = Table(0, 0, "sng00001");
  sng.sngId = 5;
  sng.queueSngId = 5;
  sng.extraTournamentId = 77;
  std::shared_ptr<CHandTable> queued = OpenHandTable(sng);
  ASSERT_TRUE(queued);
  EXPECT_EQ(queued->Parameters().gameType, "HoldEm") << "the queue's values come after the tournament's";
  EXPECT_EQ(queued->Parameters().bettingLimit, "NL");
  EXPECT_EQ(SentOf("refreshSNGQueues").size(), 1u) << "a queue entry without its table asks for the queues";
  Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);

  ITndPokerTable::CPokerTableParameters tournament = Table(0, 9, "mtt00001");
  tournament.mttTournamentId = 78;
  std::shared_ptr<CHandTable> lower = OpenHandTable(tournament);
  ASSERT_TRUE(lower);
  EXPECT_EQ(lower->Parameters().gameType, "omaha");
  EXPECT_EQ(lower->GetDataTableState()->GetGameVariant(), 0);
  tndpokerlib::STndTableGameReference reference;
  GameReference(*lower, reference);
  EXPECT_EQ(reference.gameId, 78u);
}

TEST_F(PokerTableGameTypeTest, ThemedBackgroundsTakeTheFirstSourceThatGivesOne) {
  m_store.Receive(R"({"tags": ["getplayerprofile", "ok"], "payLoad": {"profile": [["hero", 7], [], 0, 21,
      [[1, 2], [], []], [[], [], [], []], [[], []], [0, 0]]}})");
  std::shared_ptr<CHandTable> cash = OpenHandTable(Table(102, 1, "cg000003"));
  ASSERT_TRUE(cash);
  const struct {
    int32_t selected;
    int32_t configured;
    const char* record;
    int32_t expected;
  } cases[] = {
      {7, 3, R"({"default_background_id": 4})", 7},
      {0, 3, R"({"default_background_id": 4})", 3},
      {0, 0, R"({"default_background_id": "4"})", 4},
      {0, 0, R"({"default_background_id": 0})", 21},
      {0, 0, "[4]", 21},
  };
  for (const auto& c : cases) {
    m_textures->selectedBackground = c.selected;
    m_textures->defaultBackground = c.configured;
    EXPECT_EQ(ThemedBackground(*cash, tndpokerlib::testing::ParseJson(c.record)), c.expected) << c.record;
  }
  Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);

  ITndPokerTable::CPokerTableParameters parameters = Table(0, 9, "mtt00002");
  parameters.mttTournamentId = 77;
  m_textures->selectedBackground = 6;
  SetUserSetting("enableThemedMttBackgrounds", CTndVariant(false));
  std::shared_ptr<CHandTable> plain = OpenHandTable(parameters);
  ASSERT_TRUE(plain);
  EXPECT_EQ(ThemedBackground(*plain), 6) << "themes off: the tournament's own background is skipped";
  Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);

  SetUserSetting("enableThemedMttBackgrounds", CTndVariant(true));
  parameters.instance = "mtt00003";
  std::shared_ptr<CHandTable> themed = OpenHandTable(parameters);
  ASSERT_TRUE(themed);
  EXPECT_EQ(ThemedBackground(*themed), 12) << "the record's text read as a number";
  EXPECT_EQ(themed->Parameters().mttBackgroundId, 12u) << "kept for the next asks";
}

TEST_F(PokerTableGameTypeTest, ABackgroundChosenElsewhereGivesWayOnlyToATournamentTheme) {
  SetUserSetting("enableThemedMttBackgrounds", CTndVariant(true));
  ITndPokerTable::CPokerTableParameters parameters = Table(0, 9, "mtt00004");
  parameters.mttTournamentId = 77;
  std::shared_ptr<CHandTable> tournament = OpenHandTable(parameters);
  ASSERT_TRUE(tournament);
  ASSERT_TRUE(PassUntil([&] { return m_background->Ids() == std::vector<int32_t>{12}; }))
      << "the game stage starts on the tournament's theme";
  {
    const std::lock_guard lock(tournament->GetModuleMutex());
    tournament->GetDataTableState()->SetTableType(1);
  }
  const struct {
    const char* payload;
    std::vector<int32_t> ids;
  } cases[] = {
      {R"({"id": 5})", {12}},
  };
  for (const auto& c : cases) {
    m_window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_SELECTED,
                          tndpokerlib::testing::ParseJson(c.payload));
    m_window->PostMessage(nullptr, 0x7ffe0002, CTndVariant());
    ASSERT_TRUE(PassUntilMessage(0x7ffe0002));
    EXPECT_EQ(m_background->Ids(), c.ids) << c.payload;
  }
  Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);

  std::shared_ptr<CHandTable> cash = OpenHandTable(Table(102, 1, "cg000004"));
  ASSERT_TRUE(cash);
  const std::vector<int32_t> before = m_background->Ids();
  for (const char* payload : {R"({"id": 0})", R"({"id": "x"})", "[5]", R"({"id": 8})"}) {
    m_window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_SELECTED,
                          tndpokerlib::testing::ParseJson(payload));
  }
  std::vector<int32_t> expected = before;
  expected.push_back(8);
  EXPECT_TRUE(PassUntil([&] { return m_background->Ids() == expected; })) << "only an id above 0 is shown";
}

TEST_F(PokerTableGameTypeTest, AHandsThemeReplacesTheTournamentsAndSwitchingThemesOffFallsBack) {
  SetUserSetting("enableThemedMttBackgrounds", CTndVariant(true));
  m_textures->selectedBackground = 6;
  ITndPokerTable::CPokerTableParameters parameters = Table(0, 9, "mtt00005");
  parameters.mttTournamentId = 77;
  std::shared_ptr<CHandTable> table = OpenHandTable(parameters);
  ASSERT_TRUE(table);
  ASSERT_TRUE(PassUntil([&] { return m_background->Ids() == std::vector<int32_t>{12}; }));

  Deliver(*table, {{tndpokerlib::testing::kTableJid,
                    tndpokerlib::testing::Body(
                        "tupdate", R"("instance":"mtt00005","d":["s0|s1",[1,1],[1,1],[500,600],[0,0],31])")}});
  EXPECT_TRUE(PassUntil([&] { return m_background->Ids() == std::vector<int32_t>{12, 31}; }));
  EXPECT_EQ(table->Parameters().mttBackgroundId, 31u) << "the hand's theme is kept";

  CTndVariant off;
  off.SetKey("enableThemedMttBackgrounds", false);
  m_window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, off);
  EXPECT_TRUE(PassUntil([&] {
    return m_background->Ids() == std::vector<int32_t>{12, 31, 6};
  })) << "themes off: the player's own background";
}

}  // namespace
}  // namespace tabletest
