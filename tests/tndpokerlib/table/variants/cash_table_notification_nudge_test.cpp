#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/core/boss.h"
#include "platform/clock.h"
#include "platform/window_messages.h"
#include "tests/tndpokerlib/table/promowidgets/promotion_doubles.h"
#include "tests/tndpokerlib/table/variants/cash_table_fixture.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"

namespace tabletest {
namespace {

// The cash table of the scripted hand with the promotion widgets the
// start-up registers: the daily specials' notifications reach its nudge
// through the table.
class CashTableNotificationNudgeTest : public CCashTableTest {
 protected:
  void SetUp() override {
    CCashTableTest::SetUp();
    if (HasFatalFailure()) return;
    // The nudge's entry animation, as the client's start registers it.
    libvint::RegisterKeyFrameAnimationCreators(*libvint::CBoss::GetInstance()->GetDisplayObjectsCreator());
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::TndRegisterTablePromotionWidgets(factories);
    tndpokerlib::TndSetTableControlFactories(factories);
  }
  std::shared_ptr<libvint::CDisplayObject> Object(const char* name) {
    const std::lock_guard lock(m_table->GetModuleMutex());
    return std::dynamic_pointer_cast<libvint::CDisplayObject>(
        m_table->GetUILayoutStage()->FindObjectByNameShared(name));
  }
  bool Shown() {
    auto nudge = Object("notificationNudgeCtrl");
    const std::lock_guard lock(m_table->GetModuleMutex());
    return nudge && nudge->IsVisible();
  }
  void Close() {
    m_window->PostMessage(Object("notificationNudgeCtrlButtonClose"), platform::kMsgLeftButtonUp, CTndVariant());
    Settle(*m_table);
  }

  std::shared_ptr<CTestCashTable> m_table;
};

TEST_F(CashTableNotificationNudgeTest, EachNotificationReachesTheNudgeOnceAndPlaysInTurn) {
  m_table = OpenCashTable();
  ASSERT_TRUE(m_table);
  EXPECT_FALSE(Shown());
  for (const char* json : {R"({"id": 1, "text": "One"})", R"({"id": 2, "text": "Two"})"}) {
    PostWithoutSender(*m_table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_NOTIFICATION_NUDGE,
                      tndpokerlib::testing::ParseJson(json));
  }
  EXPECT_TRUE(Shown()) << "made and shown at the first notification";
  EXPECT_EQ(m_table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_SHOWN).size(), 1u);
  Close();
  EXPECT_TRUE(Shown()) << "the second";
  Close();
  EXPECT_FALSE(Shown()) << "each notification was queued once, though the nudge is one of the callbacks";
  EXPECT_EQ(m_table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_HIDDEN).size(), 1u);
}

// The launch promotion runs in its time-based mode with its countdown due
// at every table: the table makes the countdown at the promotion's update
// and drops the notifications while it shows.
TEST_F(CashTableNotificationNudgeTest, TheLaunchCountdownShowsAtThePromotionsUpdateAndTakesTheNudgesPlace) {
  constexpr int64_t kNow = 1767000000;
  platform::clock::UseWallSourceForTests([] { return kNow; });
  Receive(R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
      {"sngId": 41, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "buyIn": 200}}]}})");
  auto hub = std::make_shared<promotest::CPromotionsHubDouble>();
  promotest::CTridoraPromoItemDouble item;
  item.timeBased = true;
  item.delay = 0;
  auto round = std::make_shared<tndpokerlib::STridoraLaunchPromoJackpotHitData>();
  round->sngId = 41;
  round->endingTime = kNow + 600;
  round->active = true;
  item.round = round;
  hub->items.push_back(&item);
  ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, hub));
  m_table = OpenCashTable();
  ASSERT_TRUE(m_table);
  PostWithoutSender(*m_table, tndpokerlib::VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED, CTndVariant());
  auto countdown = Object("jpManiaTableNudgeCtrl");
  ASSERT_TRUE(countdown);
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    EXPECT_TRUE(countdown->IsVisible());
  }
  EXPECT_EQ(item.askedKind, 0) << "a cash table";
  EXPECT_EQ(m_table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_SHOWN).size(), 1u);
  PostWithoutSender(*m_table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_NOTIFICATION_NUDGE,
                    tndpokerlib::testing::ParseJson(R"({"id": 1, "text": "One"})"));
  EXPECT_FALSE(Shown()) << "the countdown holds the place";

  SCOPED_TRACE("once the promotion no longer wants it, notifications show again");
  item.delay = -1;
  PostWithoutSender(*m_table, tndpokerlib::VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED, CTndVariant());
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    EXPECT_FALSE(countdown->IsVisible());
  }
  PostWithoutSender(*m_table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_NOTIFICATION_NUDGE,
                    tndpokerlib::testing::ParseJson(R"({"id": 2, "text": "Two"})"));
  EXPECT_TRUE(Shown());
  m_table.reset();
  platform::clock::UseSystemWallSource();
}

}  // namespace
}  // namespace tabletest
