#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/tndpokerlib/casino/cip_service_fixture.h"
#include "tndpokerlib/casino/cip_address.h"
#include "tndpokerlib/casino/register_casino_services.h"

namespace tndpokerlib::testing {
namespace {

using TndRecord::Element;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

constexpr const char* kTwoGames = R"([
  {"gameid": "slotA", "fullname": "Slot A", "gameplatform": "web", "tags": [["home", 1], ["slots", 2]]},
  {"gameid": "slotB", "fullname": "Slot B", "tags": [["home", 0]]}])";

TEST(CIPAddressTest, OnlyPlainHttpAddressesPass) {
  struct SCase {
    const char* address;
    bool safe;
  };
  const SCase cases[] = {
      {"http://127.0.0.1:8080/api/", true},
      {"HTTPS://casino.example/game?g=1&homeurl=event::tnd_pokerlib_web_close", true},
      {"http://", false},
      {"https://", false},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"event::tnd_pokerlib_web_close", false},
      {"ftp://host/x", false},
      {"http://host/a b", false},
      {"http://host/a\tb", false},
      {"http://host/a\nb", false},
      {"http://host/\x7F", false},
      {" http://host/", false},
      {"httpx://host/", false},
  };
  for (const SCase& c : cases) EXPECT_EQ(c.safe, TndIsSafeHttpAddress(c.address)) << c.address;
}

TEST_F(CCIPServiceTest, CIPProcessFollowsTheSectionAndCipEnabled) {
  struct SCase {
    const char* name;
    const char* configuration;
    const char* appConfig;
    bool used;
    const char* moduleName;
  };
  const SCase cases[] = {
      {"the section", R"({"cipService": {"webGameModuleName": "tndCIPWebGame"}})", "{}", true, "tndCIPWebGame"},
      {"no section", "{}", "{}", true, ""},
      {"disabled", R"({"cipService": {"enabled": false, "webGameModuleName": "w"}})", "{}", false, ""},
      {"enabled as a text", R"({"cipService": {"enabled": "true", "webGameModuleName": "w"}})", "{}", true, "w"},
      {"no module name", R"({"cipService": {"enabled": true}})", "{}", false, ""},
      {"module name not a text", R"({"cipService": {"webGameModuleName": 7}})", "{}", false, ""},
      {"section not an object", R"({"cipService": 1})", "{}", false, ""},
      {"client id holds desktop", "{}", R"({"cipEnabled": ["mobile", "desktop"]})", true, ""},
      {"client id holds none", "{}", R"({"cipEnabled": ["mobile"]})", false, ""},
      {"an empty entry matches", "{}", R"({"cipEnabled": [""]})", true, ""},
      {"a number counts as empty", "{}", R"({"cipEnabled": [5]})", true, ""},
      {"an empty list", "{}", R"({"cipEnabled": []})", false, ""},
      {"not a list", "{}", R"({"cipEnabled": "desktop"})", false, ""},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(c.used, Make(c.configuration, c.appConfig)) << c.name;
    if (c.used) {
      EXPECT_EQ(c.moduleName, std::string(m_service->GetWebGameModuleName())) << c.name;
    }
  }
  ASSERT_TRUE(Make());
  EXPECT_FALSE(m_service->Init(ParseJson("{}"))) << "a second set-up";
}

TEST_F(CCIPServiceTest, StartReadsTheLimitOfThePlayersJurisdiction) {
  struct SCase {
    const char* limits;
    int32_t limit;
  };
  const SCase cases[] = {
      {R"({"FR": 2})", 2},  {R"({"FR": "3"})", 3}, {R"({"FR": 2.9})", 2},  {R"({"FR": true})", 1},
      {R"({"FR": 0})", -1}, {R"({"FR": -4})", -4}, {R"({"FR": "x"})", -1}, {R"({"FR": [1]})", -1},
      {R"({"DE": 2})", -1}, {R"([2])", -1},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(Make(R"({"cipService": {"webGameModuleName": "tndCIPWebGame"}})",
                     std::string(R"({"cipGamesLimitByJurisdiction": )") + c.limits + "}"));
    SetListReply(R"({"games": []})");
    EXPECT_TRUE(m_service->Start());
    EXPECT_EQ(c.limit, m_service->GetLaunchLimit()) << c.limits;
    m_service->Stop();
    EXPECT_EQ(-1, m_service->GetLaunchLimit()) << c.limits;
  }
}

