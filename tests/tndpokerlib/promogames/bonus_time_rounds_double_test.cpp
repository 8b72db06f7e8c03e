#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/object.h"
#include "foundation/record_members.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promogames/bonus_time_pick_countdown.h"
#include "tndpokerlib/promogames/bonus_time_promo_game_data_logic_provider_promo_xmpp.h"
#include "tndpokerlib/promogames/bonus_time_promo_game_data_storage.h"

namespace tndpokerlib {
namespace {

CTndVariant Input(const std::string& text) {
  CTndObject record(text.c_str());
  return CTndVariant(record.GetEntries());
}

// The bonus-time rounds the operator double grants, through the real request
// sender, gloox and prosody into the round storage.
class BonusTimeRoundsDoubleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_double.IsRunning());
    auto loginPoster = std::make_shared<CRecordingPoster>();
    CTndPlatformLogin login(loginPoster, std::make_shared<CTndHttpListener2>());
    ASSERT_TRUE(login.RequestToken(m_double.Url("/poker/gettoken").c_str(), "T1", "client"));
    ASSERT_TRUE(loginPoster->WaitForPost(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED));
    auto session = std::make_shared<CTndPokerTokenData>();
    ASSERT_TRUE(session->Parse(loginPoster->PostsOf(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)[0].data));
    m_xmpp = std::make_shared<CXmppConnectionManager>(m_poster, session);
    TndSetXmppConnectionManager(m_xmpp);
    ASSERT_TRUE(m_xmpp->Connect());
    ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE, [](const CTndVariant& change) {
      return TndRecord::Member(change, "state").ToInt32() == XMPP_STATE_LOGGED_IN;
    }));
  }
  void TearDown() override {
    if (m_xmpp) m_xmpp->Shutdown();
    TndSetXmppConnectionManager(nullptr);
  }

  // Sends one request and hands the component's reply to `storage`; the
  // storage's answer, or -99 when no reply came.
  int32_t Ask(bool (CBonusTimePromoGameDataLogicProviderPromoXmpp::*send)(CTndVariant&), const std::string& input,
              CBonusTimePromoGameDataStorage& storage) {
    m_poster->Clear();
    CTndVariant request = Input(input);
    if (!(m_sender.*send)(request)) return -98;
    CTndVariant body;
    const bool replied = m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, [&](const CTndVariant& post) {
      const CTndVariant& record = TndRecord::Resolved(post);
      if (!TndRecord::Member(record, "promogameMsg").ToBool()) return false;
      body = TndRecord::Member(record, "data");
      return true;
    });
    return replied ? storage.Parse(body) : -99;
  }

  COperatorDouble m_double{{"--promo-games"}};
  std::shared_ptr<CRecordingPoster> m_poster = std::make_shared<CRecordingPoster>();
  std::shared_ptr<CXmppConnectionManager> m_xmpp;
  CBonusTimePromoGameDataLogicProviderPromoXmpp m_sender;
};

using Sender = CBonusTimePromoGameDataLogicProviderPromoXmpp;

TEST_F(BonusTimeRoundsDoubleTest, GrantedRoundsArePlayedInTurnAndAnUnfinishedOneComesBack) {
  CBonusTimePromoGameDataStorage storage;
  ASSERT_EQ(Ask(&Sender::Login, R"({"promogameId":"bonustime","token":"bt-2"})", storage), 0);
  ASSERT_EQ(storage.GetRoundCount(), 3);
  SBonusTimePromoGameRound round;
  ASSERT_TRUE(storage.GetCurrentRound(round));
  EXPECT_EQ(round.token, "bt-1");
  EXPECT_GT(round.timeDecision, 0);
  ASSERT_FALSE(round.prizes.empty());
  EXPECT_TRUE(round.revealCards.empty());

  // The countdown reports its seconds; a client that comes back resumes there.
  const std::string restore = CBonusTimePickCountdown::RestoreStateText(17).c_str();
  ASSERT_EQ(Ask(&Sender::SetRestoreState,
                R"({"promogameId":"bonustime","token":"bt-1","restoreState":")" + restore + R"("})", storage),
            -2);
  CBonusTimePromoGameDataStorage relaunched;
  ASSERT_EQ(Ask(&Sender::Login, R"({"promogameId":"bonustime"})", relaunched), 0);
  EXPECT_EQ(relaunched.GetRoundCount(), 3);
  ASSERT_TRUE(relaunched.HasRestoreState());
  int32_t seconds = 0;
  EXPECT_EQ(CBonusTimePickCountdown::ReadRestoreState(relaunched.GetRestoreState().GetStringRef(), seconds),
            CBonusTimePickCountdown::ERestoreKind::PICK_CARD);
  EXPECT_EQ(seconds, 17);

  ASSERT_EQ(Ask(&Sender::Play, R"({"gameId":"bonustime","token":"bt-1","target":2,"restoreState":"play"})", storage),
            0);
  ASSERT_TRUE(storage.GetCurrentRound(round));
  EXPECT_EQ(round.target, 2);
  ASSERT_EQ(round.revealCards.size(), static_cast<size_t>(round.maxPlayerCards));
  ASSERT_EQ(round.result, "win");
  ASSERT_GE(round.winPrizeIndex, 0);
  ASSERT_LT(round.winPrizeIndex, static_cast<int32_t>(round.prizes.size()));
  EXPECT_EQ(round.revealCards[2], round.prizes[round.winPrizeIndex].second);

  ASSERT_EQ(Ask(&Sender::FinishGame, R"({"promogameId":"bonustime","token":"bt-1"})", storage), -2);
  storage.ResetRound();
  // A relaunch for another round during play queues it behind the others.
  ASSERT_EQ(Ask(&Sender::Login, R"({"promogameId":"bonustime","token":"table-9"})", storage), 0);
  TTndString<char> token;
  std::string order;
  while (storage.GetCurrentToken(token)) {
    order += std::string(token.c_str()) + " ";
    storage.ResetRound();
  }
  EXPECT_EQ(order, "bt-3 bt-2 table-9 ");
  // The finished round is gone from the double.
  CBonusTimePromoGameDataStorage later;
  ASSERT_EQ(Ask(&Sender::Login, R"({"promogameId":"bonustime"})", later), 0);
  EXPECT_EQ(later.GetRoundCount(), 3);
  ASSERT_TRUE(later.GetCurrentToken(token));
  EXPECT_EQ(token, "bt-2");
}

}  // namespace
}  // namespace tndpokerlib
