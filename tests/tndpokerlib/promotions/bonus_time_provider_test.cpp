#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ibonus_time_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;

constexpr const char* kPush = R"({"tags": ["bonustime"], "payLoad": {"start": 900, "end": 2000, "theme": "GoLd-Rush",
    "eligibleGames": {"tridoras": [7, "x", "8", {}], "sngs": [40]}, "prizes": [1, 2], "playedGames": 2,
    "totalGames": 5, "brokenGame": 0}})";

class BonusTimeProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_h.store.Login(
        R"({"jurisdiction": "DK", "tokendata": {"bonusoptout": false, "promopriority": {"bonustime": 4}}})");
    m_hub = m_h.MakeHub();
    ASSERT_TRUE(m_hub->Init(CPromotionsHubHarness::Configuration(
        R"([{"id": "bonustime", "icon": "bt", "langIdPromoTitle": "promo.%s.title%d"}])")));
    ASSERT_TRUE(m_hub->Start());
    m_h.TakeSent();
    void* found = nullptr;
    ASSERT_TRUE(m_hub->QueryItemInterface(kBonusTimeItemInterfaceId, false, &found));
    m_item = static_cast<IBonusTimePromotionProviderItem*>(found);
  }

  void Reply(const std::string& status, const std::string& payLoad) {
    m_h.Push(R"({"tags": ["verifytokenstatus", ")" + status + R"("], "payLoad": )" + payLoad + "}");
  }

  CPromotionsHubHarness m_h;
  CPromotionsHelperService* m_hub = nullptr;
  IBonusTimePromotionProviderItem* m_item = nullptr;
};

TEST_F(BonusTimeProviderTest, ThePushTaggedWithTheIdGivesTheDataAndOneAnnouncement) {
  EXPECT_EQ("", std::string(m_item->GetTheme().c_str())) << "no data yet";
  EXPECT_EQ("", std::string(m_item->GetThemeName().c_str()));
  m_h.Mark();
  m_h.Push(kPush);
  m_h.Push(kPush);
  EXPECT_EQ(2u, m_h.Posts(VRM_TNDPOKERLIB_BONUS_TIME_PROMO_UPDATED).size());
  EXPECT_EQ(std::vector<std::string>{R"({"active":true,"id":"bonustime"})"},
            m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED));
  EXPECT_EQ("gold-rush", std::string(m_item->GetTheme().c_str()));
  EXPECT_EQ("gold-rush", std::string(m_item->GetThemeName().c_str()));
  EXPECT_EQ(2, m_item->GetProgress().done);
  EXPECT_EQ(5, m_item->GetProgress().total);
  EXPECT_EQ(2000, m_item->GetEndTime());
  EXPECT_EQ(4, m_item->GetPriority()) << "\"promopriority\" of the id";
  EXPECT_TRUE(m_item->IsEligibleGame(7));
  EXPECT_TRUE(m_item->IsEligibleGame(8));
  EXPECT_FALSE(m_item->IsEligibleGame(40)) << "only \"tridoras\" are taken";
  EXPECT_EQ(0, m_item->FindEligibleQueueId(2));
  SBonusTimePromoData data;
  ASSERT_TRUE(m_item->GetPromoData(data));
  EXPECT_EQ((std::vector<int32_t>{7, 8}), data.eligibleGames[3]) << "an id that is no number is skipped";
  TTndString<char> title;
  ASSERT_TRUE(m_item->GetTitle(title));
  EXPECT_EQ("promo.gold-rush.title%d", std::string(title.c_str())) << "the id is no printf format";

  m_h.Mark();
  m_h.Push(R"({"tags": ["bonustime"], "payLoad": {"start": 900, "end": 950, "totalGames": 0}})");
  m_item->IsAvailable(nullptr);
  EXPECT_EQ(std::vector<std::string>{R"({"active":false,"id":"bonustime"})"},
            m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED));
  EXPECT_EQ("default", std::string(m_item->GetTheme().c_str()));
  EXPECT_EQ(-1, m_item->GetProgress().total);
  m_h.Mark();
  m_h.Push(R"({"tags": ["bonustime"], "payLoad": {}})");
  EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_BONUS_TIME_PROMO_UPDATED).empty()) << "an empty push keeps the data";
}

