#include "tndpokerlib/services/poker_table_chat_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "libvint/core/window.h"
#include "libvint/media/assets_manager.h"
#include "platform/folders.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/services/cached_assets_engine_fixture.h"
#include "tests/tndpokerlib/services/client_services_fixture.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;
using testing::ServerMessage;
using testing::ToJson;

// The content the build compiled from assets/chat/tablechat.rdf.
constexpr const char* kBuiltSection =
    R"({"defFilename": "app:/assets/chat/tablechat", "binaryDefFileExtension": "rdf.bin",
        "defaultPackedAnimationsPath": "app:/assets/chat"})";

std::string GroupIds(const std::vector<STableChatGroup>& groups) {
  std::string text;
  for (const STableChatGroup& group : groups) text += (text.empty() ? "" : ",") + std::to_string(group.id);
  return text;
}

// The chat service on the harness, with "app:" the build's program folder,
// where the asset set was built.
class PokerTableChatServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previousDirectory = platform::folders::WorkingDirectory();
    platform::folders::ChangeWorkingDirectory(platform::folders::ExecutableDirectory());
    // "app:" is taken from the working directory when the roots are set.
    CTndPathResolver::GetInstance()->ResetForTests();
    CTndPathResolver::GetInstance()->SetApplicationName("MorvikPoker");
  }
  void TearDown() override {
    if (m_service) m_service->Shutdown();
    platform::folders::ChangeWorkingDirectory(m_previousDirectory);
  }

  std::shared_ptr<CTndPokerTableChatService> Make() {
    return std::make_shared<CTndPokerTableChatService>(m_harness.Context());
  }

  bool InitWith(const std::string& section) {
    m_service = Make();
    return m_service->Init(ParseJson(R"({"pokerTableChatService": )" + section + "}"));
  }

  // The service on the built content, started.
  void StartBuilt(const std::string& extraKeys = "") {
    std::string section = kBuiltSection;
    if (!extraKeys.empty()) section = section.substr(0, section.size() - 1) + ", " + extraKeys + "}";
    ASSERT_TRUE(InitWith(section));
    ASSERT_TRUE(m_service->Start());
  }

  ITndCommonDBUserSettingsTable* Settings() {
    void* table = nullptr;
    EXPECT_TRUE(m_harness.Store().QueryTable(kUserSettingsTableGuid, &table));
    return static_cast<ITndCommonDBUserSettingsTable*>(table);
  }

  std::vector<std::string> Assets(int32_t group, int32_t section) {
    std::vector<const STableChatAsset*> assets;
    m_service->GetGroupAssets(group, section, assets);
    std::vector<std::string> ids;
    for (const STableChatAsset* asset : assets) ids.push_back(std::to_string(asset->id));
    return ids;
  }

  testing::CClientServicesHarness m_harness;
  std::shared_ptr<CTndPokerTableChatService> m_service;
  std::string m_previousDirectory;
};

TEST_F(PokerTableChatServiceTest, LoadsTheCompiledContentSortedWithItsLimitsAndSections) {
  ASSERT_TRUE(InitWith(kBuiltSection));
  EXPECT_EQ(GroupIds(m_service->GetGroups()), "1,2,3,4");
  EXPECT_EQ(m_service->GetRecentGroupId(), 1);
  EXPECT_EQ(m_service->GetGroupAssetCount(2), 5);
  EXPECT_EQ(m_service->GetGroupAssetCount(3), 1) << "the new assets";
  EXPECT_EQ(m_service->GetGroupAssetCount(9), 0);
  EXPECT_EQ(Assets(2, 1), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Assets(2, 2), (std::vector<std::string>{"3", "4"}));
  EXPECT_EQ(Assets(2, 3), (std::vector<std::string>{"5"}));
  // "maxItems" [1, 1, 1]: one face, one picture, one animation.
  EXPECT_EQ(Assets(4, 1), (std::vector<std::string>{"1"}));
  EXPECT_EQ(Assets(4, 2), (std::vector<std::string>{"3"}));
  STableChatAsset wave;
  ASSERT_TRUE(m_service->GetAsset(5, wave));
  EXPECT_EQ(std::string(wave.path.c_str()), "app:/assets/chat/wave.kpaf");
  EXPECT_EQ(wave.repeat, 2);
  EXPECT_EQ(wave.groupIds, (std::vector<int32_t>{4}));
  EXPECT_TRUE(std::filesystem::exists("assets/chat/wave.kpaf")) << "the packed animation ships with the content";
  EXPECT_FALSE(m_service->GetAsset(0, wave));
  EXPECT_FALSE(m_service->GetAsset(6, wave));
}

