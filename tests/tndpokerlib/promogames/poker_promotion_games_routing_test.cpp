#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/core/game_modules_manager.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tests/tndpokerlib/promogames/test_promo_game.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promogames/poker_promotion_games_manager.h"

namespace tndpokerlib::testing {
namespace {

using Game = CTndPokerPromotionGameBase;

// The games manager with the test game registered, on a headless engine.
class PromoGamesRoutingTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    std::string definition = kTestPromoGameDefinition;
    definition.replace(definition.find("LANGUAGES"), 9, m_dir.Path() + "/lang");
    m_script.definitionPath = m_dir.WriteFile("routing-Desktop.rdf", definition);
    STndPromoGamesManagerContext context;
    context.poster = &m_poster;
    context.gameModules = [this] { return m_boss->GetGameModulesManager(); };
    context.serverMessages = [this] { return &m_registry; };
    m_manager = std::make_shared<CTndPokerPromotionGamesManager>(std::move(context));
    ASSERT_TRUE(m_manager->Init({}));
    ASSERT_TRUE(m_manager->Start());
    ASSERT_EQ(m_manager->RegisterGame("testgame", "testgame", [this] { return new CTestPromoGame(&m_script); }), 0);
  }
  void TearDown() override {
    m_manager.reset();
    m_boss->GetGameModulesManager()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    nativetest::CNativeEngineTest::TearDown();
  }

  std::shared_ptr<CTestPromoGame> Running() {
    const auto posts = m_poster.PostedWithId(VRM_TNDPOKERLIB_PROMO_GAME_STARTED);
    if (posts.empty()) return nullptr;
    const int64_t id = TndRecord::Member(posts.back().data, "gameModuleId").ToInt64();
    return std::dynamic_pointer_cast<CTestPromoGame>(m_boss->GetGameModulesManager()->GetGameModule(id));
  }
  // The record the XMPP classifier posts for a promotion-game message.
  static CTndVariant Posted(const CTndVariant& body) {
    CTndVariant record;
    record.SetKey("data", body);
    record.SetKey("promogameMsg", true);
    CTndVariant shared;
    shared.SetShared(std::make_shared<CTndVariant>(record));
    return shared;
  }

  CTempDir m_dir;
  STestPromoGameScript m_script;
  CRecordingPoster m_poster;
  CTndServerMessageRegistry m_registry;
  std::shared_ptr<CTndPokerPromotionGamesManager> m_manager;
};

TEST_F(PromoGamesRoutingTest, RepliesReachOnlyTheRunningGameTheyName) {
  ASSERT_EQ(m_manager->StartGame("testgame", {}), CTndPokerPromotionGamesManager::kStarted);
  const std::shared_ptr<CTestPromoGame> game = Running();
  ASSERT_TRUE(game);
  struct SCase {
    const char* name;
    const char* body;
    bool routed;
  };
  const SCase cases[] = {
      {"no tags", R"({"payLoad": {"gameId": "testgame"}})", false},
      {"no game id", R"({"tags": ["login", "ok"], "payLoad": {}})", false},
      {"no payLoad", R"({"tags": ["login", "ok"]})", false},
      {"a game that is not running", R"({"tags": ["login", "ok"], "payLoad": {"gameId": "penalty"}})", false},
      {"the running game", R"({"tags": ["login", "ok"], "payLoad": {"gameId": "testgame"}})", true},
  };
  for (const SCase& c : cases) EXPECT_EQ(m_manager->RouteServerMessage(ParseJson(c.body)), c.routed) << c.name;
  ASSERT_TRUE(PassUntil([&] { return !game->IsLoading() && game->GetState() == Game::kStateReady; }));

  // Through the hub's server messages: only those marked as the promotion
  // game component's.
  const CTndVariant play = ParseJson(R"({"tags": ["play", "ok"], "payLoad": {"gameId": "testgame"}})");
  CTndVariant unmarked = Posted(play);
  unmarked.GetShared()->SetKey("promogameMsg", false);
  m_registry.Dispatch(unmarked);
  Pass();
  EXPECT_EQ(game->GetState(), Game::kStateReady) << "not the component's: no play reply";
  ASSERT_TRUE(game->Play());
  m_registry.Dispatch(Posted(play));
  ASSERT_TRUE(PassUntil([&] { return game->GetState() == Game::kStateAfterPlay; }));

  // Not routed once disconnected: the games are closed.
  m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, {});
  EXPECT_FALSE(
      m_manager->RouteServerMessage(ParseJson(R"({"tags": ["play", "ok"], "payLoad": {"gameId": "testgame"}})")));
}

// Bodies routed from foreign threads while the game closes and starts again:
// each either reaches a live game or is dropped.
TEST_F(PromoGamesRoutingTest, RoutingWhileGamesCloseIsCleanUnderTheSanitizers) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> senders;
  for (int i = 0; i < 3; ++i) {
    senders.emplace_back([&] {
      const CTndVariant body = ParseJson(R"({"tags": ["play", "ok"], "payLoad": {"gameId": "testgame"}})");
      while (!stop) m_manager->RouteServerMessage(body);
    });
  }
  for (int round = 0; round < 20; ++round) {
    m_manager->StartGame("testgame", {});
    Pass();
    m_manager->CloseAllGames();
  }
  stop = true;
  for (std::thread& sender : senders) sender.join();
  EXPECT_EQ(m_manager->GetRunningGameCount(), 0u);
}

}  // namespace
}  // namespace tndpokerlib::testing