TEST_F(BonusTimeProviderTest, ATokenArrivesPerTableAndIsTakenOnce) {
  m_h.Push(kPush);
  EXPECT_FALSE(m_item->RequestTokenVerification("t1", 9, 99)) << "not an eligible game";
  EXPECT_FALSE(m_item->RequestTokenVerification("", 7, 99));
  EXPECT_TRUE(m_h.TakeSent().empty());
  ASSERT_TRUE(m_item->RequestTokenVerification("t1", 7, 99));
  ASSERT_TRUE(m_item->RequestTokenVerification("t1", 8, 100)) << "a second request for the table replaces the first";
  EXPECT_EQ((std::vector<std::string>{"verifytokenstatus bonustime t1 7 99", "verifytokenstatus bonustime t1 8 100"}),
            m_h.TakeSent());
  m_h.Mark();
  Reply("ok", R"({"instance": "t1", "token": "secret"})");
  EXPECT_EQ(std::vector<std::string>{R"({"instance":"t1"})"},
            m_h.Posts(VRM_TNDPOKERLIB_BONUSTIME_TOKEN_VERIFICATION_FINISHED));
  EXPECT_TRUE(m_item->HasVerifiedToken("t1"));
  TTndString<char> token;
  ASSERT_TRUE(m_item->TakeVerifiedToken("t1", token));
  EXPECT_EQ("secret", std::string(token.c_str()));
  EXPECT_FALSE(m_item->TakeVerifiedToken("t1", token));
  EXPECT_FALSE(m_item->HasVerifiedToken("t1"));

  m_h.engineEvents.DispatchEventWith(libvint::CBoss::kEventAppResume, false, nullptr);
  EXPECT_TRUE(m_h.TakeSent().empty()) << "the reply ended the request";
}

TEST_F(BonusTimeProviderTest, AnErrorReplyOrOneWithoutATokenStoresNothing) {
  m_h.Push(kPush);
  ASSERT_TRUE(m_item->RequestTokenVerification("t2", 7, 1));
  ASSERT_TRUE(m_item->RequestTokenVerification("t3", 7, 1));
  m_h.Mark();
  Reply("error", R"({"instance": "t2", "token": "ignored"})");
  Reply("ok", R"({"instance": "t3"})");
  Reply("ok", R"({"token": "no instance"})");
  EXPECT_EQ((std::vector<std::string>{R"({"error":true,"instance":"t2"})", R"({"error":true,"instance":"t3"})"}),
            m_h.Posts(VRM_TNDPOKERLIB_BONUSTIME_TOKEN_VERIFICATION_FINISHED));
  EXPECT_FALSE(m_item->HasVerifiedToken("t2"));
  EXPECT_FALSE(m_item->HasVerifiedToken("t3"));
}

TEST_F(BonusTimeProviderTest, RequestsNotSentGoAgainOnResumeWhileTheyStillQualify) {
  m_h.Push(kPush);
  m_h.sendSucceeds = false;
  EXPECT_FALSE(m_item->RequestTokenVerification("t1", 7, 11));
  EXPECT_FALSE(m_item->RequestTokenVerification("t2", 8, 12));
  m_h.sendSucceeds = true;
  // The game of t2 leaves the promotion before the client resumes.
  m_h.Push(R"({"tags": ["bonustime"], "payLoad": {"start": 900, "end": 2000, "eligibleGames": {"tridoras": [7]}}})");
  m_h.engineEvents.DispatchEventWith(libvint::CBoss::kEventAppResume, false, nullptr);
  EXPECT_EQ(std::vector<std::string>{"verifytokenstatus bonustime t1 7 11"}, m_h.TakeSent());
  m_h.engineEvents.DispatchEventWith(libvint::CBoss::kEventAppResume, false, nullptr);
  EXPECT_EQ(std::vector<std::string>{"verifytokenstatus bonustime t1 7 11"}, m_h.TakeSent())
      << "still unanswered, so pending again";
  m_hub->Stop();
  m_h.engineEvents.DispatchEventWith(libvint::CBoss::kEventAppResume, false, nullptr);
  EXPECT_TRUE(m_h.TakeSent().empty()) << "Stop forgets the requests and the listener";
}

TEST_F(BonusTimeProviderTest, TheBrokenGameAnnouncesOnlyAChange) {
  m_h.Push(kPush);
  m_h.Mark();
  m_hub->OnMessage(nullptr, VRM_TNDPOKERLIB_BONUSTIME_BROKEN_GAME_UPDATE, CTndVariant(0));
  m_hub->OnMessage(nullptr, VRM_TNDPOKERLIB_BONUSTIME_BROKEN_GAME_UPDATE, CTndVariant(3));
  m_hub->OnMessage(nullptr, VRM_TNDPOKERLIB_BONUSTIME_BROKEN_GAME_UPDATE, CTndVariant(3));
  EXPECT_EQ(1u, m_h.Posts(VRM_TNDPOKERLIB_BONUS_TIME_PROMO_UPDATED).size());
  SBonusTimePromoData data;
  ASSERT_TRUE(m_item->GetPromoData(data));
  EXPECT_EQ(3, data.brokenGame);
}

}  // namespace
}  // namespace tndpokerlib
