#include "app/promotions/highroller_nights_virtual_promo_view_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/display/text_field.h"
#include "tests/app/promotions/virtual_promo_fixture.h"

namespace {

const char* kHighrollerNightsPageDefinitions = R"({
  defHighrollerNightsVirtualPromoViewPageLandscape: { type: "group", name: "hr", children: [
    { type: "text", name: "hrTextPromoInfo", font: "DejaVuSans", font_size: 12, text: "Defined", x: 10, y: 10 },
    { type: "quad", name: "hrReadMoreLayout", x: 10, y: 250, width: 80, height: 20 } ] }
})";

using CHighrollerPageTest = virtualtest::CVirtualPageTest;

TEST_F(CHighrollerPageTest, TheInfoTextFollowsTheMonetaryFlagOfTheFirstShowing) {
  ASSERT_TRUE(
      m_texts.LoadBuffer(R"({ hr: { info: "High stakes", infoFree: "High stakes, play money" } })", "en_US", true));
  struct SRow {
    const char* name;
    const char* custom;
    bool monetary;
    const char* text;
  };
  const SRow rows[] = {
      {"nothing configured", "{}", false, "Defined"},
      {"language id", R"({ langIdPromoInfoText: "hr.info", langIdPromoInfoTextNonMonetary: "hr.infoFree" })", true,
       "High stakes"},
      {"play-money language id", R"({ langIdPromoInfoText: "hr.info", langIdPromoInfoTextNonMonetary: "hr.infoFree" })",
       false, "High stakes, play money"},
      {"plain texts", R"({ promoInfoText: "Nights", promoInfoTextNonMonetary: "Free nights" })", false, "Free nights"},
      {"a language id wins over the plain text", R"({ langIdPromoInfoText: "hr.info", promoInfoText: "Nights" })",
       false, "High stakes"},
  };
  const CTndVariant definitions = widgettest::Def(kHighrollerNightsPageDefinitions);
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.name);
    m_item.custom = widgettest::Def(row.custom);
    m_item.monetary = row.monetary;
    CHighrollerNightsVirtualPromoViewPage page;
    ASSERT_TRUE(page.Create(&m_item, m_parent, &definitions));
    ASSERT_TRUE(page.Show(true));
    EXPECT_EQ(std::string(page.GetParts()->promoInfo->GetText().c_str()), row.text);
    EXPECT_EQ(page.OnMessage(nullptr, 4108, CTndVariant()), -1);
    // The set is built once: a later change of the flag keeps the text.
    ASSERT_TRUE(page.Show(false));
    m_item.monetary = !row.monetary;
    ASSERT_TRUE(page.Show(true));
    EXPECT_EQ(std::string(page.GetParts()->promoInfo->GetText().c_str()), row.text);
    page.GetParts()->root->RemoveFromParent();
  }
  m_item.kindId = "other";
  EXPECT_FALSE(CHighrollerNightsVirtualPromoViewPage().Create(&m_item, m_parent, &definitions));
}

}  // namespace