TEST_F(PokerTableChatServiceTest, InitReadsItsSettingsAndRefusesWhatItCannotUse) {
  // Ten characters are enough, nine are not: copies of the built file under such names.
  const std::filesystem::path built = "assets/chat/tablechat.rdf.bin";
  std::filesystem::copy_file(built, "assets/chat/tabl1.rdf.bin", std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(built, "assets/chat/tab1.rdf.bin", std::filesystem::copy_options::overwrite_existing);
  struct SCase {
    const char* section;
    bool accepted;
    int32_t visibility;
    int32_t maximum;
  } cases[] = {
      {kBuiltSection, true, 5, 5},
      {R"({"defFilename": "chat/tabl1", "binaryDefFileExtension": ".rdf.bin"})", true, 5, 5},
      {R"({"defFilename": "chat/tab1", "binaryDefFileExtension": ".rdf.bin"})", false, 0, 0},
      {R"({"defFilename": "app:/assets/chat/tablechat"})", false, 0, 0},
      {R"({"defFilename": "app:/assets/chat/../chat/tablechat", "binaryDefFileExtension": "rdf.bin"})", false, 0, 0},
      {R"({"defFilename": "/etc/chat/tablechat", "binaryDefFileExtension": "rdf.bin"})", false, 0, 0},
      {R"({"binaryDefFileExtension": "rdf.bin"})", false, 0, 0},
      {R"({"defFilename": "app:/assets/chat/tablechat", "binaryDefFileExtension": "rdf.bin",
           "itemVisibilityTime": 0, "maxItemsToRequest": "7"})",
       true, 5, 7},
      {R"({"defFilename": "app:/assets/chat/tablechat", "binaryDefFileExtension": "rdf.bin",
           "itemVisibilityTime": [3], "maxItemsToRequest": -2})",
       true, 5, 5},
  };
  struct SRemove {
    ~SRemove() {
      std::filesystem::remove("assets/chat/tabl1.rdf.bin");
      std::filesystem::remove("assets/chat/tab1.rdf.bin");
    }
  } removeCopies;
  for (const SCase& each : cases) {
    EXPECT_EQ(InitWith(each.section), each.accepted) << each.section;
    if (!each.accepted) continue;
    EXPECT_EQ(m_service->GetItemVisibilityTime(), each.visibility) << each.section;
    ASSERT_TRUE(m_service->Start());
    EXPECT_EQ(m_service->GetRequestCount("t").second, each.maximum) << each.section;
    m_service->Shutdown();
  }
  EXPECT_FALSE(Make()->Init(ParseJson("{}"))) << "no section";
  m_harness.withTablesManager = false;
  EXPECT_FALSE(InitWith(kBuiltSection)) << "no tables manager";
  m_harness.withTablesManager = true;
  void* table = nullptr;
  ASSERT_TRUE(m_harness.Store().QueryTable(kAppConfigTableGuid, &table));
  ASSERT_TRUE(static_cast<ITndCommonDBAppConfigTable*>(table)->Update(R"({"disableTableChatService": true})"));
  EXPECT_FALSE(InitWith(kBuiltSection)) << "switched off by the configuration";
}

