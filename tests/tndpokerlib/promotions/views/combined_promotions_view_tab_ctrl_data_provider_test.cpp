#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/device.h"
#include "libvint/display/display_helpers.h"
#include "tests/tndpokerlib/promotions/views/views_fixture.h"
#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"

namespace {

using tndpokerlib::CCombinedPromotionsViewTabCtrlDataProvider;

class CTabDataProviderTest : public viewstest::CViewsTest {
 protected:
  std::shared_ptr<CCombinedPromotionsViewTabCtrlDataProvider> MakeProvider() {
    auto provider = std::make_shared<CCombinedPromotionsViewTabCtrlDataProvider>(&m_hub);
    EXPECT_TRUE(provider->Init("cpvTabs", &m_definitions));
    return provider;
  }
  static std::string Ids(CCombinedPromotionsViewTabCtrlDataProvider& provider) {
    std::string ids;
    for (int32_t i = 0; i < provider.GetCount(); ++i) {
      TTndString<char> id;
      provider.GetItem(i)->GetId(id);
      ids += (ids.empty() ? "" : " ") + std::string(id.c_str());
    }
    return ids;
  }
  static std::string CounterOf(libvint::CDisplayObject& tab) {
    auto* text = dynamic_cast<libvint::CTextField*>(libvint::TndGetChildByIndexPath(&tab, "3/1").get());
    return text != nullptr ? text->GetText().c_str() : "<none>";
  }
};

// Sort order first, then end time; each tab shows its counter ("%d" without
// a total, "%d/%d" with one, hidden without a counter) and attention mark.
TEST_F(CTabDataProviderTest, SortsItemsAndDrawsCountersAndMarks) {
  AddFourItems();
  auto provider = MakeProvider();
  ASSERT_EQ(provider->GetCount(), 4);
  EXPECT_EQ(Ids(*provider), "bingopromo missions7 tridoboost bonustime");
  struct SRow {
    int32_t index;
    const char* counter;
    bool counterShown;
    bool attention;
  };
  const SRow rows[] = {{0, "", false, false}, {1, "0", true, false}, {2, "3/5", true, false}, {3, "3", true, true}};
  for (const SRow& row : rows) {
    auto tab = provider->GetView(row.index, false, nullptr);
    ASSERT_NE(tab, nullptr) << row.index;
    EXPECT_EQ(CounterOf(*tab), row.counter) << row.index;
    EXPECT_EQ(tab->GetChildObjectAt(3)->IsVisible(), row.counterShown) << row.index;
    EXPECT_EQ(tab->GetChildObjectAt(2)->IsVisible(), row.attention) << row.index;
  }
  EXPECT_EQ(provider->GetView(4, false, nullptr), nullptr);
  EXPECT_EQ(provider->GetView(-1, false, nullptr), nullptr);
}

TEST_F(CTabDataProviderTest, IndexOfAndItemLookups) {
  AddFourItems();
  auto provider = MakeProvider();
  EXPECT_EQ(provider->IndexOf(""), 0);
  EXPECT_EQ(provider->IndexOf("nothere"), 0);
  EXPECT_EQ(provider->IndexOf("tridoboost"), 2);
  EXPECT_EQ(provider->IndexOf("bonustime"), 3);
  EXPECT_EQ(provider->IndexOf(CCombinedPromotionsViewTabCtrlDataProvider::kFirstMissionId), 1);
  EXPECT_EQ(provider->GetItem(4), nullptr);
  EXPECT_EQ(provider->GetItem(-1), nullptr);
}

// Landscape only: portrait takes the same render data; an unchanged
// orientation neither answers true nor asks the hub again.
TEST_F(CTabDataProviderTest, RenderDataAndOrientation) {
  AddFourItems();
  auto provider = MakeProvider();
  EXPECT_EQ(provider->GetRenderData(1).selectedBackground, 4278235392u);
  EXPECT_EQ(provider->GetRenderData(1).iconPath, "1");
  EXPECT_EQ(provider->GetRenderData(2).normalProgressBackground, 0x80FFD820u) << "a default";
  auto arrow = provider->GetPageArrowView(true);
  ASSERT_NE(arrow, nullptr);
  EXPECT_FLOAT_EQ(arrow->GetChildObjectAt(0)->GetRotation(), 180.0f);
  const int collected = m_hub.collected;
  EXPECT_FALSE(provider->SetOrientation(2));
  EXPECT_EQ(m_hub.collected, collected);
  EXPECT_TRUE(provider->SetOrientation(1));
  EXPECT_EQ(m_hub.collected, collected + 1);
  EXPECT_EQ(provider->GetPageArrowView(true), nullptr) << "no portrait arrow is defined";
}

TEST_F(CTabDataProviderTest, InitFailsWithoutItsDefinitions) {
  auto provider = std::make_shared<CCombinedPromotionsViewTabCtrlDataProvider>(&m_hub);
  EXPECT_FALSE(provider->Init("", &m_definitions));
  EXPECT_FALSE(provider->Init("cpvTabs", nullptr));
  EXPECT_FALSE(provider->Init("other", &m_definitions));
  CTndVariant noRender = m_definitions;
  noRender.SetKey("cpvTabsLandscapeTabItemRenderData", CTndVariant());
  EXPECT_FALSE(provider->Init("cpvTabs", &noRender));
  // A malformed colour text keeps the default instead of throwing.
  const auto render = CCombinedPromotionsViewTabCtrlDataProvider::ParseItemRenderData(
      widgettest::Def(R"({ normalItemBackgroundColor: "red" })"));
  EXPECT_EQ(render.normalBackground, 0x80222222u);
}

// Observers are held weakly and told after each refresh; the items filter is copied.
TEST_F(CTabDataProviderTest, ObserversAndFilter) {
  struct SObserver : libvint::IDataObserver {
    void OnChanged() override { ++changed; }
    void OnInvalidated() override {}
    int changed = 0;
  };
  auto provider = MakeProvider();
  auto observer = std::make_shared<SObserver>();
  provider->RegisterDataObserver(observer);
  provider->RegisterDataObserver(observer);
  {
    tndpokerlib::SPromotionTableFilter filter;
    filter.gameId = 77;
    provider->SetFilter(&filter);
  }
  provider->Refresh();
  EXPECT_EQ(observer->changed, 1);
  EXPECT_EQ(m_hub.lastFilter, 77);
  provider->UnregisterDataObserver(observer);
  provider->Refresh();
  EXPECT_EQ(observer->changed, 1);
}

}  // namespace
