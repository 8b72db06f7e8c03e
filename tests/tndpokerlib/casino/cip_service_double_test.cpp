#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/casino/cip_service_fixture.h"

namespace tndpokerlib::testing {
namespace {

using TndRecord::Element;
using TndRecord::Member;
using TndRecord::Text;

// The service against the operator double's casino endpoints over libcurl.
class CIPServiceDoubleTest : public CCIPServiceTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_double.IsRunning());
    m_apiBase = m_double.Url("/");
    CCIPServiceTest::SetUp();
  }
  bool Listed(const char* gameId) {
    SCIPGameInfo game;
    return m_service->GetGame(gameId, game);
  }

  COperatorDouble m_double{{"--casino"}};
};

TEST_F(CIPServiceDoubleTest, TheDoublesListFillsTheCategoriesAndItsFailuresKeepOrEmptyIt) {
  ASSERT_TRUE(Make());
  m_service->Start();
  ASSERT_TRUE(m_poster.WaitForPost(VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED));
  const CTndVariant requests = ParseJson(m_double.Received("kind=http&path=/poker/token/getcipgamelist", 1));
  ASSERT_EQ(1u, requests.Count());
  EXPECT_EQ(R"({"playerid":"p77","tandutoken":"T0K3N"})", Text(Member(Element(requests, 0), "body")));
  EXPECT_EQ("application/json", Text(Member(Element(requests, 0), "contentType")));
  std::vector<TTndString<char>> categories;
  ASSERT_TRUE(m_service->GetCategories(categories));
  EXPECT_EQ((std::vector<TTndString<char>>{"home", "slots", "table"}), categories);
  EXPECT_EQ("starfruit goldrush roulette", Ids("home"));
  EXPECT_EQ("goldrush starfruit", Ids("slots"));

  struct SCase {
    const char* name;
    int status;
    const char* body;
    bool kept;
  };
  const SCase cases[] = {
      {"status 500", 500, R"({"games": []})", true},
      {"not JSON", 200, "<html>busy</html>", true},
      {"errorcode", 200, R"({"errorcode": "E17"})", false},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(m_double.FailNext("/poker/token/getcipgamelist", c.status, 1, c.body));
    ASSERT_TRUE(m_service->RequestGameList()) << c.name;
    ASSERT_TRUE(WaitListAnswered()) << c.name;
    EXPECT_EQ(c.kept, Listed("starfruit")) << c.name;
  }
}

}  // namespace
}  // namespace tndpokerlib::testing
