#include "tndpokerlib/promogames/poker_promotion_games_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/core/game_modules_manager.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib::testing {
namespace {

using Manager = CTndPokerPromotionGamesManager;

// A promotion game module that keeps its start arguments and launch
// parameters and fails where the test says.
class CTestGameModule : public libvint::IGameModule {
 public:
  struct SBehaviour {
    std::atomic<bool> failInitialize{false};
    std::atomic<bool> failLoad{false};
  };
  struct SSeen {
    std::mutex mutex;
    std::vector<std::string> starts;
    std::vector<CTndVariant> launches;
  };

  CTestGameModule(SBehaviour* behaviour, SSeen* seen) : m_behaviour(behaviour), m_seen(seen) {}

  bool Initialize(libvint::IStage* stage, void* params) override {
    if (m_behaviour->failInitialize || params == nullptr) return false;
    m_stage = stage;
    const auto& args = *static_cast<const CTndVariant*>(params);
    std::lock_guard<std::mutex> lock(m_seen->mutex);
    m_seen->starts.push_back(std::string(TndRecord::Text(TndRecord::Member(args, "gameId"))) + "#" +
                             std::to_string(TndRecord::Member(args, "gameModuleId").ToInt64()));
    return true;
  }
  bool Load(const TLoadedCallback&, void* argument) override {
    if (m_behaviour->failLoad || argument == nullptr) return false;
    std::lock_guard<std::mutex> lock(m_seen->mutex);
    m_seen->launches.push_back(*static_cast<const CTndVariant*>(argument));
    return true;
  }
  bool ConfirmExit() override { return true; }
  void ShowGameModuleStages(bool) override {}
  void GetStages(std::vector<libvint::IStage*>& stages) override {
    if (m_stage != nullptr) stages.push_back(m_stage);
  }
  libvint::IStage* GetActiveStage() override { return m_stage; }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool QueryInterface(const char*, void**) override { return false; }

 private:
  SBehaviour* m_behaviour;
  SSeen* m_seen;
  libvint::IStage* m_stage = nullptr;
};

class PromoGamesManagerTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    STndPromoGamesManagerContext context;
    context.poster = &m_poster;
    context.gameModules = [this] { return m_boss->GetGameModulesManager(); };
    context.mainWindow = [this] { return Manager()->GetMainWindow(); };
    context.readLanguage = [this](TTndString<char>& out) {
      out = m_language;
      return !m_language.empty();
    };
    m_manager = std::make_shared<CTndPokerPromotionGamesManager>(std::move(context));
  }
  void TearDown() override {
    m_manager.reset();
    m_boss->GetGameModulesManager()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    nativetest::CNativeEngineTest::TearDown();
  }

  libvint::CGameModulesManager::TFactory Factory() {
    return [this] { return new CTestGameModule(&m_behaviour, &m_seen); };
  }
  // Initialised, connected, with the two flips games registered as the
  // service container registers them.
  void Run() {
    ASSERT_TRUE(m_manager->Init({}));
    ASSERT_TRUE(m_manager->Start());
    ASSERT_EQ(m_manager->RegisterGame("pokerflips", "pokerflips", Factory()), 0);
    ASSERT_EQ(m_manager->RegisterGame("lumoraflips", "pokerflips", Factory()), 0);
  }
  size_t Posts(uint32_t id) { return m_poster.PostedWithId(id).size(); }
  std::string LastPost(uint32_t id) {
    const auto posts = m_poster.PostedWithId(id);
    if (posts.empty()) return "";
    const CTndVariant& data = posts.back().data;
    return std::string(TndRecord::Text(TndRecord::Member(data, "gameId"))) + "#" +
           std::to_string(TndRecord::Member(data, "gameModuleId").ToInt64());
  }
  int64_t RunningModule(const char* gameId) {
    m_manager->StartGame(gameId, {});
    const auto posts = m_poster.PostedWithId(VRM_TNDPOKERLIB_PROMO_GAME_STARTED);
    return posts.empty() ? 0 : TndRecord::Member(posts.back().data, "gameModuleId").ToInt64();
  }

  CRecordingPoster m_poster;
  CTestGameModule::SBehaviour m_behaviour;
  CTestGameModule::SSeen m_seen;
  TTndString<char> m_language;
  std::shared_ptr<CTndPokerPromotionGamesManager> m_manager;
};