TEST_F(CCIPServiceTest, TheListIsRequestedOncePerStartWithTheTokenAndParsedIntoCategories) {
  // Native games need a module of their name; tags count only as pairs, the
  // first pair of a category wins, and ties of position keep id order.
  ASSERT_TRUE(StartWithList(R"([
    {"gameid": "roul", "gameplatform": "native", "tags": [["home", 5]]},
    {"gameid": "nativeroulette", "gameplatform": "native", "fullname": "Roulette", "tags": [["table", 1]]},
    {"gameid": "b", "gameplatform": "Native", "tags": [["home", "3"], ["home", 0]], "new": 1},
    {"gameid": "a", "fullname": "A", "tags": [["home", 3], ["zeta", 0], ["odd", 1, 2]], "keepaspectratio": true,
     "resolutions": [[800, 600]], "orientation": "landscape"},
    {"gameid": "c", "tags": [["home", -1]]},
    {"gameid": "d", "tags": "home"},
    {"fullname": "no id", "tags": [["home", 0]]},
    "not an object",
    {"gameid": "a", "fullname": "A again", "tags": [["home", 3], ["zeta", 0]], "keepaspectratio": true,
     "resolutions": [[800, 600]], "orientation": "landscape"}])"));
  const CTndVariant requests = ListRequests(1);
  ASSERT_EQ(1u, requests.Count());
  EXPECT_EQ(R"({"playerid":"p77","tandutoken":"T0K3N"})", Text(Member(Element(requests, 0), "body")));
  EXPECT_EQ("application/json", Text(Member(Element(requests, 0), "contentType")));

  EXPECT_TRUE(m_service->IsGameListAvailable());
  EXPECT_TRUE(m_service->IsEnabled());
  std::vector<TTndString<char>> categories;
  ASSERT_TRUE(m_service->GetCategories(categories));
  EXPECT_EQ((std::vector<TTndString<char>>{"home", "table", "zeta"}), categories);
  EXPECT_EQ("c a b", Ids("home"));
  EXPECT_EQ("nativeroulette", Ids("table"));
  EXPECT_EQ("", Ids("odd"));
  EXPECT_EQ("refused", Ids(""));

  SCIPGameInfo game;
  ASSERT_TRUE(m_service->GetGameInfo("a", game));
  EXPECT_EQ("A again", std::string(game.fullName));
  EXPECT_EQ(SCIPGameInfo::kPlatformWeb, game.platform);
  EXPECT_TRUE(game.keepAspectRatio);
  EXPECT_EQ("landscape", std::string(game.orientation));
  EXPECT_EQ(2u, game.tags.Count());
  ASSERT_TRUE(m_service->GetGame("nativeroulette", game));
  EXPECT_EQ(SCIPGameInfo::kPlatformNative, game.platform);
  EXPECT_FALSE(m_service->GetGame("roul", game)) << "a native game without its module";
  EXPECT_TRUE(m_service->IsGameNew("b"));
  EXPECT_FALSE(m_service->IsGameNew("a"));
  EXPECT_FALSE(m_service->IsGameNew("unknown"));

  std::vector<SCIPGameInfo> games(1);
  ASSERT_TRUE(m_service->GetGamesInCategory("home", games));
  ASSERT_EQ(4u, games.size()) << "appended to what the vector held";
  EXPECT_EQ("c", std::string(games[1].gameId));
  EXPECT_EQ(3u, m_service->GetGames("home").size());
  EXPECT_EQ("getcipfreespins", TakeCommands());

  m_service->Start();
  EXPECT_EQ(1u, ListRequests(1).Count()) << "a second Start sends nothing";
}

TEST_F(CCIPServiceTest, ListRepliesOverLibcurlKeepOrEmptyTheMap) {
  ASSERT_TRUE(StartWithList(kTwoGames));
  struct SCase {
    const char* name;
    int status;
    const char* body;
    bool kept;
  };
  const SCase cases[] = {
      {"status 500", 500, R"({"games": []})", true},
      {"not JSON", 200, "<html>busy</html>", true},
      {"games not a list", 200, R"({"games": {"gameid": "x"}})", true},
      {"no games", 200, R"({"status": "ok"})", true},
      {"errorcode", 200, R"({"errorcode": "E17"})", false},
  };
  for (const SCase& c : cases) {
    SetListReply(c.body, c.status);
    ASSERT_TRUE(m_service->RequestGameList()) << c.name;
    ASSERT_TRUE(WaitListAnswered()) << c.name;
    SCIPGameInfo game;
    EXPECT_EQ(c.kept, m_service->GetGame("slotA", game)) << c.name;
  }
  // An "errorcode" leaves the flag and the categories as they were, and posts nothing.
  EXPECT_TRUE(m_service->IsGameListAvailable());
  std::vector<TTndString<char>> categories;
  EXPECT_TRUE(m_service->GetCategories(categories));
  EXPECT_EQ(1u, m_poster.PostsOf(VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED).size());
}

