#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/data/poker_db_missions_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/providers/promotion_provider_missions.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;
using testing::ParseJson;
using testing::ToJson;

constexpr const char* kMissionsEntry = R"({"id": "missions", "icon": "m_icon", "langIdTitlePrefix": "mission_",
    "defaultReadMoreLinkId": "m_more", "customDefData": {"cpViewBannerTextures": ["p"], "page": 1},
    "items": [null,
      {"missionType": 4, "range": [[100, 200], 333], "icon": "ranged", "tableTypes": [2, "5"]},
      {"missionType": 1, "missionNamePrefix": "monthly", "icon": "monthly", "readMoreLinkId": "r1",
       "customDefData": {"own": 1}},
      {"missionType": 1, "icon": "plain", "cpViewBannerTextures": ["e"], "missionServerId": "daily"},
      {"missionType": 5, "customDefData": {"own": 2, "cpViewBannerTextures": ["x"]}}]})";

// The missions provider over a real missions table and the harness's session.
class MissionsProviderTest : public ::testing::Test {
 protected:
  MissionsProviderTest() {
    m_h.store.tables[kMissionsTableGuid] = static_cast<ITndPokerDBMissionsTable*>(&m_missions);
    m_h.now = 1000;
  }
  ~MissionsProviderTest() override {
    if (m_provider) m_provider->Shutdown();
  }

  bool Begin(const std::string& entry = kMissionsEntry) {
    m_provider = std::make_unique<CPromotionProviderMissions>(m_h.Context());
    return m_provider->Init(ParseJson(entry)) && m_provider->Start();
  }
  // A "getmissions" reply stored and announced, as the data store does.
  void Reply(const std::string& missions) {
    m_missions.ApplyMissions(ParseJson(R"({"missions": )" + missions + "}"));
    m_provider->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED, CTndVariant());
  }
  static std::string Mission(uint32_t id, int32_t type, const std::string& phaseExtra = R"(, "expires": 5000)") {
    return R"({"missionid": )" + std::to_string(id) + R"(, "missionType": )" + std::to_string(type) +
           R"(, "phases": [{"phase": 1, "done": 0)" + phaseExtra + "}]}";
  }
  IPromotionProviderItem* Item(uint32_t missionId) {
    return m_provider->FindItem("missions" + std::to_string(missionId));
  }
  std::string Icon(uint32_t missionId) {
    TTndString<char> icon;
    IPromotionProviderItem* item = Item(missionId);
    return item != nullptr && item->GetIcon(icon) ? icon.c_str() : "-";
  }

  CPromotionsHubHarness m_h;
  CTndPokerDBMissionsTable m_missions{&m_h.store, &m_h.data.poster};
  std::unique_ptr<CPromotionProviderMissions> m_provider;
};

