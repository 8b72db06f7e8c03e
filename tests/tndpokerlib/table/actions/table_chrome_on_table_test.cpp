#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/core/boss.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/widget_creators.h"
#include "tests/tndpokerlib/table/actions/table_chrome_fixture.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tests/tndpokerlib/table/table_view_doubles.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/actions/action_view_factories.h"
#include "tndpokerlib/table/actions/poker_table_manual_time_bank_button.h"
#include "tndpokerlib/table/actions/windows_tiling_popup.h"
#include "tndpokerlib/table/poker_table_info_ctrl.h"
#include "tndpokerlib/tablecore/table_control_factories.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

using tabletest::CHandTable;

// The action controls' double, keeping the time-bank button the table hands it.
class CActionUIKeepingTheButton : public tabletest::CRecordingActionUI {
 public:
  using CRecordingActionUI::CRecordingActionUI;
  void SetManualTimeBankButton(const std::shared_ptr<tndpokerlib::ITndAppCommonUIView>& button) override {
    timeBank = button;
  }

  std::shared_ptr<tndpokerlib::ITndAppCommonUIView> timeBank;
};

// A hand-playing table on the asset set's definition with the chrome's real
// factories, as the client's start-up registers them; the views it makes are
// kept by the test too.
class CTableChromeOnTableTest : public tabletest::CTableHandTest {
 protected:
  void SetUp() override {
    tabletest::CTableHandTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kGameModulesTilingManagerGuid,
                                                                            m_tiling));
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::TndRegisterActionViewFactories(factories);
    factories.playerActionUI = [this](tndpokerlib::ITndPokerTable& table) {
      m_actions = std::make_shared<CActionUIKeepingTheButton>(table);
      return m_actions;
    };
    const auto keep = [](auto make, auto& kept) {
      return [make, &kept](tndpokerlib::ITndPokerTable& table) {
        auto view = make(table);
        kept = view;
        return view;
      };
    };
    factories.infoCtrl = keep(factories.infoCtrl, m_info);
    factories.manualTimeBankButton = keep(factories.manualTimeBankButton, m_timeBank);
    factories.tilingPopup = keep(factories.tilingPopup, m_tilingPopup);
    factories.slideMenu = keep(factories.slideMenu, m_menu);
    tndpokerlib::TndSetTableControlFactories(factories);
    // The window's buttons are "button" records, as the client's start-up registers them.
    libvint::RegisterWidgetCreators(*libvint::CBoss::GetInstance()->GetDisplayObjectsCreator());
    m_table = OpenHandTable(ScriptTable());
    ASSERT_TRUE(m_table);
  }
  void TearDown() override {
    m_table.reset();
    tabletest::CTableHandTest::TearDown();
  }

  // A view the table made, as its threads leave it: kept on the table's
  // message thread under the module mutex, shown or hidden under its stage's
  // lock (the slide menu's slide ends on the render thread).
  bool Shown(const std::shared_ptr<tndpokerlib::ITndAppCommonUIView>& kept) {
    const std::lock_guard lock(m_table->GetModuleMutex());
    if (!kept) return false;
    const std::shared_ptr<libvint::IDisplayObject> root = kept->GetRootObject();
    const tndpokerlib::CTndStageLock stageLock(root ? root->GetStage() : nullptr);
    return kept->IsShown();
  }

  std::shared_ptr<chrometest::CTilingManagerDouble> m_tiling = std::make_shared<chrometest::CTilingManagerDouble>();
  std::shared_ptr<CActionUIKeepingTheButton> m_actions;
  std::shared_ptr<tndpokerlib::ITndPokerTableInfoCtrl> m_info;
  std::shared_ptr<tndpokerlib::ITndAppCommonUIView> m_timeBank;
  std::shared_ptr<tndpokerlib::ITndAppCommonUIView> m_tilingPopup;
  std::shared_ptr<tndpokerlib::ITndAppCommonUIView> m_menu;
  std::shared_ptr<CHandTable> m_table;
};

TEST_F(CTableChromeOnTableTest, TheTableMakesItsChromeOnItsStagesAndTheInformationLineFollowsTheHands) {
  ASSERT_TRUE(m_timeBank);
  ASSERT_TRUE(m_timeBank->GetRootObject()) << "built on the game stage's container";
  ASSERT_TRUE(m_actions);
  EXPECT_EQ(m_actions->timeBank, m_timeBank) << "handed to the action controls";
  ASSERT_TRUE(m_info);
  auto* current = dynamic_cast<libvint::CTextField*>(m_info->GetRootObject().get());
  ASSERT_NE(current, nullptr);
  DeliverScriptUntil(*m_table, "cash_hand.jsonl", "blinds");
  ASSERT_TRUE(PassUntil([&] { return current->IsVisible(); }));
  EXPECT_NE(current->GetText().find("9001"), std::string::npos) << current->GetText().c_str();
}

TEST_F(CTableChromeOnTableTest, TheTablesTilingRequestShowsTheGridPopupOnItsModalStage) {
  m_tiling->gridModuleId = static_cast<int64_t>(m_table->GetTableParameters()->moduleId);
  m_tiling->grid = {3, 2};
  // As the main menu's entry asks: from an object of the table's stages.
  auto* own = dynamic_cast<libvint::CDisplayObject*>(m_info->GetRootObject().get());
  ASSERT_NE(own, nullptr);
  own->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_TILING_POPUP, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return Shown(m_tilingPopup); }));
  auto* popup = dynamic_cast<tndpokerlib::CTndWindowsTilingPopup*>(m_tilingPopup.get());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetSelectedColumns(), 3) << "the table's module's grid";
  EXPECT_EQ(popup->GetSelectedRows(), 2);
  EXPECT_TRUE(PassUntil([&] { return m_table->Count(tndpokerlib::VRM_TNDPOKERLIB_TILING_POPUP_SHOWN) > 0; }))
      << "the table hears it shown";
}

TEST_F(CTableChromeOnTableTest, TheMainMenuButtonOpensTheMenuAndHidesItself) {
  ASSERT_TRUE(m_menu) << "made on the modal stage";
  ASSERT_TRUE(m_menu->GetRootObject());
  auto* own = dynamic_cast<libvint::CDisplayObject*>(m_info->GetRootObject().get());
  auto* button = dynamic_cast<libvint::CDisplayObject*>(own->GetStage()->FindObjectByName("tableMainMenuButton"));
  ASSERT_NE(button, nullptr);
  button->PostMessage(514, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return Shown(m_menu); })) << "slid in on the window's juggler";
  EXPECT_FALSE(button->IsVisible());
  EXPECT_TRUE(PassUntil([&] { return m_table->Count(tndpokerlib::VRM_TNDPOKERLIB_OPEN_SLIDE_MENU) > 0; }));
}

}  // namespace