TEST_F(CCIPServiceTest, NoListIsAskedForWithoutASafeApiAddress) {
  for (const char* link : {"", "file:///tmp/list.json", "http://a b/", "javascript:x"}) {
    ASSERT_TRUE(Make());
    auto* config = FindTable<ITndCommonDBAppConfigTable>(m_store.get(), kAppConfigTableGuid);
    CTndVariant value;
    value.SetString(link);
    config->SetValue("pokercapi", value);
    EXPECT_FALSE(m_service->RequestGameList()) << link;
    EXPECT_FALSE(m_service->IsListRequestPending()) << link;
  }
}

TEST_F(CCIPServiceTest, FreeSpinNotificationsResetAndSumTheCounts) {
  ASSERT_TRUE(StartWithList(kTwoGames));
  int32_t spins = -1;
  EXPECT_FALSE(m_service->GetGameFreeSpins("slotA", spins)) << "no spins yet";
  struct SCase {
    const char* name;
    const char* freespins;
    int32_t slotA;
    int32_t slotB;
    uint32_t total;
  };
  const SCase cases[] = {
      {"amount and largest possible count", R"([{"gameid": "slotA", "spinamount": 4},
        {"gameid": "slotB", "spinamount": 0, "possiblecounts": [5, 25, 10]}, {"gameid": "zz", "spinamount": 9}])",
       4, 25, 29},
      {"a second one resets the games it omits", R"([{"gameid": "slotB", "spinamount": "7"}])", 0, 7, 7},
      {"texts without digits count 0", R"([{"gameid": "slotA", "spinamount": "many"},
        {"gameid": "slotB", "spinamount": 0, "possiblecounts": ["x", 3]}])",
       0, 3, 3},
      {"the total is summed wide and capped", R"([{"gameid": "slotA", "spinamount": 4294967295},
        {"gameid": "slotB", "spinamount": 4294967295}])",
       2147483647, 2147483647, 4294967295u},
      {"not a list", R"({"gameid": "slotA"})", 0, 0, 0},
  };
  for (const SCase& c : cases) {
    const size_t before = m_poster.PostsOf(VRM_TNDPOKERLIB_CIP_FREE_SPINS_UPDATED).size();
    m_serverMessages.Dispatch(ServerMessage(
        std::string(R"({"tags": ["notify", "cipfreespins"], "payLoad": {"freespins": )") + c.freespins + "}}"));
    EXPECT_EQ(before + 1, m_poster.PostsOf(VRM_TNDPOKERLIB_CIP_FREE_SPINS_UPDATED).size()) << c.name;
    EXPECT_EQ(c.total, m_service->GetTotalFreeSpins()) << c.name;
    SCIPGameInfo game;
    ASSERT_TRUE(m_service->GetGame("slotA", game));
    EXPECT_EQ(c.slotA, game.freeSpins) << c.name;
    ASSERT_TRUE(m_service->GetGame("slotB", game));
    EXPECT_EQ(c.slotB, game.freeSpins) << c.name;
  }
  EXPECT_FALSE(m_service->GetGameFreeSpins("slotB", spins)) << "the total is 0 again";
  // Other notifications are taken and left alone.
  const size_t before = m_poster.PostsOf(VRM_TNDPOKERLIB_CIP_FREE_SPINS_UPDATED).size();
  for (const char* body : {R"({"tags": ["notify"], "payLoad": {}})", R"({"tags": ["notify", "balance"]})",
                           R"({"tags": ["cipfreespins", "notify"], "payLoad": {}})"})
    EXPECT_EQ(0, m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, ServerMessage(body))) << body;
  EXPECT_EQ(before, m_poster.PostsOf(VRM_TNDPOKERLIB_CIP_FREE_SPINS_UPDATED).size());
}