// The interval between places: below 20 it is 20, a text is read, absent it is 60.
TEST_F(PokerTableChatServiceTest, TheRequestIntervalFollowsItsRules) {
  struct SCase {
    const char* key;
    int64_t expiry;
  } cases[] = {{"", 60},
               {R"("intervalForItemNextRequest": 5)", 20},
               {R"("intervalForItemNextRequest": "90")", 90},
               {R"("intervalForItemNextRequest": {})", 20}};
  for (const SCase& each : cases) {
    m_harness.now = 0;
    StartBuilt(each.key);
    ASSERT_TRUE(m_service->SendEmote(7, "t", "table-7@poker.localhost", 1)) << each.key;
    EXPECT_EQ(m_service->GetNextRequestExpiry("t"), each.expiry) << each.key;
    m_service->Shutdown();
  }
}

TEST_F(PokerTableChatServiceTest, ContentEdgeCases) {
  struct SCase {
    const char* name;
    const char* assets;
    const char* groups;
    const char* assignment;
    const char* expected;  // "<group id>:<asset ids>" per group in sorted order, or "refused"
  } cases[] = {
      {"the first of two ids wins", R"([{"id": 7, "type": 2, "resourceId": "a"}, {"id": 7, "type": 3,
       "resourceId": "b", "file": "w.kpaf"}])",
       R"([{"id": 1, "fillType": 1}])", "{}", "1:7(2)"},
      {"an animation without a file and a type 4 are dropped",
       R"([{"id": 1, "type": 3, "resourceId": "a"}, {"id": 2, "type": 4, "resourceId": "b"},
         {"id": 3, "type": 2, "resourceId": ""}, {"id": 4, "type": 2, "resourceId": "d"}])",
       R"([{"id": 1, "fillType": 1}])", "{}", "1:4(2)"},
      {"priorities sort, ties by position", R"([{"id": 1, "type": 2, "resourceId": "a"}])",
       R"([{"id": 10, "priority": 2, "fillType": 1}, {"id": 11, "priority": 1, "fillType": 2},
         {"id": 12, "priority": 1, "fillType": 1}])",
       "{}", "11: 12: 10:1(2)"},
      {"limits per section key", R"([{"id": 1, "type": 2, "resourceId": "a", "category": 1},
       {"id": 2, "type": 2, "resourceId": "b", "category": 1}, {"id": 3, "type": 2, "resourceId": "c", "category": 1},
       {"id": 4, "type": 2, "resourceId": "d"}, {"id": 5, "type": 2, "resourceId": "e"}])",
       R"([{"id": 1, "maxItems": [2, 1]}])", R"({"1": [1, 2, 3, 4, 5]})", "1:1(1),2(1),4(2)"},
      {"a second group of all assets stays empty, or goes with notEmpty",
       R"([{"id": 1, "type": 2, "resourceId": "a"}])",
       R"([{"id": 1, "fillType": 1}, {"id": 2, "fillType": 1}, {"id": 3, "fillType": 1, "notEmpty": true}])", "{}",
       "1:1(2) 2:"},
      {"groups without an id of at least 1 and empty assignments are dropped",
       R"([{"id": 1, "type": 2, "resourceId": "a"}])",
       R"([{"id": 0, "fillType": 1}, {"fillType": 1}, {"id": 4}, {"id": 5}, {"id": 6, "fillType": 3}])",
       R"({"4": [9], "5": [1]})", "5:1(2) 6:"},
      {"no assets at all", "[]", R"([{"id": 1, "fillType": 1}])", "{}", "refused"},
      {"no group left", R"([{"id": 1, "type": 2, "resourceId": "a"}])", R"([{"id": 1, "fillType": 3,
       "notEmpty": true}])",
       "{}", "refused"},
  };
  for (const SCase& each : cases) {
    auto service = Make();
    const bool loaded = service->LoadContent(
        ParseJson(std::string(R"({"defPokerTableChatAssets": )") + each.assets + R"(, "defPokerTableChatGroups": )" +
                  each.groups + R"(, "defPokerTableChatAssetsAssignmentInGroups": )" + each.assignment + "}"));
    std::string got = loaded ? "" : "refused";
    for (const STableChatGroup& group : loaded ? service->GetGroups() : std::vector<STableChatGroup>{}) {
      std::string assets;
      for (int32_t section = 0; section <= 3; ++section) {
        std::vector<const STableChatAsset*> list;
        service->GetGroupAssets(group.id, section, list);
        for (const STableChatAsset* asset : list)
          assets += (assets.empty() ? "" : ",") + std::to_string(asset->id) + "(" + std::to_string(section) + ")";
      }
      got += (got.empty() ? "" : " ") + std::to_string(group.id) + ":" + assets;
    }
    EXPECT_EQ(got, each.expected) << each.name;
  }
}