TEST_F(PromoGamesManagerTest, StartGameCodes) {
  EXPECT_EQ(m_manager->StartGame("pokerflips", {}), Manager::kNotStarted);
  EXPECT_EQ(Posts(VRM_TNDPOKERLIB_PROMO_GAMES_MANAGER_STARTED), 0u);
  Run();
  EXPECT_EQ(Posts(VRM_TNDPOKERLIB_PROMO_GAMES_MANAGER_STARTED), 1u);

  struct SCase {
    const char* gameId;
    bool failInitialize;
    bool failLoad;
    int32_t code;
    size_t running;
  };
  const SCase cases[] = {
      {"penalty", false, false, Manager::kNotRegistered, 0},     {"pokerflips", true, false, Manager::kCreateFailed, 0},
      {"pokerflips", false, true, Manager::kCreateFailed, 0},    {"pokerflips", false, false, Manager::kStarted, 1},
      {"pokerflips", false, false, Manager::kAlreadyRunning, 1}, {"lumoraflips", false, false, Manager::kStarted, 2},
  };
  for (const SCase& c : cases) {
    m_behaviour.failInitialize = c.failInitialize;
    m_behaviour.failLoad = c.failLoad;
    const uint64_t modulesBefore = m_boss->GetGameModulesManager()->GetGameModulesCount();
    EXPECT_EQ(m_manager->StartGame(c.gameId, {}), c.code) << c.gameId;
    EXPECT_EQ(m_manager->GetRunningGameCount(), c.running) << c.gameId;
    // A failed or repeated start leaves no module behind.
    const uint64_t added = c.code == Manager::kStarted ? 1 : 0;
    EXPECT_EQ(m_boss->GetGameModulesManager()->GetGameModulesCount(), modulesBefore + added) << c.gameId;
  }
  EXPECT_EQ(Posts(VRM_TNDPOKERLIB_PROMO_GAME_STARTED), 3u);
  EXPECT_TRUE(m_manager->IsGameRunning("pokerflips"));
  EXPECT_TRUE(m_manager->IsGameRunning("lumoraflips"));
  EXPECT_FALSE(m_manager->IsGameRunning("penalty"));
}

TEST_F(PromoGamesManagerTest, WindowLimitCreatesNothing) {
  Run();
  libvint::CGameModulesManager* modules = m_boss->GetGameModulesManager();
  ASSERT_EQ(modules->RegisterGameModule("filler", Factory()), 0);
  while (modules->GetGameModulesCount() < static_cast<uint64_t>(kTndMaxAppWindows)) {
    int64_t id = 0;
    CTndVariant args;
    ASSERT_EQ(modules->CreateGameModule(&id, "filler", &args, Manager()->GetMainWindow()), 0);
  }
  EXPECT_EQ(m_manager->StartGame("pokerflips", {}), Manager::kWindowLimit);
  EXPECT_EQ(modules->GetGameModulesCount(), static_cast<uint64_t>(kTndMaxAppWindows));
  EXPECT_EQ(m_manager->GetRunningGameCount(), 0u);
  EXPECT_EQ(Posts(VRM_TNDPOKERLIB_PROMO_GAME_STARTED), 0u);
}

TEST_F(PromoGamesManagerTest, LumoraFlipsRunsThePokerFlipsModuleUnderItsOwnId) {
  Run();
  m_language = "fr_FR";
  CTndVariant launch;
  launch.SetKey("promoGameData", CTndVariant());
  launch.GetOrAdd("pokerAppParams")->SetKey("language", "../x");
  ASSERT_EQ(m_manager->StartGame("pokerflips", launch), Manager::kStarted);
  const std::string flips = LastPost(VRM_TNDPOKERLIB_PROMO_GAME_STARTED);
  m_language = "";
  ASSERT_EQ(m_manager->StartGame("lumoraflips", {}), Manager::kStarted);
  const std::string lumora = LastPost(VRM_TNDPOKERLIB_PROMO_GAME_STARTED);
  EXPECT_EQ(flips.rfind("pokerflips#", 0), 0u) << flips;
  EXPECT_EQ(lumora.rfind("lumoraflips#", 0), 0u) << lumora;
  std::lock_guard<std::mutex> lock(m_seen.mutex);
  EXPECT_EQ(m_seen.starts, (std::vector<std::string>{flips, lumora}));
  ASSERT_EQ(m_seen.launches.size(), 2u);
  // The player's setting replaces whatever language the launch carried.
  EXPECT_EQ(TndRecord::Text(*TndRecord::MemberPointerAt(m_seen.launches[0], {"pokerAppParams", "language"})), "fr_FR");
  EXPECT_TRUE(m_seen.launches[0].HasKey("promoGameData"));
  EXPECT_EQ(TndRecord::MemberPointerAt(m_seen.launches[1], {"pokerAppParams", "language"}), nullptr);
  EXPECT_TRUE(TndRecord::IsMap(TndRecord::Member(m_seen.launches[1], "pokerAppParams")));
}

TEST_F(PromoGamesManagerTest, RegisteringAGameIdTwiceKeepsTheFirst) {
  Run();
  EXPECT_EQ(m_manager->RegisterGame("pokerflips", "penalty", Factory()), 1);
  EXPECT_EQ(m_manager->RegisterGame("", "penalty", Factory()), -1);
  EXPECT_EQ(m_manager->RegisterGame("penalty", "", Factory()), -1);
  EXPECT_EQ(m_manager->RegisterGame("penalty", "penalty", {}), -1);
  EXPECT_FALSE(m_boss->GetGameModulesManager()->IsGameModuleRegistered("penalty"));
  ASSERT_EQ(m_manager->StartGame("pokerflips", {}), Manager::kStarted);
}