TEST_F(CCIPServiceTest, ALaunchHandsTheModuleItsParametersAndItsEndAsksForBalanceAndSpins) {
  ASSERT_TRUE(StartWithList(R"([{"gameid": "slotA", "fullname": "Slot A", "keepaspectratio": 1,
    "resolutions": [[1280, 720]], "orientation": "portrait", "tags": [["home", 0]]},
    {"gameid": "slotB", "tags": [["home", 1]]}])",
                            R"({"mode": {"real": true}})"));
  TakeCommands();
  ASSERT_TRUE(m_service->LaunchGame("slotA"));
  CTestCasinoModule* module = LastCreated();
  ASSERT_NE(module, nullptr);
  const CTndVariant parameters = module->Parameters();
  const int64_t moduleId = TndRecord::Int64Member(parameters, "launchgameid");
  EXPECT_GT(moduleId, 0);
  EXPECT_EQ(module, m_modules->GetGameModule(moduleId).get());
  EXPECT_EQ(R"({"fullname":"Slot A","gameid":"slotA","keepaspectratio":true,"launchgameid":)" +
                std::to_string(moduleId) +
                R"(,"mode":{"real":true},"orientation":"portrait","resolutions":[[1280,720]]})",
            ToJson(parameters));
  EXPECT_EQ(1u, m_service->GetRunningGameCount());

  ASSERT_TRUE(m_service->LaunchGame("slotB"));
  EXPECT_EQ(nullptr, MemberPointer(LastCreated()->Parameters(), "orientation")) << "an empty orientation is left out";
  EXPECT_FALSE(m_service->LaunchGame("unknown"));
  EXPECT_EQ(2u, m_service->GetLaunchedGamesCount());
  EXPECT_EQ("", TakeCommands());

  m_modules->DestroyGameModule(moduleId, true, true);
  EXPECT_EQ(1u, m_service->GetLaunchedGamesCount());
  EXPECT_EQ("getbalance | getcipfreespins", TakeCommands());
}

TEST_F(CCIPServiceTest, ModulesThatFailOrEndWhileStartingAreNotCounted) {
  ASSERT_TRUE(StartWithList(kTwoGames));
  struct SCase {
    const char* name;
    bool failStart;
    bool failLoad;
    bool endWhileLoading;
    bool launched;
    const char* commands;
  };
  const SCase cases[] = {
      {"start fails", true, false, false, false, ""},
      {"load fails", false, true, false, false, ""},
      {"ends inside its load", false, false, true, true, "getbalance | getcipfreespins"},
  };
  for (const SCase& c : cases) {
    m_behaviour.failStart = c.failStart;
    m_behaviour.failLoad = c.failLoad;
    m_behaviour.endWhileLoading = c.endWhileLoading;
    TakeCommands();
    EXPECT_EQ(c.launched, m_service->LaunchGame("slotA")) << c.name;
    EXPECT_EQ(0u, m_service->GetLaunchedGamesCount()) << c.name;
    EXPECT_EQ(0u, m_modules->GetGameModulesCount()) << c.name << ": the module is gone";
    EXPECT_EQ(c.commands, TakeCommands()) << c.name;
  }
}

TEST_F(CCIPServiceTest, WebGamesNeedTheModuleNameOfTheSection) {
  ASSERT_TRUE(Make("{}"));
  SetListReply(std::string(R"({"games": )") + kTwoGames + "}");
  m_service->Start();
  ASSERT_TRUE(m_poster.WaitForPost(VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED));
  EXPECT_FALSE(m_service->LaunchGame("slotA"));
  EXPECT_EQ(0u, m_modules->GetGameModulesCount());
}

TEST_F(CCIPServiceTest, TheJurisdictionLimitRefusesAThirdGameButFrontsARunningOne) {
  ASSERT_TRUE(StartWithList(R"([{"gameid": "g1", "tags": []}, {"gameid": "g2"}, {"gameid": "g3"}])",
                            R"({"cipGamesLimitByJurisdiction": {"FR": 2}})"));
  ASSERT_TRUE(m_service->LaunchGame("g1"));
  ASSERT_TRUE(m_service->LaunchGame("g2"));
  const uint64_t modules = m_modules->GetGameModulesCount();
  EXPECT_FALSE(m_service->LaunchGame("g3"));
  EXPECT_EQ(R"x(stage: {"buttons":1,"text":"commom.notification.launched_casino_games_limit_reached (2)"})x",
            m_boxes->WaitForBox(0));
  EXPECT_TRUE(m_service->LaunchGame("g1")) << "brought to the front";
  EXPECT_EQ(modules, m_modules->GetGameModulesCount());
  EXPECT_EQ(2u, m_service->GetLaunchedGamesCount());
  EXPECT_EQ(1u, m_boxes->Count());
}

TEST_F(CCIPServiceTest, TheWindowLimitRefusesAt21LiveModules) {
  ASSERT_TRUE(StartWithList(kTwoGames));
  for (int i = 0; i < 20; ++i) Filler();
  ASSERT_TRUE(m_service->LaunchGame("slotA")) << "the 21st module";
  EXPECT_FALSE(m_service->LaunchGame("slotB"));
  EXPECT_EQ(R"x(stage: {"buttons":1,"text":"commom.notification.maxAppWindowsReached (21)"})x", m_boxes->WaitForBox(0));
  EXPECT_EQ(1u, m_service->GetLaunchedGamesCount());
}