TEST_F(PokerTableChatServiceTest, TableFiltersByKindAndTags) {
  auto service = Make();
  ASSERT_TRUE(service->LoadContent(ParseJson(R"({"defPokerTableChatAssets": [{"id": 1, "type": 2,
      "resourceId": "a"}], "defPokerTableChatGroups": [{"id": 1, "fillType": 1},
      {"id": 2, "fillType": 1, "tableFilter": {"types": [0, 9, 1], "filters": [{"game": "holdem"}]}},
      {"id": 3, "fillType": 1, "tableFilter": {"types": [2], "filters": []}}]})")));
  struct SCase {
    int32_t kind;
    uint64_t id;
    const char* groups;
  } cases[] = {{0, 0, "1,2"}, {1, 0, "1,2"}, {2, 0, "1,3"}, {3, 0, "1"}, {1, 77, "1,2"}, {2, 77, "1,3"}};
  for (const SCase& each : cases) {
    std::vector<STableChatGroup> groups;
    EXPECT_TRUE(service->GetGroupsForTable(each.kind, each.id, groups));
    EXPECT_EQ(GroupIds(groups), each.groups) << each.kind << " " << each.id;
  }
  struct STagCase {
    const char* filter;
    const char* tags;
    bool passes;
  } tagCases[] = {
      {R"({"tagsConsist": []})", R"(["x"])", true},
      {R"({"tagsConsist": ["a"], "tagsExcluded": ["b"]})", R"(["a", "b"])", false},
      {R"({"tagsConsist": ["a"], "tagsExcluded": ["b"]})", R"(["a"])", true},
      {R"({"tagsConsist": ["a"]})", R"(["A"])", false},
      {R"({"tagsExcluded": ["b"]})", "[]", true},
  };
  for (const STagCase& each : tagCases) {
    const CTndVariant filter = ParseJson(each.filter);
    EXPECT_EQ(service->MatchTableTags(&filter, ParseJson(each.tags).GetVector()), each.passes)
        << each.filter << " " << each.tags;
  }
  EXPECT_TRUE(service->MatchTableTags(nullptr, {}));
}

