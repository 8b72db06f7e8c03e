#include "tndpokerlib/data/poker_db_server_notification_helper_table.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tndpokerlib/data/poker_db_missions_table.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionStore;
using testing::ParseJson;
using testing::ToJson;

std::vector<CTndVariant> Placeholders(std::initializer_list<const char*> texts) {
  std::vector<CTndVariant> placeholders;
  for (const char* text : texts) placeholders.emplace_back(text);
  return placeholders;
}

class ServerNotificationHelperTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_store.tables[kMissionsTableGuid] = static_cast<ITndPokerDBMissionsTable*>(&m_missions);
    ASSERT_TRUE(m_table.Configure(CTndObject(&ParseJson(R"({"serverNotificationsVariables": {
        "serverNotificationsIconsMapping": {"1": {"icon": "star", "iconPrefix": "x"},
                                            "2": {"iconPrefix": "flag_", "iconIndexInPH": 1},
                                            "3": {"icon": 5}},
        "serverNotificationsClickActions_lobby": [
            {"subjectIds": [9], "tags": ["none"]},
            {"postMsg": "108900", "subjectIds": [7, "8"], "msgParams": {"page": "cashier"}},
            {"broadcastMsg": 108901, "subjectIds": [99], "tags": ["promo"], "phSubString": "FreeRoll"},
            {"broadcastMsg": 108902, "setMissionBodyIds": ["monthlyMission", "weekly"]},
            5],
        "serverNotificationsClickActions_table": [{"postMsg": 7, "tags": ["promo"]}],
        "serverNotificationsFilterActive": 1,
        "serverNotificationsFilterAllowedSubjectIds": [1, "2"]}})")
                                                  .GetMap())));
  }

  std::string Click(int32_t subject, int32_t body, const char* tag, std::initializer_list<const char*> texts,
                    const char* context = "lobby") {
    CTndVariant out("untouched");
    if (!m_table.GetClickAction(subject, body, tag, Placeholders(texts), context, out))
      return "none:" + std::to_string(out.GetType());
    return ToJson(out);
  }

  CPromotionStore m_store;
  CTndPokerDBMissionsTable m_missions{&m_store, nullptr};
  CTndPokerDBServerNotificationHelperTable m_table{&m_store};
};

TEST_F(ServerNotificationHelperTableTest, IconsComeFromTheMapping) {
  EXPECT_EQ("star", m_table.GetIcon(1, {}));
  EXPECT_EQ("flag_dk", m_table.GetIcon(2, Placeholders({"a", "dk"})));
  EXPECT_EQ("flag_", m_table.GetIcon(2, Placeholders({"a"})));
  EXPECT_EQ("", m_table.GetIcon(3, {}));
  EXPECT_EQ("", m_table.GetIcon(4, {}));
}

TEST_F(ServerNotificationHelperTableTest, TheFirstMatchingRuleGivesTheAction) {
  EXPECT_EQ(R"({"msgParams":{"page":"cashier"},"postMsg":108900})", Click(8, 0, "", {}));
  EXPECT_EQ(R"({"broadcastMsg":108901})", Click(5, 0, "promo", {"Daily FREEROLL tonight"}))
      << "the tags match when the subjects do not, case-insensitively";
  EXPECT_EQ("none:0", Click(5, 0, "promo", {"Daily turbo"}));
  EXPECT_EQ(R"({"broadcastMsg":108901})", Click(5, 0, "promo", {}));
  EXPECT_EQ("none:0", Click(9, 0, "none", {})) << "a rule without a message never matches";
  EXPECT_EQ(R"({"postMsg":7})", Click(5, 0, "promo", {"x"}, "table"));
  EXPECT_EQ(R"({"broadcastMsg":108901})", Click(5, 0, "promo", {}, "TABLE"));
}

TEST_F(ServerNotificationHelperTableTest, MissionRulesMatchPhaseIdsByThePhasesOwnNumbers) {
  EXPECT_EQ("none:0", Click(1, 502, "", {})) << "no mission yet";
  m_missions.ApplyMissions(ParseJson(R"({"missions": [{"missionid": 4, "missionType": 0, "phases": [
      {"phase": 1, "phaseid": 501}, {"phase": 2, "phaseid": 502}, {"phaseid": 503}]}]})"));
  EXPECT_EQ(R"({"broadcastMsg":108902})", Click(1, 502, "", {})) << "the last phase, numbered up to the count";
  EXPECT_EQ(R"({"broadcastMsg":108902})", Click(1, 501, "", {}));
  EXPECT_EQ("none:0", Click(1, 503, "", {}));
}

TEST_F(ServerNotificationHelperTableTest, TheFilterAndASecondConfiguration) {
  EXPECT_TRUE(m_table.IsSubjectAllowed(2));
  EXPECT_FALSE(m_table.IsSubjectAllowed(3));
  EXPECT_FALSE(m_table.Configure(CTndObject(&ParseJson(R"({"serverNotificationsVariables": {
      "serverNotificationsFilterActive": false}})")
                                                 .GetMap())));
  EXPECT_FALSE(m_table.IsSubjectAllowed(3)) << "configured once";

  CTndPokerDBServerNotificationHelperTable empty(&m_store);
  EXPECT_FALSE(empty.Configure(CTndObject(&ParseJson(R"({"other": 1})").GetMap())));
  EXPECT_TRUE(empty.IsSubjectAllowed(3));
  EXPECT_EQ("", empty.GetIcon(1, {}));
}

}  // namespace
}  // namespace tndpokerlib
