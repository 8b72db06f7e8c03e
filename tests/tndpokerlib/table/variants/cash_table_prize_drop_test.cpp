#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/ijuggler.h"
#include "platform/clock.h"
#include "tests/libvint/animation/fake_clock.h"
#include "tests/tndpokerlib/table/variants/cash_table_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"

namespace tabletest {
namespace {

using tndpokerlib::VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_HIDDEN;
using tndpokerlib::VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_SHOWN;

// The cash table of the scripted hand with the promotion widgets the
// start-up registers, on a clock the test moves.
class CashTablePrizeDropTest : public CCashTableTest {
 protected:
  void SetUp() override {
    CCashTableTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::TndRegisterTablePromotionWidgets(factories);
    tndpokerlib::TndSetTableControlFactories(factories);
  }
  bool PopupVisible() {
    const std::lock_guard lock(m_table->GetModuleMutex());
    auto* popup =
        dynamic_cast<libvint::CDisplayObject*>(m_table->GetUILayoutStage()->FindObjectByName("prizeDropWinPopup"));
    return popup != nullptr && popup->IsVisible();
  }
  // Moves the clock and lets the window's frames take the time.
  void Wait(CFakeClock& clock, int64_t ms) {
    libvint::IJuggler* juggler = m_window->GetJuggler();
    const int64_t target = juggler->GetElapsedTime() + ms;
    clock.AdvanceMs(ms);
    ASSERT_TRUE(PassUntil([&] { return juggler->GetElapsedTime() >= target; }));
    Settle(*m_table);
  }

  std::shared_ptr<CTestCashTable> m_table;
};

TEST_F(CashTablePrizeDropTest, TheServersPrizeDropShowsTheWinForItsTimerAndTheNextDropShowsItAgain) {
  m_table = OpenCashTable();
  ASSERT_TRUE(m_table);
  // The hand's start names the table's id, which the prize drop must carry.
  DeliverScriptThrough(*m_table, "\"hid\":9001");
  // The fake clock starts ahead of the real one; the first frames take the jump.
  const int64_t realNowNs = platform::clock::MonotonicNs();
  CFakeClock clock;
  clock.AdvanceNs(realNowNs);
  libvint::IJuggler* juggler = m_window->GetJuggler();
  const int64_t before = juggler->GetElapsedTime();
  ASSERT_TRUE(PassUntil([&] { return juggler->GetElapsedTime() - before > 1'000'000; }));
  const std::string drop =
      R"({"tags": ["notify", "prizedrop"], "payLoad": {"tid": 4711, "hid": 9001, "tier": 2, "timer": 5,
          "hrprize": "$25.00"}})";
  FromTable(*m_table, drop);
  Settle(*m_table);
  EXPECT_EQ(m_table->Seen({VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_SHOWN, VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_HIDDEN}),
            std::vector<uint32_t>{VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_SHOWN});
  EXPECT_TRUE(PopupVisible());

  ASSERT_NO_FATAL_FAILURE(Wait(clock, 4990));
  EXPECT_TRUE(PopupVisible()) << "not before its 5 s";
  EXPECT_EQ(
      m_table->Seen({VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_SHOWN, VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_HIDDEN}).size(),
      1u);
  ASSERT_NO_FATAL_FAILURE(Wait(clock, 20));
  ASSERT_TRUE(PassUntil([&] {
    return m_table->Seen({VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_SHOWN, VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_HIDDEN})
               .size() == 2;
  }));
  EXPECT_EQ(
      m_table->Seen({VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_SHOWN, VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_HIDDEN}),
      (std::vector<uint32_t>{VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_SHOWN, VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_HIDDEN}));
  EXPECT_FALSE(PopupVisible());

  FromTable(*m_table, drop);
  Settle(*m_table);
  EXPECT_EQ(
      m_table->Seen({VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_SHOWN, VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_HIDDEN}),
      (std::vector<uint32_t>{VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_SHOWN, VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_HIDDEN,
                             VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_SHOWN}));
  EXPECT_TRUE(PopupVisible());
}

}  // namespace
}  // namespace tabletest