TEST_F(MissionsProviderTest, EachMissionFindsItsKindByTypeRangeOrNamePrefix) {
  m_h.store.Login(R"({"tokendata": {"promopriority": {"monthly_dk": 7}},
                      "specialmissions": {"monthly_dk": [11, "12"], "weekly": 13}})");
  ASSERT_TRUE(Begin());
  Reply("[" + Mission(150, 4) + "," + Mission(250, 4) + "," + Mission(333, 4) + "," + Mission(11, 1) + "," +
        Mission(13, 1) + "," + Mission(14, 1) + "," + Mission(20, 6) + "," + Mission(30, 9) + "]");
  struct SCase {
    uint32_t mission;
    const char* icon;
  };
  const SCase cases[] = {
      {150, "ranged"}, {333, "ranged"}, {250, "ranged"},  // no name in play: the type alone matches
      {11, "monthly"},                                    // its special name begins with the prefix
      {13, "plain"},                                      // "weekly" passes the prefixed entry over
      {14, "monthly"},                                    // without a special name no prefix is in play
      {20, "-"},                                          // campaign missions never become items
      {30, "-"},                                          // no entry, and showUndefined is off
  };
  for (const SCase& c : cases) EXPECT_EQ(c.icon, Icon(c.mission)) << c.mission;

  TTndString<char> text;
  ASSERT_NE(Item(11), nullptr);
  EXPECT_EQ(7, Item(11)->GetPriority()) << "the session's priority of its special name";
  EXPECT_EQ(40, Item(14)->GetPriority());
  ASSERT_TRUE(Item(11)->GetServerId(text));
  EXPECT_EQ("11", std::string(text.c_str()));
  ASSERT_TRUE(Item(11)->GetReadMoreLinkId(text));
  EXPECT_EQ("r1", std::string(text.c_str()));
  ASSERT_TRUE(Item(150)->GetReadMoreLinkId(text));
  EXPECT_EQ("m_more", std::string(text.c_str()));
  EXPECT_EQ(R"({"cpViewBannerTextures":["p"],"own":1})", ToJson(Item(11)->GetCustomDefData()));
  EXPECT_EQ(R"({"cpViewBannerTextures":["e"],"page":1})", ToJson(Item(13)->GetCustomDefData()));
  EXPECT_EQ(R"({"cpViewBannerTextures":["p"],"page":1})", ToJson(Item(150)->GetCustomDefData()));
  void* found = nullptr;
  EXPECT_TRUE(Item(150)->QueryInterface(kPromotionItemBaseInterfaceId, &found));
  EXPECT_TRUE(Item(150)->IsMission());

  std::vector<IPromotionProviderItem*> all;
  ASSERT_TRUE(m_provider->GetAllItems(all));
  std::vector<std::string> ids;
  for (IPromotionProviderItem* item : all) ids.push_back(item->GetId(text) ? text.c_str() : "?");
  EXPECT_EQ(
      (std::vector<std::string>{"missions11", "missions13", "missions14", "missions150", "missions250", "missions333"}),
      ids);
}

TEST_F(MissionsProviderTest, ShowUndefinedKeepsMissionsNoEntryDescribes) {
  ASSERT_TRUE(Begin(R"({"id": "missions", "icon": "m_icon", "showUndefined": true})"));
  Reply("[" + Mission(30, 9) + "]");
  EXPECT_EQ("m_icon", Icon(30));
}

TEST_F(MissionsProviderTest, AvailabilityFollowsThePhasesEndAndTheTables) {
  ASSERT_TRUE(Begin());
  Reply("[" + Mission(150, 4) + "," + Mission(151, 4, "") + "]");
  ASSERT_NE(Item(151), nullptr);
  EXPECT_FALSE(Item(151)->IsAvailable(nullptr)) << "no end known: never";
  struct SCase {
    int32_t gameType;
    bool available;
  };
  for (const SCase& c : {SCase{-1, true}, SCase{2, true}, SCase{5, true}, SCase{3, false}}) {
    SPromotionTableFilter filter;
    filter.gameType = c.gameType;
    EXPECT_EQ(c.available, Item(150)->IsAvailable(&filter)) << c.gameType;
  }
  EXPECT_TRUE(Item(150)->IsAvailable(nullptr));
  EXPECT_EQ(5000, Item(150)->GetEndTime());
  m_h.now = 5001;
  EXPECT_FALSE(Item(150)->IsAvailable(nullptr)) << "past the phase's end";
}

TEST_F(MissionsProviderTest, ProgressIsTheCurrentPhasesLeadingDoneSteps) {
  ASSERT_TRUE(Begin());
  Reply(R"([{"missionid": 150, "missionType": 4, "phases": [
              {"phase": 1, "done": 1, "totalSteps": 9, "steps": [[1, 1]]},
              {"phase": 2, "done": 0, "totalSteps": 4, "expires": 3000, "steps": [[1, 1], [2, 0], [3, "1"], [4], [5, 1]]},
              {"phase": 3, "done": 0, "totalSteps": 8, "expires": 9000}]}])");
  ASSERT_NE(Item(150), nullptr);
  EXPECT_EQ(2, Item(150)->GetProgress().done) << "the count stops at the short step";
  EXPECT_EQ(4, Item(150)->GetProgress().total);
  EXPECT_EQ(3000, Item(150)->GetEndTime());
}

