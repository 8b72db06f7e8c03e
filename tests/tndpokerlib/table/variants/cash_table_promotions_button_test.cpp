#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/window_messages.h"
#include "tests/tndpokerlib/table/promowidgets/promotion_doubles.h"
#include "tests/tndpokerlib/table/variants/cash_table_fixture.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/data/promotion_types.h"
#include "tndpokerlib/promotions/views/combined_promotions_view.h"
#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"

namespace tabletest {
namespace {

// A hub that remembers the table the last question was about.
class CAskedHub : public promotest::CPromotionsHubDouble {
 public:
  bool HasAvailableItems(const tndpokerlib::SPromotionTableFilter* filter) override {
    askedGameId = filter != nullptr ? filter->gameId : -1;
    return CPromotionsHubDouble::HasAvailableItems(filter);
  }
  int32_t askedGameId = 0;
};

// The combined promotions view: only whether it is open.
class CPromotionsViewDouble : public tndpokerlib::ITndAppCommonUIView {
 public:
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) override {
    return parent != nullptr;
  }
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override { return std::exchange(m_shown, show) != show; }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return nullptr; }

 private:
  bool m_shown = false;
};

// The real promotions view, remembering the game it was handed and only
// whether it is open.
class CFilteredPromotionsView : public tndpokerlib::CCombinedPromotionsView {
 public:
  void SetItemsFilter(const tndpokerlib::SPromotionTableFilter* filter) override {
    handed = filter != nullptr;
    if (filter != nullptr) handedFilter = *filter;
    CCombinedPromotionsView::SetItemsFilter(filter);
  }
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) override {
    created = parent != nullptr;
    handedBeforeCreate = handed;
    return created;
  }
  bool IsShown() override { return m_open; }
  bool Show(bool show) override { return std::exchange(m_open, show) != show; }

  bool handed = false;
  bool handedBeforeCreate = false;
  bool created = false;
  tndpokerlib::SPromotionTableFilter handedFilter;

 private:
  bool m_open = false;
};

// The cash table of the scripted hand with the real promotions button of
// its UI-layout stage and a double of the promotions view.
class CashTablePromotionsButtonTest : public CCashTableTest {
 protected:
  void SetUp() override {
    CCashTableTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, m_hub));
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::TndRegisterTablePromotionWidgets(factories);
    factories.combinedPromotionsView = [this](tndpokerlib::ITndPokerTable&) { return m_view; };
    tndpokerlib::TndSetTableControlFactories(factories);
  }
  bool ButtonShown() {
    const std::lock_guard lock(m_table->GetModuleMutex());
    auto* button = dynamic_cast<libvint::CDisplayObject*>(
        m_table->GetUILayoutStage()->FindObjectByName("promotionWidgetControlContainer"));
    return button != nullptr && button->IsVisible();
  }
  void Press() {
    std::shared_ptr<libvint::IDisplayObject> button;
    {
      const std::lock_guard lock(m_table->GetModuleMutex());
      button = m_table->GetUILayoutStage()->FindObjectByNameShared("promotionWidgetControlContainer");
    }
    ASSERT_TRUE(button);
    m_window->PostMessage(button, platform::kMsgLeftButtonDown, CTndVariant());
    Settle(*m_table);
  }
  CTndVariant Record(const char* key, bool value) {
    CTndVariant record;
    record.SetKey(key, value);
    return record;
  }

  std::shared_ptr<CAskedHub> m_hub = std::make_shared<CAskedHub>();
  promotest::CTridora21ItemDouble m_item;
  std::shared_ptr<CPromotionsViewDouble> m_view = std::make_shared<CPromotionsViewDouble>();
  std::shared_ptr<CTestCashTable> m_table;
};

TEST_F(CashTablePromotionsButtonTest, TheButtonShowsWhileAPromotionConcernsTheTableAndThePlayerAllowsIt) {
  m_table = OpenCashTable();
  ASSERT_TRUE(m_table);
  EXPECT_FALSE(ButtonShown()) << "no promotion concerns the table";
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    ASSERT_TRUE(m_table->PromotionWidget()) << "made on the UI-layout stage's container";
  }
  // Rows: the hub's items, the settings change or the hub's state change
  // posted, the button after it.
  m_hub->items = {&m_item};
  PostWithoutSender(*m_table, tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED, CTndVariant());
  EXPECT_TRUE(ButtonShown()) << "no setting stored: shown";
  EXPECT_EQ(m_hub->askedGameId, 101) << "asked about the table's cash game";
  PostWithoutSender(*m_table, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                    Record("showPromotionIconOnTable", false));
  EXPECT_FALSE(ButtonShown()) << "the changed setting's value";
  SetSetting("showPromotionIconOnTable", CTndVariant(false));
  PostWithoutSender(*m_table, tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED, CTndVariant());
  EXPECT_FALSE(ButtonShown()) << "the stored setting";
  PostWithoutSender(*m_table, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                    Record("showPromotionIconOnTable", true));
  EXPECT_TRUE(ButtonShown());
  m_hub->items.clear();
  PostWithoutSender(*m_table, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                    Record("showPromotionIconOnTable", true));
  EXPECT_FALSE(ButtonShown()) << "the setting alone does not show it";
}

TEST_F(CashTablePromotionsButtonTest, APressOpensAndClosesThePromotionsViewWhichSelectsTheButton) {
  m_hub->items = {&m_item};
  m_table = OpenCashTable();
  ASSERT_TRUE(m_table);
  ASSERT_TRUE(ButtonShown()) << "decided when the UI-layout stage is built";
  Press();
  EXPECT_TRUE(m_view->IsShown()) << "the table made and opened its promotions view";
  EXPECT_EQ(m_table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_WIDGET_ACTION).size(), 1u);
  PostFromStage(*m_table, tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_VIEW_SHOWN_LOCAL);
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    auto* image = dynamic_cast<libvint::CDisplayObject*>(
        m_table->GetUILayoutStage()->FindObjectByName("promotionWidgetControlContainerImage"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetColor(), 0xFFFFC107u) << "selected while the view is open";
  }
  Press();
  EXPECT_FALSE(m_view->IsShown()) << "a second press closes it";
}

TEST_F(CashTablePromotionsButtonTest, ThePromotionsViewIsHandedTheTablesGameBeforeItIsBuilt) {
  auto view = std::make_shared<CFilteredPromotionsView>();
  tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
  factories.combinedPromotionsView = [view](tndpokerlib::ITndPokerTable&) { return view; };
  tndpokerlib::TndSetTableControlFactories(factories);
  m_hub->items = {&m_item};
  m_table = OpenCashTable();
  ASSERT_TRUE(m_table);
  Press();
  EXPECT_TRUE(view->IsShown());
  EXPECT_TRUE(view->handedBeforeCreate);
  EXPECT_EQ(view->handedFilter.gameId, 101) << "the table's cash game";
  EXPECT_EQ(view->handedFilter.gameType, 0) << "a cash table";
}

}  // namespace
}  // namespace tabletest