// The filters read the store's own tables: the cash game's game and flags,
// the tournament's tags.
TEST_F(PokerTableChatServiceTest, TableFiltersReadTheTablesRecords) {
  void* found = nullptr;
  ASSERT_TRUE(m_harness.Store().QueryTable(kCashGamesTableGuid, &found));
  static_cast<CTndPokerDBCashGamesTable*>(static_cast<ITndPokerDBCashGamesTable*>(found))
      ->ApplyCashGames(ParseJson(R"({"cashgames": [[21, "Table 21", "trad", "holdem", "NL", 1, 2, 40, 1000, 2, "x", 4],
          [22, "Table 22", "trad", "omaha", "NL", 1, 2, 40, 1000, 2, "x", 4]]})"));
  ASSERT_TRUE(m_harness.Store().QueryTable(kTournamentsDataTableGuid, &found));
  auto* tournaments =
      static_cast<CTndPokerDBTournamentsDataTable*>(static_cast<ITndPokerDBTournamentsDataTable*>(found));
  tournaments->ApplyTournamentsUpdate(
      ParseJson(R"({"trid": 31, "tname": "Major", "tournamentType": "MTT", "tags": ["a", "b"]})"), "");
  tournaments->ApplyTournamentsUpdate(
      ParseJson(R"({"trid": 32, "tname": "Minor", "tournamentType": "MTT", "tags": ["a"]})"), "");
  auto service = Make();
  ASSERT_TRUE(service->LoadContent(ParseJson(R"({"defPokerTableChatAssets": [{"id": 1, "type": 2,
      "resourceId": "a"}], "defPokerTableChatGroups": [{"id": 1, "fillType": 1},
      {"id": 2, "fillType": 1, "tableFilter": {"types": [0], "filters": [{"game": "holdem"}]}},
      {"id": 3, "fillType": 1, "tableFilter": {"types": [0], "filters": [{"game": "holdem", "flags": 2}]}},
      {"id": 4, "fillType": 1, "tableFilter": {"types": [1], "filters": [{"tagsConsist": ["a"],
       "tagsExcluded": ["b"]}]}}]})")));
  struct SCase {
    int32_t kind;
    uint64_t id;
    const char* groups;
  } cases[] = {{0, 21, "1,2"}, {0, 22, "1"},   {0, 99, "1,2,3"}, {0, 0, "1,2,3"},
               {1, 31, "1"},   {1, 32, "1,4"}, {1, 99, "1,4"},   {2, 31, "1"}};
  for (const SCase& each : cases) {
    std::vector<STableChatGroup> groups;
    service->GetGroupsForTable(each.kind, each.id, groups);
    EXPECT_EQ(GroupIds(groups), each.groups) << each.kind << " " << each.id;
  }
}

// The burst rule on the fake clock: up to five pending emotes spaced by more
// than five seconds, each place freeing sixty seconds after the one before.
TEST_F(PokerTableChatServiceTest, TheBurstLimitFollowsTheClockWithOneTimer) {
  m_harness.now = 0;
  StartBuilt();
  const char* kTable = "table-7@poker.localhost";
  struct SStep {
    int64_t at;
    bool accepted;
    int64_t oldestExpiry;
  } steps[] = {{0, true, 60},  {5, false, 60}, {6, true, 60},   {12, true, 60},
               {18, true, 60}, {24, true, 60}, {30, false, 60}, {61, true, 120}};
  std::vector<std::string> counts;
  for (const SStep& step : steps) {
    m_harness.Pass(step.at - m_harness.now);
    EXPECT_EQ(m_service->SendEmote(7, "i7", kTable, 1 + step.at % 4), step.accepted) << "t = " << step.at;
    EXPECT_EQ(m_service->GetNextRequestExpiry("i7"), step.oldestExpiry) << "t = " << step.at;
  }
  EXPECT_EQ(m_service->GetRequestCount("i7"), std::make_pair(5, 5));
  EXPECT_EQ(m_harness.Posts(VRM_TNDPOKERLIB_TABLE_CHAT_REQUEST_COUNT_CHANGED),
            (std::vector<std::string>{
                R"({"instance":"i7","max":5,"requested":1})", R"({"instance":"i7","max":5,"requested":2})",
                R"({"instance":"i7","max":5,"requested":3})", R"({"instance":"i7","max":5,"requested":4})",
                R"({"instance":"i7","max":5,"requested":5})", R"({"instance":"i7","max":5,"requested":4})",
                R"({"instance":"i7","max":5,"requested":5})"}))
      << "at 60 the first place frees";
  const std::vector<std::string> sent = m_harness.TakeSent();
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_EQ(sent[0], "emote 7 i7 table-7@poker.localhost 1 5");
  // The last entry expires at 360; the timer serves it.
  m_harness.Pass(360 - m_harness.now);
  EXPECT_EQ(m_service->GetRequestCount("i7").first, 0);
  EXPECT_EQ(m_service->GetNextRequestExpiry("i7"), 0);
}