TEST_F(MissionsProviderTest, NewChangesActivateOnceAndGoneMissionsAreRetiredUntilStop) {
  ASSERT_TRUE(Begin());
  const std::string changed =
      R"([{"missionid": 150, "missionType": 4, "changes": {"phases": [1], "steps": []},
           "phases": [{"phase": 1, "done": 0, "expires": 5000}]}])";
  m_h.Mark();
  Reply(changed);
  IPromotionProviderItem* kept = Item(150);
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->IsActivated());
  EXPECT_TRUE(m_provider->HasActivatedItems());
  Reply(changed);
  EXPECT_EQ(std::vector<std::string>{"missions150"}, m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_ITEM_ACTIVATED))
      << "the same changes once";
  kept->Deactivate();
  EXPECT_EQ(std::vector<std::string>{"missions150"}, m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_ITEM_DEACTIVATED));
  EXPECT_FALSE(m_provider->HasActivatedItems());

  m_h.Mark();
  Reply("[]");
  EXPECT_EQ(std::vector<std::string>{R"({"active":false,"id":"missions"})"},
            m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED));
  EXPECT_EQ(nullptr, m_provider->FindItem("missions150"));
  EXPECT_EQ(5000, kept->GetEndTime()) << "a view's pointer stays valid until Stop";
  m_provider->Stop();
  std::vector<IPromotionProviderItem*> all;
  EXPECT_FALSE(m_provider->GetAllItems(all));
}

TEST_F(MissionsProviderTest, OptInsGoByTheSpecialNameThePrefixOrBoth) {
  m_h.store.Login(R"({"tokendata": {"bonusoptout": false}, "specialmissions": {"monthly_dk": 11, "weekly": 13}})");
  // Through the hub, which builds the provider for its kind and hands it the table's news.
  m_h.MakeHub();
  ASSERT_TRUE(m_h.hub->Init(CPromotionsHubHarness::Configuration(std::string("[") + kMissionsEntry + "]")));
  m_h.hub->Start();
  IPromotionProvider* missions = m_h.hub->GetProvider("missions", false);
  ASSERT_NE(missions, nullptr);
  m_missions.ApplyMissions(
      ParseJson("{\"missions\": [" + Mission(11, 1) + "," + Mission(13, 1) + "," + Mission(14, 1) + "]}"));
  m_h.hub->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED, CTndVariant());
  const auto Item = [&](uint32_t id) { return missions->FindItem("missions" + std::to_string(id)); };
  ASSERT_NE(Item(14), nullptr);
  m_h.hub->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                     testing::ServerMessage(R"({"tags": ["getoptins", "ok"], "payLoad": {"optableIn": ["monthly"],
                                                "optedIn": ["weekly13"]}})"));
  EXPECT_TRUE(Item(11)->CanOptIn("", false)) << "through the prefix";
  EXPECT_TRUE(Item(11)->IsOptInAllowed());
  EXPECT_FALSE(Item(14)->CanOptIn("", false)) << "no special name, no prefix";
  EXPECT_TRUE(Item(13)->IsOptInAllowed()) << "the combined name is opted in";
  m_h.TakeSent();
  EXPECT_TRUE(Item(11)->OptIn(""));
  EXPECT_EQ(std::vector<std::string>{"selectoptin monthly true"}, m_h.TakeSent());
}

TEST_F(MissionsProviderTest, WithoutTheMissionsTableOrAnIdThereIsNoProvider) {
  m_h.store.tables.clear();
  EXPECT_FALSE(Begin());
  m_h.store.tables[kMissionsTableGuid] = static_cast<ITndPokerDBMissionsTable*>(&m_missions);
  EXPECT_FALSE(Begin(R"({"id": "missions"})"));
  m_provider.reset();
}

}  // namespace
}  // namespace tndpokerlib
