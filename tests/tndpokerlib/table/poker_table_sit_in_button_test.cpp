#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/widget_creators.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tests/tndpokerlib/table/table_view_doubles.h"
#include "tndpokerlib/table/poker_table_sit_out_ui_handler.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tabletest {
namespace {

// A leave/sit-out popup whose own sit-in button, when it has one, is its
// root: the table must then leave the UI-layout stage's button alone.
class CSitOutPopupDouble : public CRecordingView<tndpokerlib::ITndAppCommonUIView>,
                           public tndpokerlib::ITndPokerTableSitOutUIHandler {
 public:
  explicit CSitOutPopupDouble(bool ownButton) : m_ownButton(ownButton) {}
  libvint::IDisplayObject* GetSitInButton() override { return m_ownButton ? m_root.get() : nullptr; }
  libvint::IStage* GetStage() override { return nullptr; }
  void DisableSitOut() override {}
  void ResetSitOut() override {}
  uint64_t GetTableId() override { return 0; }
  void ApplySitOutOption(int32_t mode) override { m_appliedModes.push_back(mode); }
  const std::vector<int32_t>& AppliedModes() const { return m_appliedModes; }

 private:
  bool m_ownButton;
  std::vector<int32_t> m_appliedModes;
};

class PokerTableSitInButtonTest : public CTableHandTest {
 protected:
  void SetUp() override {
    CTableHandTest::SetUp();
    if (HasFatalFailure()) return;
    // The client registers the widgets at start-up; the sit-in button is one.
    libvint::RegisterWidgetCreators(*libvint::CBoss::GetInstance()->GetDisplayObjectsCreator());
  }
};

// The hero sits out (109228 with true): the table shows the UI-layout
// stage's "sit_in_button" only when the popup has no sit-in button of its own.
TEST_F(PokerTableSitInButtonTest, TheTableShowsItsOwnSitInButtonOnlyWhenThePopupHasNone) {
  for (const bool popupHasOne : {false, true}) {
    SCOPED_TRACE(popupHasOne ? "the popup has its own" : "the popup has none");
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    factories.leaveSitOutPopup = [popupHasOne](tndpokerlib::ITndPokerTable&) {
      return std::make_shared<CSitOutPopupDouble>(popupHasOne);
    };
    tndpokerlib::TndSetTableControlFactories(factories);
    std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
    ASSERT_TRUE(table);
    libvint::IStage* ui = table->GetUILayoutStage();
    ASSERT_NE(ui, nullptr);
    // As the hero's sit-out state posts it, from one of the table's stages.
    const int handled = table->Returned(tndpokerlib::VRM_TNDPOKERLIB_TABLE_PLAYER_STATE_CHANGED);
    m_window->PostMessage(ui->GetStageObject().GetSharedPtr(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_PLAYER_STATE_CHANGED,
                          CTndVariant(true));
    ASSERT_TRUE(
        PassUntil([&] { return table->Returned(tndpokerlib::VRM_TNDPOKERLIB_TABLE_PLAYER_STATE_CHANGED) > handled; }));
    ui->GetStageObject().Lock();
    const libvint::IDisplayObject* button = ui->FindObjectByName("sit_in_button");
    const bool shown = button != nullptr && button->IsVisible();
    ui->GetStageObject().Unlock();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(shown, !popupHasOne);
  }
}

// A click on the table's own sit-in button sits the hero in through the
// popup's sit-in operation (its option 0), as the popup's own button does.
TEST_F(PokerTableSitInButtonTest, AClickOnTheTablesSitInButtonRunsThePopupsSitIn) {
  std::shared_ptr<CSitOutPopupDouble> popup;
  tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
  factories.leaveSitOutPopup = [&popup](tndpokerlib::ITndPokerTable&) {
    popup = std::make_shared<CSitOutPopupDouble>(false);
    return popup;
  };
  tndpokerlib::TndSetTableControlFactories(factories);
  std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
  ASSERT_TRUE(table);
  ASSERT_TRUE(popup);
  libvint::IStage* ui = table->GetUILayoutStage();
  ASSERT_NE(ui, nullptr);
  ui->GetStageObject().Lock();
  const std::shared_ptr<libvint::IDisplayObject> button = ui->FindObjectByNameShared("sit_in_button");
  ui->GetStageObject().Unlock();
  ASSERT_TRUE(button);
  const int clicks = table->Returned(514);
  m_window->PostMessage(button, 514, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return table->Returned(514) > clicks; }));
  EXPECT_EQ(popup->AppliedModes(), std::vector<int32_t>{0});
}

}  // namespace
}  // namespace tabletest