TEST_F(PokerTableChatServiceTest, AnEmptyEmoteCountsNothingAndAMutedTableRefuses) {
  StartBuilt();
  m_harness.Mark();
  ASSERT_TRUE(m_service->SendEmote(7, "i7", "table-7@poker.localhost", 0));
  EXPECT_EQ(m_harness.TakeSent(), std::vector<std::string>{"emote 7 i7 table-7@poker.localhost 0 5"});
  EXPECT_EQ(m_service->GetRequestCount("i7").first, 0);
  EXPECT_TRUE(m_harness.Posts(VRM_TNDPOKERLIB_TABLE_CHAT_RECENT_CHANGED).empty());
  EXPECT_FALSE(m_service->SendEmote(7, "i7", "table-7@poker.localhost", 99)) << "no such asset";
  EXPECT_FALSE(m_service->SendEmote(0, "i7", "table-7@poker.localhost", 1));
  EXPECT_FALSE(m_service->SendEmote(7, "", "table-7@poker.localhost", 1));
  m_service->SetTableMuted("i7", true);
  m_service->SetTableMuted("i7", true);
  EXPECT_EQ(m_harness.Posts(VRM_TNDPOKERLIB_TABLE_CHAT_MUTE_CHANGED),
            std::vector<std::string>{R"({"instance":"i7","mute":true})"});
  EXPECT_FALSE(m_service->SendEmote(7, "i7", "table-7@poker.localhost", 1));
  m_harness.sendSucceeds = false;
  EXPECT_FALSE(m_service->SendEmote(8, "i8", "table-8@poker.localhost", 1)) << "not handed to the connection";
  EXPECT_EQ(m_service->GetRequestCount("i8").first, 0);
}

TEST_F(PokerTableChatServiceTest, IncomingEmotesReachTheirTableUnlessItIsMuted) {
  StartBuilt();
  auto table = m_harness.tables.Open("i7");
  const char* body = R"({"tags": ["emote", "ok"], "payLoad": {"instance": "i7", "assetid": 2, "tid": 7}})";
  CTndVariant message = ServerMessage(body);
  message.GetShared()->SetKey("tag", "emote");
  message.GetShared()->SetKey("tableChatMsg", true);
  EXPECT_TRUE(m_harness.serverMessages.Dispatch(message));
  ASSERT_EQ(table->Bodies().size(), 1u);
  EXPECT_NE(table->Bodies()[0].find(R"("payLoad":{"assetid":2,"instance":"i7","tid":7})"), std::string::npos)
      << table->Bodies()[0];
  CTndVariant hand = ServerMessage(body, true);
  hand.GetShared()->SetKey("tag", "emote");
  hand.GetShared()->SetKey("tableChatMsg", true);
  EXPECT_FALSE(m_harness.serverMessages.Dispatch(hand)) << "a hand's message is not the chat's";
  m_harness.serverMessages.Dispatch(ServerMessage(body));
  EXPECT_EQ(table->Bodies().size(), 1u) << "not marked as table chat";
  m_service->SetTableMuted("i7", true);
  m_harness.serverMessages.Dispatch(message);
  EXPECT_EQ(table->Bodies().size(), 1u) << "muted";
}

TEST_F(PokerTableChatServiceTest, TheRecentPageKeepsTheLastSentAndSurvivesANewLogin) {
  StartBuilt();
  m_harness.Mark();
  for (int32_t asset : {1, 2, 1}) {
    m_harness.Pass(10);
    ASSERT_TRUE(m_service->SendEmote(7, "i7", "t7@poker.localhost", asset));
  }
  EXPECT_EQ(Assets(1, 1), (std::vector<std::string>{"1", "2"}));
  CTndVariant stored;
  ASSERT_TRUE(Settings()->GetValue("pokerChatServiceRecentGroupData", stored));
  ASSERT_EQ(stored.Count(), 2u);
  EXPECT_EQ(stored.GetVector()[0]->ToInt32(), 1);
  EXPECT_EQ(stored.GetVector()[1]->ToInt32(), 2);
  EXPECT_EQ(m_harness.Posts(VRM_TNDPOKERLIB_TABLE_CHAT_RECENT_CHANGED).size(), 3u);
  m_harness.Pass(10);
  ASSERT_TRUE(m_service->SendEmote(7, "i7", "t7@poker.localhost", 1));
  EXPECT_EQ(m_harness.Posts(VRM_TNDPOKERLIB_TABLE_CHAT_RECENT_CHANGED).size(), 3u) << "already first";

  // A settings push with another list does not replace a list in use.
  m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                       ParseJson(R"({"pokerChatServiceRecentGroupData": [4]})"));
  EXPECT_EQ(Assets(1, 1), (std::vector<std::string>{"1", "2"}));
  ASSERT_TRUE(m_service->Stop());
  EXPECT_FALSE(m_service->IsActive());
  EXPECT_EQ(m_service->GetGroupAssetCount(1), 0);
  ASSERT_TRUE(m_service->Start());
  EXPECT_EQ(Assets(1, 1), (std::vector<std::string>{"1", "2"})) << "read back from the settings";
}