TEST_F(CCIPServiceTest, InOneWindowModeAGameOpensInTheMainWindowOnlyBesideTheLobby) {
  m_oneWindowOn = true;
  ASSERT_TRUE(StartWithList(kTwoGames, R"({"cipGamesLimitByJurisdiction": {"FR": 1}})"));
  Filler();
  ASSERT_TRUE(m_service->LaunchGame("slotA"));
  const int64_t moduleId = TndRecord::Int64Member(LastCreated()->Parameters(), "launchgameid");
  EXPECT_EQ(Manager()->GetMainWindow(), m_modules->GetGameModuleWindow(moduleId));
  EXPECT_FALSE(m_service->LaunchGame("slotB")) << "a table or game is open beside the lobby";
  EXPECT_EQ((std::vector<std::string>{"commom.notification.casino_game_cant_open_active_table ({0}) buttons 1"}),
            m_oneWindow.Boxes());
  EXPECT_EQ(0u, m_boxes->Count()) << "the limits of the windows do not apply";
}

TEST_F(CCIPServiceTest, LogoutAndStopEndEveryGameAndTheQueriesRefuseUntilTheNextStart) {
  ASSERT_TRUE(StartWithList(kTwoGames));
  ASSERT_TRUE(m_service->LaunchGame("slotA"));
  ASSERT_TRUE(m_service->LaunchGame("slotB"));
  const int64_t filler = Filler();
  EXPECT_EQ(0, m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_USER_LOGGED_OUT, CTndVariant()));
  EXPECT_EQ(0u, m_service->GetRunningGameCount());
  EXPECT_EQ(1u, m_modules->GetGameModulesCount()) << "only the casino's modules go";
  EXPECT_NE(nullptr, m_modules->GetGameModule(filler));

  ASSERT_TRUE(m_service->LaunchGame("slotA"));
  m_service->Stop();
  EXPECT_EQ(1u, m_modules->GetGameModulesCount());
  EXPECT_FALSE(m_service->IsGameListAvailable());
  EXPECT_FALSE(m_service->IsEnabled());
  std::vector<TTndString<char>> categories;
  EXPECT_FALSE(m_service->GetCategories(categories));
  EXPECT_EQ("refused", Ids("home"));
  EXPECT_FALSE(m_service->LaunchGame("slotA"));
  EXPECT_EQ(-1, m_service->OnMessage(nullptr, 4242, CTndVariant()));
}

TEST_F(CCIPServiceTest, LaunchesAndDestructionsFromTwoThreadsFinish) {
  ASSERT_TRUE(StartWithList(R"([{"gameid": "g1"}, {"gameid": "g2"}, {"gameid": "g3"}, {"gameid": "g4"}])"));
  auto player = [this](const char* first, const char* second) {
    for (int round = 0; round < 25; ++round) {
      for (const char* game : {first, second}) m_service->LaunchGame(game);
      if (round % 2 == 0) {
        m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_USER_LOGGED_OUT, CTndVariant());
        continue;
      }
      for (const auto& module : m_modules->GetGameModules())
        m_modules->DestroyGameModule(m_modules->GetGameModuleId(module.get()), true, true);
    }
  };
  // Windows are made on the main thread, which keeps passing meanwhile.
  std::atomic<int> finished{0};
  auto run = [&](const char* first, const char* second) {
    player(first, second);
    ++finished;
  };
  std::thread one(run, "g1", "g2");
  std::thread two(run, "g3", "g4");
  EXPECT_TRUE(PassUntil([&] { return finished == 2; }));
  one.join();
  two.join();
  m_service->DestroyLaunchedGames();
  m_modules->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
  EXPECT_EQ(0u, m_service->GetLaunchedGamesCount());
  EXPECT_EQ(0u, m_modules->GetGameModulesCount());
}

TEST_F(CCIPServiceTest, TheRegistryMakesTheServiceWhenTheConfigurationArrives) {
  CTndPokerServiceFactories factories;
  RegisterCasinoServices(
      m_context, [] { return TTndString<char>("desktop"); }, factories);
  const auto entries = factories.ForTrigger(ETndServiceTrigger::AppConfigLoaded);
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ(kCIPServiceGuid, entries[0].guid);
  EXPECT_NE(nullptr, dynamic_cast<ITndPokerCIPService*>(entries[0].create().get()));
}

}  // namespace
}  // namespace tndpokerlib::testing
