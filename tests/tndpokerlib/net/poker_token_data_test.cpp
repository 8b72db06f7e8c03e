#include "tndpokerlib/net/poker_token_data.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/server_clock.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/net/xmpp_test_data.h"

namespace tndpokerlib {
namespace {

class PokerTokenDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_session.Parse(ReadNetTestJson("login_reply.json"))); }
  void TearDown() override {
    TndSetServerClockOffset(0);
    platform::clock::UseSystemWallSource();
  }

  CTndPokerTokenData m_session;
};

TEST_F(PokerTokenDataTest, AnswersTheSessionOfTheLoginReply) {
  EXPECT_EQ(m_session.GetPlayerId(), "u1");
  EXPECT_EQ(m_session.GetXmppUserName(), "u1");
  EXPECT_EQ(m_session.GetSessionToken(), "tok-7f3a9c");
  EXPECT_EQ(m_session.GetXmppPassword(), "tok-7f3a9c");
  EXPECT_EQ(m_session.GetJurisdiction(), "FR");
  EXPECT_EQ(m_session.GetCountry(), "FR");
  EXPECT_EQ(m_session.GetPromoEligibility().Count(), 1u);
  EXPECT_EQ(m_session.GetTokenData().GetEntries().size(), 7u);
  EXPECT_EQ(m_session.GetString("locale"), "fr_FR");
  EXPECT_EQ(m_session.GetString("lastlogin"), "");
  EXPECT_TRUE(m_session.GetBool("newplayer"));
  EXPECT_TRUE(m_session.GetBool("cipavailable"));
  EXPECT_FALSE(m_session.GetBool("absent"));
  EXPECT_EQ(m_session.GetLeaderboardsData().Count(), 1u);
  EXPECT_EQ(m_session.GetSpecialMissions().Count(), 1u);
  EXPECT_EQ(m_session.GetLoyaltyProgramme(), 2);
  EXPECT_FALSE(m_session.IsTridoraEnabled());
  EXPECT_EQ(m_session.GetMaxIdentities(), 3u);
  EXPECT_TRUE(m_session.HasSession());
  EXPECT_TRUE(m_session.IsValid());

  const CTndVariant* lastLogin = nullptr;
  ASSERT_TRUE(m_session.GetValuePtr("lastlogin", &lastLogin));
  EXPECT_EQ(lastLogin->ToInt64(), 1799990000);
  CTndVariant priority;
  ASSERT_TRUE(m_session.GetTokenValue("promopriority", priority));
  EXPECT_EQ(priority.Count(), 1u);
  EXPECT_FALSE(m_session.GetTokenValue("jurisdictionx", priority));
}

TEST_F(PokerTokenDataTest, DefaultsBeforeLoginAndAfterClear) {
  m_session.Clear();
  EXPECT_EQ(m_session.GetPlayerId(), "");
  EXPECT_EQ(m_session.GetSessionToken(), "");
  EXPECT_EQ(m_session.GetJurisdiction(), "");
  EXPECT_EQ(m_session.GetLoyaltyProgramme(), 0);
  EXPECT_TRUE(m_session.IsTridoraEnabled());
  EXPECT_EQ(m_session.GetMaxIdentities(), 0u);
  EXPECT_FALSE(m_session.HasSession());
  EXPECT_FALSE(m_session.IsTokenValid());
  const CTndVariant* value = nullptr;
  EXPECT_FALSE(m_session.GetValuePtr("lastlogin", &value));
  SXmppAccount account;
  EXPECT_FALSE(m_session.GetXmppAccount(false, account));
}

TEST_F(PokerTokenDataTest, LoyaltyProgrammeByName) {
  const struct {
    const char* loyalty;
    int32_t programme;
  } cases[] = {{"newloyalty", 2}, {"challenges", 1}, {"", 0}, {"gold", 0}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.loyalty);
    CTndVariant reply;
    reply.SetKey("loyalty", entry.loyalty);
    ASSERT_TRUE(m_session.Parse(reply));
    EXPECT_EQ(m_session.GetLoyaltyProgramme(), entry.programme);
    EXPECT_EQ(m_session.GetLoyaltyProgram(), entry.programme);
  }
}

TEST_F(PokerTokenDataTest, ResolvesComponentKeysAndFallsBackToTheKey) {
  EXPECT_EQ(m_session.ResolveAddress("statusjid"), "status.poker.test");
  EXPECT_EQ(m_session.ResolveAddress("hudjid"), "hud.poker.test");
  EXPECT_EQ(m_session.ResolveAddress("nosuchjid"), "nosuchjid");
}

TEST_F(PokerTokenDataTest, TrustsOnlyTheDomainsOfItsComponentAddresses) {
  const struct {
    const char* address;
    bool trusted;
  } cases[] = {
      {"status.poker.test", true},
      {"status.poker.test/r", true},
      {"promo@games.poker.test/x", true},
      {"anything@hud.poker.test", true},
      {"STATUS.Poker.Test", true},
      {"poker.test", false},
      {"u2@localhost/client", false},
      {"status.poker.test.evil.example", false},
      {"", false},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.address);
    EXPECT_EQ(m_session.IsServerAddress(entry.address), entry.trusted);
  }
}

TEST_F(PokerTokenDataTest, ErrorRepliesAreSessionsWithoutAValidToken) {
  ASSERT_TRUE(m_session.Parse(ReadNetTestJson("registration_needed.json")));
  EXPECT_TRUE(m_session.HasSession());
  EXPECT_FALSE(m_session.IsValid());
  EXPECT_FALSE(m_session.Parse(CTndVariant("not a record")));
  EXPECT_FALSE(m_session.HasSession());
}

// The offset is taken against the project's wall clock, which a test holds
// at a date far from the machine's own.
TEST_F(PokerTokenDataTest, ParsingSetsTheServerClockOffset) {
  constexpr int64_t kNow = 1'000'000'000;
  platform::clock::UseWallSourceForTests([] { return kNow; });
  const struct {
    int64_t serverTime;
    int32_t offset;
  } cases[] = {
      {kNow + 3600, 3600},
      {kNow - 45, -45},
      {kNow + (int64_t{1} << 40), INT32_MAX},
      {kNow - (int64_t{1} << 40), INT32_MIN},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.serverTime);
    CTndVariant reply;
    CTndVariant serverTime;
    serverTime.SetInt64(entry.serverTime);
    reply.SetKey("servertime", serverTime);
    ASSERT_TRUE(m_session.Parse(reply));
    EXPECT_EQ(TndGetServerClockOffset(), entry.offset);
  }
}

TEST_F(PokerTokenDataTest, AccountsOfMasterAndMonitor) {
  SXmppAccount master;
  ASSERT_TRUE(m_session.GetXmppAccount(false, master));
  EXPECT_EQ(master.username, "u1");
  EXPECT_EQ(master.password, "tok-7f3a9c");
  EXPECT_EQ(master.server, "127.0.0.1");
  EXPECT_EQ(master.domain, "localhost");
  EXPECT_EQ(master.port, 15222);
  SXmppAccount monitor;
  ASSERT_TRUE(m_session.GetXmppAccount(true, monitor));
  EXPECT_EQ(monitor.username, "u1-monitor");
  EXPECT_EQ(monitor.password, "tok-mon-41b2");
  // The monitor logs in to the master's server.
  EXPECT_EQ(monitor.server, "127.0.0.1");
  EXPECT_EQ(monitor.domain, "localhost");
  EXPECT_EQ(monitor.port, 15222);
}

}  // namespace
}  // namespace tndpokerlib
