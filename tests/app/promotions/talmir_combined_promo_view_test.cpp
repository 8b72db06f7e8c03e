#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/promotions/talmir_combined_promo_view.h"
#include "tests/tndpokerlib/promotions/views/views_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using viewstest::CPageDouble;

class CTalmirCombinedPromoViewTest : public viewstest::CViewsTest {
 protected:
  void SetUp() override {
    viewstest::CViewsTest::SetUp();
    if (HasFatalFailure()) return;
    AddFourItems();
    RegisterPages({"bingopromo", "bonustime", "tridoboost", "missions7"});
    m_saved = TalmirGetCustomPromotionPageCreators();
    TalmirGetCustomPromotionPageCreators().dailySpecials = [this] {
      auto page = std::make_shared<CPageDouble>("dailyspecials", m_log);
      m_pages["dailyspecials"] = page;
      return page;
    };
  }
  void TearDown() override {
    TalmirGetCustomPromotionPageCreators() = m_saved;
    viewstest::CViewsTest::TearDown();
  }
  void Make() {
    m_view = std::make_shared<CTalmirCombinedPromoView>(&m_hub);
    ASSERT_TRUE(m_view->Create(m_root, m_definitions));
  }
  void AddDailySpecials() {
    m_items.push_back(std::make_unique<viewstest::CItem>("dailyspecials", 30, 100));
    m_hub.items.push_back(m_items.back().get());
  }
  int32_t Request(bool withSender) {
    return m_view->OnMessage(withSender ? &m_stage->GetStageObject() : nullptr, VRM_TNDPOKERLIB_DAILY_SPECIALS_SELECT,
                             widgettest::Def(R"({ eventId: 12 })"));
  }
  size_t Heard(const std::string& page) {
    const std::vector<std::string> log = *m_log;
    return std::count(log.begin(), log.end(), page + ":msg 110311") +
           std::count(log.begin(), log.end(), page + ":msg 110311 s");
  }
  STalmirCustomPromotionPageCreators m_saved;
};

// The request to open the daily specials, by view state.
TEST_F(CTalmirCombinedPromoViewTest, DailySpecialsRequest) {
  struct SRow {
    const char* name;
    bool withItem, shownBefore, everShown, cachedBefore, withSender;
    bool shownAfter;
    int32_t selection;  // -2: not checked
    size_t dailyHeard;
    size_t queued;
  };
  const SRow rows[] = {
      {"hidden after a first showing", true, false, true, false, true, true, 4, 1, 0},
      {"never shown: no layout, only the pages hear it", true, false, false, false, true, false, -2, 0, 0},
      {"shown, page cached: heard once through the pages", true, true, true, true, true, true, 4, 1, 0},
      {"shown, no daily specials item: the first tab, queued", false, true, true, false, true, true, 0, 0, 1},
      {"without a sender nothing is selected", true, true, true, false, false, true, 0, 0, 0},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.name);
    m_items.clear();
    m_hub.items.clear();
    m_pages.clear();
    m_log->clear();
    AddFourItems();
    if (row.withItem) AddDailySpecials();
    ASSERT_NO_FATAL_FAILURE(Make());
    if (row.everShown) {
      ASSERT_TRUE(m_view->Show(true));
      LayOutTabs();
      DeliverSelection();
      if (row.cachedBefore) {
        m_view->SetCurrentItemId("dailyspecials");
        m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM,
                          widgettest::Def(R"({ showProviderItem: "dailyspecials" })"));
        LayOutTabs();
        DeliverSelection();
        ASSERT_TRUE(m_view->HasCachedPage("dailyspecials"));
      }
      if (!row.shownBefore) m_view->Show(false);
    }
    PostedMessages();
    m_log->clear();
    Request(row.withSender);
    EXPECT_EQ(m_view->IsShown(), row.shownAfter);
    if (row.shownAfter) {
      LayOutTabs();
      if (row.selection != -2) {
        EXPECT_EQ(Tabs()->GetSelection(), row.selection);
      }
      DeliverSelection();
    }
    EXPECT_EQ(Heard("dailyspecials"), row.dailyHeard);
    // The first tab was already selected: no new selection takes the queue yet.
    EXPECT_EQ(m_view->GetPendingMessageCount(), row.queued);
    m_view.reset();
    PostedMessages();
  }
}

// The hook's rows: exact ids, then the generic tournament page by the custom
// data's flag ("" reads as true, "false" and "0" as false).
TEST_F(CTalmirCombinedPromoViewTest, CustomPageRows) {
  ASSERT_NO_FATAL_FAILURE(Make());
  TalmirGetCustomPromotionPageCreators().genericTournament = [this] {
    return std::make_shared<CPageDouble>("generic", m_log);
  };
  EXPECT_NE(m_view->CreateCustomPage("dailyspecials", nullptr), nullptr) << "the item is not examined";
  EXPECT_EQ(m_view->CreateCustomPage("_virtualPhasedMTT", nullptr), nullptr) << "not built yet";
  viewstest::CItem item("_virtualWeekly", 1, 1);
  struct SRow {
    const char* custom;
    bool page;
  };
  const SRow rows[] = {{R"({ virtualPromoGenericMTTPage: "" })", true},
                       {R"({ virtualPromoGenericMTTPage: true })", true},
                       {R"({ virtualPromoGenericMTTPage: 2 })", true},
                       {R"({ virtualPromoGenericMTTPage: "false" })", false},
                       {R"({ virtualPromoGenericMTTPage: "0" })", false},
                       {R"({ other: 1 })", false},
                       {R"([1])", false}};
  for (const SRow& row : rows) {
    item.custom = widgettest::Def(row.custom);
    EXPECT_EQ(m_view->CreateCustomPage("_virtualWeekly", &item) != nullptr, row.page) << row.custom;
  }
}

}  // namespace
}  // namespace tndpokerlib
