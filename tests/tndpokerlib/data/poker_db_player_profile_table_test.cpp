#include "tndpokerlib/data/poker_db_player_profile_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "foundation/record_members.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CRecordingPoster;
using testing::ParseJson;

constexpr const char* kProfile = R"({"profile": [["hero", 7], [["hero", 7], ["alt", 9]], "ignored", 21,
    [[1, 2, 3], [2], [3]], [[500, 501, "502"], [501], [502], [9]], [["old", 4, 1700000000], []], [2, 1800000000]]})";

class PlayerProfileTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_table.SetChangeMessageIds(VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED,
                                VRM_TNDPOKERLIB_DB_PLAYER_IDENTITY_CREATE_FAILED);
  }

  void Apply(const std::string& payload, const char* action) { m_table.ApplyProfileReply(ParseJson(payload), action); }

  std::string Identities() {
    std::string text;
    for (const auto& identity : m_table.GetIdentities())
      text += identity.alias + ":" + std::to_string(identity.avatarId) + " ";
    return text;
  }

  CRecordingPoster m_poster;
  std::atomic<int> m_profileRequests{0};
  CTndPokerDBPlayerProfileTable m_table{&m_poster, [this] { return ++m_profileRequests, true; }};
};

TEST_F(PlayerProfileTableTest, ProfileArrayIsReadByPosition) {
  Apply(kProfile, "getplayerprofile");
  EXPECT_EQ("hero", m_table.GetAlias());
  EXPECT_EQ(7, m_table.GetAvatarId());
  EXPECT_EQ("hero:7 alt:9 ", Identities());
  EXPECT_EQ(21, m_table.GetBackgroundId());
  EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), m_table.GetBackgroundIds());
  EXPECT_EQ((std::vector<int32_t>{3}), m_table.GetNewBackgroundIds());
  EXPECT_EQ((std::vector<int32_t>{500, 501, 502}), m_table.GetAvatarIds());
  EXPECT_EQ((std::vector<int32_t>{9}), m_table.GetAvatarIdsList4());
  ASSERT_EQ(1u, m_table.GetPreviousIdentities().size()) << "an empty entry is skipped";
  EXPECT_EQ(1700000000u, m_table.GetPreviousIdentities()[0].validUntil);
  EXPECT_EQ(2u, m_table.GetIdentityCreationsLeft());
  EXPECT_EQ(1800000000u, m_table.GetIdentityCreationBlockedUntil());
  EXPECT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED).size());

  m_table.Clear();
  EXPECT_EQ(500, m_table.GetAvatarId());
  EXPECT_EQ(13, m_table.GetBackgroundId());
  EXPECT_EQ(0u, m_table.GetIdentityCount());
  EXPECT_EQ(2u, m_table.GetIdentityCreationsLeft()) << "the creation limits survive a clear";
}

TEST_F(PlayerProfileTableTest, ShortOrMalformedProfilesNeverCrash) {
  Apply(kProfile, "getplayerprofile");
  struct SCase {
    const char* payload;
    bool posted;
  } cases[] = {
      {R"({"profile": [["a", 1], [], 0, 1, [], []]})", true},
      {R"({"profile": [1, 2, 3, 4, 5, 6, 7]})", true},
      {R"({"profile": [["a"], [["b"], 3, []], null, "x", [1, [2]], {"a": 1}, "none", [1]]})", true},
      {R"({"profile": [["a", 1], [], 0, 1, [], [], [], ["many", 0]]})", false},
      {R"({"profile": [["a", 1], [], 0, 1, [], [], [], ["99999999999", 0]]})", false},
      {R"({"profile": [1, 2, 3, 4, 5]})", false},
      {R"({"profile": "text"})", false},
      {R"({"other": 1})", false},
  };
  size_t posts = 1;
  for (const SCase& c : cases) {
    Apply(c.payload, "getplayerprofile");
    if (c.posted) ++posts;
    EXPECT_EQ(posts, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED).size()) << c.payload;
  }
  EXPECT_EQ(1u, m_table.GetIdentityCreationsLeft()) << "a bad count in element 7 is not taken";
  EXPECT_EQ("a", m_table.GetAlias()) << "what was read before the bad count stays";
}

TEST_F(PlayerProfileTableTest, IdentityRepliesChangeTheCurrentIdentity) {
  Apply(kProfile, "getplayerprofile");
  Apply(R"({"alias": "new", "avatarid": "11", "replacealias": "nobody"})", "createidentity");
  EXPECT_EQ("new:11 hero:7 alt:9 ", Identities());
  EXPECT_EQ(0, m_profileRequests);
  Apply(R"({"alias": "alt2", "avatarid": 12, "replacealias": "alt"})", "createidentity");
  EXPECT_EQ("new:11 hero:7 alt2:12 ", Identities());
  EXPECT_EQ("alt2", m_table.GetAlias());
  EXPECT_EQ(1, m_profileRequests) << "the last creation asks for the profile again";
  Apply(R"({"alias": "third", "avatarid": 1})", "createidentity");
  EXPECT_EQ(1, m_profileRequests);
  EXPECT_EQ(0u, m_table.GetIdentityCreationsLeft());

  Apply(R"({"alias": "x", "avatarid": 1, "errorcode": "TAKEN"})", "createidentity");
  ASSERT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_PLAYER_IDENTITY_CREATE_FAILED).size());
  EXPECT_EQ("TAKEN", TndRecord::Member(m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_PLAYER_IDENTITY_CREATE_FAILED)[0].data,
                                       "errorcode")
                         .ToString());
  EXPECT_EQ("third", m_table.GetAlias());

  Apply(R"({"alias": "hero"})", "setidentity");
  EXPECT_EQ(7, m_table.GetAvatarId());
  Apply(R"({"alias": "new", "avatarid": 30})", "changeavatar");
  EXPECT_EQ(7, m_table.GetAvatarId()) << "another identity's avatar leaves the current one";
  Apply(R"({"alias": "hero", "avatarid": 31})", "changeavatar");
  EXPECT_EQ(31, m_table.GetAvatarId());
  Apply(R"({"bg": "4"})", "setbackground");
  EXPECT_EQ(4, m_table.GetBackgroundId());
  const size_t posts = m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED).size();
  Apply(R"({"alias": "ghost"})", "setidentity");
  Apply(R"({"alias": "ghost", "avatarid": 3})", "changeavatar");
  Apply(R"({"alias": "hero"})", "unknownaction");
  EXPECT_EQ(posts, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED).size());
}

}  // namespace
}  // namespace tndpokerlib
