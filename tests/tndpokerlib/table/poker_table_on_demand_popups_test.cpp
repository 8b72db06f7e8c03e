#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "libvint/display/display_object.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/ipriority_errors_view.h"
#include "tndpokerlib/table/actions/poker_table_centred_notification_panel.h"
#include "tndpokerlib/table/popups/poker_table_player_hand_history_popup.h"
#include "tndpokerlib/table/popups/prize_drop_promo_table_views.h"

namespace tabletest {
namespace {

// What the table did with one on-demand view; shared by every view a
// factory made, so that a view made again shows in the counts.
struct SViewLog {
  std::atomic<int> made{0};
  std::atomic<int> bound{0};
  // Binding fails for this many views first.
  std::atomic<int> failures{0};
  std::atomic<int> shows{0};
  std::atomic<int> hides{0};
  std::string root;
  std::string definitionName;
  std::string prize;
  int32_t tier = 0;
  int plays = 0;
};

template <class TBase>
class CLoggedView : public TBase {
 public:
  explicit CLoggedView(std::shared_ptr<SViewLog> log) : m_log(std::move(log)) {}
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) override {
    if (m_log->failures > 0) {
      --m_log->failures;
      return false;
    }
    ++m_log->bound;
    m_log->root = parent ? parent->GetName().c_str() : "";
    return true;
  }
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override {
    m_shown = show;
    ++(show ? m_log->shows : m_log->hides);
    return true;
  }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return nullptr; }

 protected:
  std::shared_ptr<SViewLog> m_log;
  bool m_shown = false;
};

class CWinPopupDouble : public CLoggedView<tndpokerlib::ITndPrizeDropPromoTableWinPopup> {
 public:
  using CLoggedView::CLoggedView;
  void SetDefinitionName(const TTndString<char>& name) override { m_log->definitionName = name.c_str(); }
  void SetPrize(const TTndString<char>& prize, int32_t tier) override {
    m_log->prize = prize.c_str();
    m_log->tier = tier;
  }
};

class CAnimationDouble : public CLoggedView<tndpokerlib::ITndPrizeDropPromoTableAnimation> {
 public:
  using CLoggedView::CLoggedView;
  void SetDefinitionName(const TTndString<char>& name) override { m_log->definitionName = name.c_str(); }
  bool Play(int32_t tier) override {
    ++m_log->plays;
    m_log->tier = tier;
    return true;
  }
};

// The priority box ranks the kinds; this one takes every kind.
class CPriorityErrorsDouble : public CLoggedView<tndpokerlib::ITndPriorityErrorsView> {
 public:
  using CLoggedView::CLoggedView;
  bool SetErrorKind(int32_t) override { return true; }
};

// The table's popups, notices and widgets made on demand, with logged
// doubles in the factory table.
class PokerTableOnDemandPopupsTest : public CTableHandTest {
 protected:
  void SetUp() override {
    CTableHandTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    const auto plain = [](std::shared_ptr<SViewLog> log) {
      return [log](tndpokerlib::ITndPokerTable&) -> std::shared_ptr<tndpokerlib::ITndAppCommonUIView> {
        ++log->made;
        return std::make_shared<CLoggedView<tndpokerlib::ITndAppCommonUIView>>(log);
      };
    };
    factories.timeLimitWarning = plain(m_timeLimit);
    factories.priorityErrorsMsgBox = [this](tndpokerlib::ITndPokerTable&) {
      ++m_priority->made;
      return std::make_shared<CPriorityErrorsDouble>(m_priority);
    };
    factories.combinedPromotionsView = plain(m_promotions);
    factories.realityCheckNlPopup = plain(m_realityCheck);
    factories.prizeDropWinPopup = [this](tndpokerlib::ITndPokerTable&) {
      ++m_winPopup->made;
      return std::make_shared<CWinPopupDouble>(m_winPopup);
    };
    factories.prizeDropAnimation = [this](tndpokerlib::ITndPokerTable&) {
      ++m_animation->made;
      return std::make_shared<CAnimationDouble>(m_animation);
    };
    factories.centredNotificationPanel = [] {
      return std::make_shared<tndpokerlib::CTndPokerTableCentredNotificationPanel>();
    };
    tndpokerlib::TndSetTableControlFactories(factories);
    m_table = OpenHandTable(ScriptTable());
    ASSERT_TRUE(m_table);
  }
  void TearDown() override {
    m_table.reset();
    CTableHandTest::TearDown();
  }
  static CTndVariant TimeLeft(uint32_t seconds) {
    CTndVariant data;
    data.SetKey("timeleft", seconds);
    return data;
  }