TEST_F(PromoGamesManagerTest, ClosedAnnouncedOnlyForAGamesOwnExit) {
  Run();
  libvint::CGameModulesManager* modules = m_boss->GetGameModulesManager();
  const int64_t flips = RunningModule("pokerflips");
  ASSERT_NE(flips, 0);
  modules->DestroyGameModule(flips, true, true);
  EXPECT_EQ(Posts(VRM_TNDPOKERLIB_PROMO_GAME_CLOSED), 1u);
  EXPECT_EQ(LastPost(VRM_TNDPOKERLIB_PROMO_GAME_CLOSED), "pokerflips#" + std::to_string(flips));
  EXPECT_FALSE(m_manager->IsGameRunning("pokerflips"));
  modules->DestroyGameModule(flips, true, true);
  EXPECT_EQ(Posts(VRM_TNDPOKERLIB_PROMO_GAME_CLOSED), 1u);

  // The logout closes every game silently and stays connected.
  ASSERT_NE(RunningModule("pokerflips"), 0);
  ASSERT_NE(RunningModule("lumoraflips"), 0);
  EXPECT_EQ(m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_USER_LOGGED_OUT, {}), 0);
  EXPECT_EQ(m_manager->GetRunningGameCount(), 0u);
  EXPECT_EQ(modules->GetGameModulesCount(), 0u);
  EXPECT_EQ(Posts(VRM_TNDPOKERLIB_PROMO_GAME_CLOSED), 1u);
  ASSERT_NE(RunningModule("pokerflips"), 0);
  EXPECT_TRUE(m_manager->IsGameRunning("pokerflips"));

  // A disconnect does the same and leaves the manager unconnected until the
  // next login.
  EXPECT_EQ(m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, {}), -1);
  EXPECT_EQ(modules->GetGameModulesCount(), 0u);
  EXPECT_EQ(Posts(VRM_TNDPOKERLIB_PROMO_GAME_CLOSED), 1u);
  EXPECT_FALSE(m_manager->IsGameRunning("pokerflips"));
  EXPECT_FALSE(m_manager->Stop());
  m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, {});
  EXPECT_FALSE(m_manager->Start());
  ASSERT_NE(RunningModule("pokerflips"), 0);
  EXPECT_TRUE(m_manager->IsGameRunning("pokerflips"));
}

// A module started while another closes must not take the closing one's
// stage, which is freed just after; the race shows in some rounds only.
TEST_F(PromoGamesManagerTest, StartsAndClosesFromManyThreadsLeaveNothingBehind) {
  constexpr int kRepeats = 8;
  constexpr int kRounds = 40;
  std::atomic<int> ownExits{0};
  for (int repeat = 0; repeat < kRepeats; ++repeat) {
    SCOPED_TRACE("repeat " + std::to_string(repeat));
    if (repeat != 0) {
      TearDown();
      SetUp();
    }
    Run();
    libvint::CGameModulesManager* modules = m_boss->GetGameModulesManager();
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (const char* gameId : {"pokerflips", "lumoraflips"}) {
      threads.emplace_back([this, gameId, &finished] {
        for (int i = 0; i < kRounds; ++i) m_manager->StartGame(gameId, {});
        ++finished;
      });
    }
    threads.emplace_back([modules, &ownExits, &finished] {
      for (int i = 0; i < kRounds; ++i) {
        for (const auto& module : modules->GetGameModules()) {
          const int64_t id = modules->GetGameModuleId(module.get());
          if (id == 0) continue;
          modules->DestroyGameModule(id, true, true);
          ++ownExits;
        }
      }
      ++finished;
    });
    threads.emplace_back([this, &finished] {
      for (int i = 0; i < kRounds; ++i) m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_USER_LOGGED_OUT, {});
      ++finished;
    });
    // New windows are made by the main loop, which this thread runs.
    const bool done = PassUntil([&finished] { return finished.load() == 4; });
    for (std::thread& thread : threads) thread.join();
    ASSERT_TRUE(done);
    EXPECT_GT(Posts(VRM_TNDPOKERLIB_PROMO_GAME_STARTED), 0u);
    m_manager->CloseAllGames();
    EXPECT_EQ(m_manager->GetRunningGameCount(), 0u);
    EXPECT_EQ(modules->GetGameModulesCount(), 0u);
    // The posts add up over the repeats, and so do the exits.
    EXPECT_LE(Posts(VRM_TNDPOKERLIB_PROMO_GAME_CLOSED), static_cast<size_t>(ownExits.load()));
    EXPECT_LE(Posts(VRM_TNDPOKERLIB_PROMO_GAME_CLOSED), Posts(VRM_TNDPOKERLIB_PROMO_GAME_STARTED));
  }
}

}  // namespace
}  // namespace tndpokerlib::testing