TEST_F(PokerTableChatServiceTest, TheSwitchAndALeftTable) {
  StartBuilt();
  m_harness.Mark();
  m_service->SetTableMuted("i7", true);
  m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_TABLE_LEFT, ParseJson(R"({"instance": "i7"})"));
  EXPECT_FALSE(m_service->IsTableMuted("i7")) << "the left table's state is gone";
  m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                       ParseJson(R"({"pokerChatServiceEnabled": true})"));
  EXPECT_TRUE(m_harness.Posts(VRM_TNDPOKERLIB_TABLE_CHAT_AVAILABILITY_CHANGED).empty()) << "unchanged";
  m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                       ParseJson(R"({"pokerChatServiceEnabled": false})"));
  EXPECT_EQ(m_harness.Posts(VRM_TNDPOKERLIB_TABLE_CHAT_AVAILABILITY_CHANGED), std::vector<std::string>{"false"});
  EXPECT_FALSE(m_service->IsActive());
  EXPECT_TRUE(m_service->IsTableMuted("i9")) << "answers muted while switched off";
  EXPECT_FALSE(m_service->SendEmote(7, "i9", "t@poker.localhost", 1));
  ASSERT_TRUE(m_service->Stop());
  ASSERT_TRUE(m_service->Start());
  EXPECT_TRUE(m_service->IsActive()) << "the switch reads true again after a Stop";
}

}  // namespace
}  // namespace tndpokerlib

namespace tndpokerlib {
namespace {

using testing::ParseJson;

// With the engine: Start loads the emote atlas through the cached-assets
// loader, its end (4099) reaches the service on the main window, and a
// player who switched chat off has the chat textures removed at Stop.
class PokerTableChatTexturesTest : public testing::CCachedAssetsEngineTest {};

TEST_F(PokerTableChatTexturesTest, StartLoadsTheEmoteAtlasAndASwitchedOffChatRemovesItAtStop) {
  auto service = std::make_shared<CTndPokerTableChatService>(m_harness.Context());
  ASSERT_TRUE(service->Init(ParseJson(R"({"pokerTableChatService": {"defFilename": "app:/assets/chat/tablechat",
      "binaryDefFileExtension": "rdf.bin", "assetsManagerGroupName": "tableChat",
      "textures": [{"id": "tableChatEmotes", "file": "app:/assets/chat/emotes.xml", "group": "tableChat"}]}})")));
  libvint::IWindow* main = Manager()->GetMainWindow();
  main->AddMessageCallback(service);
  ASSERT_TRUE(service->Start());
  ASSERT_TRUE(PassUntil([&] { return Assets()->GetTextureAtlas("tableChatEmotes") != nullptr; }));
  EXPECT_TRUE(Assets()->HasGroupResources("tableChat"));
  service->OnMessage(nullptr, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                     ParseJson(R"({"pokerChatServiceEnabled": false})"));
  ASSERT_TRUE(service->Stop());
  ASSERT_TRUE(PassUntil([&] { return !Assets()->HasGroupResources("tableChat"); }));
  main->RemoveMessageCallback(service);
  service->Shutdown();
}

}  // namespace
}  // namespace tndpokerlib