  std::shared_ptr<SViewLog> m_timeLimit = std::make_shared<SViewLog>();
  std::shared_ptr<SViewLog> m_priority = std::make_shared<SViewLog>();
  std::shared_ptr<SViewLog> m_promotions = std::make_shared<SViewLog>();
  std::shared_ptr<SViewLog> m_realityCheck = std::make_shared<SViewLog>();
  std::shared_ptr<SViewLog> m_winPopup = std::make_shared<SViewLog>();
  std::shared_ptr<SViewLog> m_animation = std::make_shared<SViewLog>();
  std::shared_ptr<CHandTable> m_table;
};

TEST_F(PokerTableOnDemandPopupsTest, TheTimeLimitWarningIsMadeOnceRetriedAfterAFailedBindingAndShownOnce) {
  m_timeLimit->failures = 1;
  const std::lock_guard lock(m_table->GetModuleMutex());
  m_table->OnTimeLimitUpdate(TimeLeft(20));
  EXPECT_EQ(m_timeLimit->made, 0) << "more than the 10 s threshold left";
  m_table->OnTimeLimitUpdate(TimeLeft(5));
  EXPECT_EQ(m_timeLimit->made, 1);
  EXPECT_EQ(m_timeLimit->shows, 0) << "its binding failed: released";
  m_table->OnTimeLimitUpdate(TimeLeft(5));
  EXPECT_EQ(m_timeLimit->made, 2) << "made again at the next need";
  EXPECT_EQ(m_timeLimit->shows, 1);
  EXPECT_EQ(m_timeLimit->root, "timelimitFRWarningMessagePopup");
  m_table->OnTimeLimitUpdate(TimeLeft(3));
  EXPECT_EQ(m_timeLimit->shows, 1) << "later notices no longer show it";
  m_table->ShowTimeLimitWarning();
  EXPECT_EQ(m_timeLimit->shows, 2) << "a direct call still does";
  EXPECT_EQ(m_timeLimit->made, 2);
}

TEST_F(PokerTableOnDemandPopupsTest, ATimeLimitNoticeDuringTheHerosHandWaitsForTheFold) {
  DeliverScriptUntil(*m_table, "cash_hand.jsonl", "flop");
  m_window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED, TimeLeft(5));
  const auto drained = [&] {
    constexpr uint32_t kDrained = 0x7ffe0002;
    m_window->PostMessage(nullptr, kDrained, CTndVariant());
    return PassUntil([&] { return m_table->Count(kDrained) == 1; });
  };
  ASSERT_TRUE(drained());
  EXPECT_EQ(m_timeLimit->shows, 0) << "the hero is in the hand";
  // The hero folds: the action controls post the fold from the table's stage.
  auto root = std::dynamic_pointer_cast<libvint::CDisplayObject>(m_table->HandHistoryPopup()->GetRootObject());
  ASSERT_TRUE(root);
  root->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_FOLD, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return m_timeLimit->shows == 1; }));
  EXPECT_EQ(m_timeLimit->made, 1);
}

TEST_F(PokerTableOnDemandPopupsTest, ASecondPrizeDropWinShowsTheNewPrizeAndTheHideComesOnTheMessageThread) {
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    m_table->ShowBasePrizeDropWin(2, 60000, "$50");
    EXPECT_EQ(m_winPopup->definitionName, "defPrizeDropPromoTableWinPopup");
    EXPECT_EQ(m_winPopup->root, "tableLayoutStageContainerDynamicPopups");
    EXPECT_EQ(m_animation->definitionName, "defPrizeDropPromoTableAnimation");
    EXPECT_EQ(m_animation->root, "gameGroup");
    EXPECT_EQ(m_animation->plays, 1);
    EXPECT_EQ(m_winPopup->prize, "$50");
    m_table->ShowBasePrizeDropWin(3, 0, "$80");
    EXPECT_EQ(m_winPopup->prize, "$80");
    EXPECT_EQ(m_winPopup->tier, 3);
    EXPECT_EQ(m_winPopup->shows, 2);
    EXPECT_EQ(m_winPopup->made, 1);
    EXPECT_EQ(m_animation->made, 1);
  }
  // The latest delay (0) replaced the first: the popup hides, the animation stays.
  ASSERT_TRUE(PassUntil([&] { return m_winPopup->hides == 1; }));
  EXPECT_EQ(m_animation->hides, 0);
  const std::lock_guard lock(m_table->GetModuleMutex());
  m_table->HidePrizeDropWin(CTndVariant(true));
  EXPECT_EQ(m_animation->hides, 1);
  EXPECT_EQ(m_table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_PRIZE_DROP_HIDE), 1) << "one hide reached the table";
}

TEST_F(PokerTableOnDemandPopupsTest, TheCentredNotificationShowsItsTextUntilTheNextHand) {
  std::shared_ptr<tndpokerlib::CTndPokerTableCentredNotificationPanel> panel;
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    m_table->ShowCentredNotification("table.seatedWhenHandEnds");
    panel = m_table->CentredNotification();
    ASSERT_TRUE(panel) << "built with the UI-layout stage";
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(std::string(panel->GetMessage().c_str()), "table.seatedWhenHandEnds");
  }
  auto root = std::dynamic_pointer_cast<libvint::CDisplayObject>(panel->GetRootObject());
  ASSERT_TRUE(root);
  root->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_NEW_HAND, CTndVariant());
  ASSERT_TRUE(PassUntil([&] {
    const std::lock_guard lock(m_table->GetModuleMutex());
    return !panel->IsShown();
  }));
}

TEST_F(PokerTableOnDemandPopupsTest, PromotionsAndComplianceViewsAreBoundWhereTheirRootsAre) {
  const std::lock_guard lock(m_table->GetModuleMutex());
  EXPECT_TRUE(m_table->CreateCombinedPromotionsView()) << "found on the modal stage";
  EXPECT_FALSE(m_table->CreateCombinedPromotionsView()) << "made once";
  EXPECT_EQ(m_promotions->made, 1);
  m_table->CreatePriorityErrorsMsgBox(0);
  EXPECT_EQ(m_priority->bound, 1);
  EXPECT_EQ(m_priority->shows, 0) << "kind 0 shows nothing";
  m_table->CreatePriorityErrorsMsgBox(2);
  EXPECT_EQ(m_priority->shows, 1);
  EXPECT_EQ(m_priority->made, 1);
}

TEST_F(PokerTableOnDemandPopupsTest, TheEndOfTheTablesGameHidesThePromotionsView) {
  const std::lock_guard lock(m_table->GetModuleMutex());
  m_table->OnPromotionsRow(nullptr, tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_WIDGET_ACTION, CTndVariant());
  ASSERT_EQ(m_promotions->shows, 1) << "the promotions row opens the view";
  m_table->HidePromotionOverlays();
  EXPECT_EQ(m_promotions->hides, 1);
  m_table->OnPromotionsRow(nullptr, tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_WIDGET_ACTION, CTndVariant());
  EXPECT_EQ(m_promotions->shows, 2) << "the row opens it again";
}

}  // namespace
}  // namespace tabletest
