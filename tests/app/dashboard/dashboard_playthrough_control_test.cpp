#include <string>
#include <vector>

#include "app/dashboard/dashboard_widget_control_playthrough_bonus.h"
#include "app/dashboard/dashboard_widget_provider_playthrough_bonus.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "tests/app/dashboard/dashboard_view_fixture.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace dashboardviewtest {
namespace {

class CBonusData : public IDashboardWidgetProviderPlaythroughBonus {
 public:
  bool GetBonus(tndpokerlib::SPlaythroughBonusDBTableRecord& out) override { return out = bonus, has; }
  bool has = true;
  tndpokerlib::SPlaythroughBonusDBTableRecord bonus;
};

constexpr int64_t kNow = 1'800'000'000;

class DashboardPlaythroughControlTest : public DashboardViewTest {
 protected:
  void SetUp() override {
    DashboardViewTest::SetUp();
    std::string rows;
    for (int n = 0; n < 4; ++n) {
      rows += R"(, {"type": "framelayout", "name": "ptbProgressItem)" + std::to_string(n) +
              R"(", "layout_width": 10, "layout_height": 10, "children": [{"type": "framelayout"},
                 {"type": "text", "font_size": 12}, {"type": "quad", "layout_width": 10, "layout_height": 4}]})";
    }
    m_definitions.SetKey(
        "ptbLandscape",
        ParseJson(Frame("ptb", R"(, "children": [{"type": "framelayout", "name": "ptbContainerActiveBonus"},
                                   {"type": "text", "name": "ptbTextExpires", "font_size": 12},
                                   {"type": "text", "name": "ptbTextProgress", "font_size": 12})" +
                                   rows + "]")));
    ASSERT_TRUE(MakeView());
    ASSERT_TRUE(m_view->Show(true));
    SetSteps({{100, 100}, {200, 200}, {300, 300}}, 1, 150);
    m_data.bonus.expires = kNow + 10 * 86400;
  }
  void SetSteps(const std::vector<std::pair<int64_t, int64_t>>& steps, uint32_t current, int64_t progress) {
    m_data.bonus.steps.clear();
    for (const auto& [amount, reward] : steps) {
      auto step = std::make_shared<CTndVariant>();
      step->SetVector({});
      step->PushBack(amount);
      step->PushBack(reward);
      m_data.bonus.steps.push_back(step);
    }
    m_data.bonus.currentStep = current;
    m_data.bonus.progress = progress;
  }
  std::shared_ptr<CDashboardWidgetControlPlaythroughBonus> Make() {
    auto provider = Provider(static_cast<int32_t>(m_providers.size()) + 1, 7, 1,
                             R"({"pageContainerDefPrefix": "ptb", "itemChildrenPatterns": {"landscape":
                                 {"objCompletedIndicator": "0", "textStepValue": "1", "quadStepProgress": "2"}}})");
    provider->interfaces = {{kDashboardWidgetProviderPlaythroughBonusInterfaceId,
                             static_cast<IDashboardWidgetProviderPlaythroughBonus*>(&m_data)}};
    auto control = std::make_shared<CDashboardWidgetControlPlaythroughBonus>(&m_formatter);
    control->SetClock([] { return kNow; });
    control->SetCreator(&m_creator);
    control->SetProvider(provider.get());
    auto* area = dynamic_cast<libvint::CDisplayObject*>(Object("dashboardViewTileAreaContainer1"));
    EXPECT_TRUE(control->Create(area->GetSharedPtr(), m_definitions));
    m_stage->Lock();
    EXPECT_TRUE(control->Show(true));
    m_stage->Unlock();
    m_control = control;
    return control;
  }
  libvint::CDisplayObject* Part(const std::string& name) {
    return dynamic_cast<libvint::CDisplayObject*>(
        m_stage->FindObjectByNameUnder(name.c_str(), m_control->GetRootObject().get()));
  }
  std::string Text(const std::string& name) {
    auto* text = dynamic_cast<libvint::CTextField*>(Part(name));
    return text != nullptr ? text->GetText().c_str() : "<none>";
  }
  libvint::CDisplayObject* RowChild(int row, int child) {
    return dynamic_cast<libvint::CDisplayObject*>(
        Part("ptbProgressItem" + std::to_string(row))->GetChildAt(child).get());
  }
  static std::string Localized(const char* id) {
    return libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->GetText(id, true).c_str();
  }

  CBonusData m_data;
  tndpokerlib::CTndPokerCurrencyFormatter m_formatter{CTndVariant(), nullptr};
  std::shared_ptr<CDashboardWidgetControlPlaythroughBonus> m_control;
};

TEST(DashboardPlaythroughStepsTest, TheWindowKeepsTheStepBeforeTheCurrentOneInView) {
  struct SCase {
    int32_t steps;
    int32_t rows;
    int32_t current;
    int32_t first;
  };
  const SCase cases[] = {{10, 4, 9, 6}, {10, 4, 5, 4}, {10, 4, 0, 0}, {10, 4, 1, 0}, {3, 4, 2, 0}, {4, 4, 3, 0}};
  for (const SCase& test : cases) {
    EXPECT_EQ(CDashboardWidgetControlPlaythroughBonus::FirstShownStep(test.steps, test.rows, test.current), test.first)
        << test.steps << " steps, " << test.rows << " rows, current " << test.current;
  }
}

TEST_F(DashboardPlaythroughControlTest, TheCurrentStepShowsItsShareAndReward) {
  Make();
  EXPECT_TRUE(Part("ptbContainerActiveBonus")->IsVisible());
  // 100 of the first step done, 50 of the second's 200: a quarter.
  EXPECT_EQ(Text("ptbTextProgress"),
            TTndString<char>::FormatIndexedArgs(Localized("dashboardView.widget.playthroughBonus.progress").c_str(),
                                                "25.00%", m_formatter.FormatAmount(200, 1).c_str())
                .c_str());
  EXPECT_TRUE(RowChild(0, 0)->IsVisible()) << "the done step's tick";
  EXPECT_EQ(RowChild(0, 2)->GetLayoutParams()->m_widthFraction, 1.0f);
  EXPECT_FALSE(RowChild(1, 0)->IsVisible());
  EXPECT_EQ(RowChild(1, 2)->GetLayoutParams()->m_widthFraction, 0.25f);
  EXPECT_FALSE(RowChild(2, 2)->IsVisible()) << "a step ahead shows no progress";
  EXPECT_FALSE(Part("ptbProgressItem3")->IsVisible()) << "three steps, four rows";
  EXPECT_EQ(RowChild(1, 1)->GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(RowChild(0, 1)->GetColor(), 0xFF555555u);

  SetSteps({{100, 100}, {200, 200}}, 1, 900);
  Make();
  EXPECT_EQ(RowChild(1, 2)->GetLayoutParams()->m_widthFraction, 1.0f) << "progress past the step is capped";
  SetSteps({{100, 100}}, 0, 10);
  Make();
  EXPECT_EQ(Part("ptbProgressItem0")->GetLayoutParams()->m_widthFraction, 1.0f) << "one step fills the row";
  EXPECT_EQ(Part("ptbProgressItem0")->GetLayoutParams()->m_leftMarginValue, 0.0f);
}

TEST_F(DashboardPlaythroughControlTest, ABonusWithoutAUsableCurrentStepIsShownAsNone) {
  struct SCase {
    const char* name;
    std::vector<std::pair<int64_t, int64_t>> steps;
    uint32_t current;
    bool has;
  };
  const SCase cases[] = {
      {"a usable bonus", {{100, 100}, {200, 200}}, 1, true},
      {"the current step past the steps", {{100, 100}, {200, 200}}, 2, false},
      {"a current step of no amount", {{100, 100}, {0, 200}}, 1, false},
      {"no steps", {}, 0, false},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.name);
    SetSteps(test.steps, test.current, 150);
    Make();
    EXPECT_EQ(Part("ptbContainerActiveBonus")->IsVisible(), test.has);
  }
}

TEST_F(DashboardPlaythroughControlTest, TheExpiryCountsHoursThenDaysThenNamesTheDate) {
  const auto filled = [](const char* id, const char* value) {
    return TTndString<char>::FormatIndexedArgs(Localized(id).c_str(), value);
  };
  const std::string in = Localized("myProfile.frontPage.bonusExpiresInLabel");
  const std::string on = Localized("myProfile.frontPage.bonusExpiresOnLabel");
  struct SCase {
    const char* name;
    int64_t expiry;
    std::string text;
  };
  // kNow is 2027-01-15 08:00 UTC; forty days on is 24 February.
  const SCase cases[] = {
      {"47 hours and a second", kNow + 47 * 3600 + 1,
       in + " " + filled("myProfile.frontPage.bonusExpiresInLessHoursValue", "48").c_str()},
      {"3 days", kNow + 3 * 86400, in + " " + filled("myProfile.frontPage.bonusExpiresInLessDaysValue", "3").c_str()},
      {"40 days", kNow + 40 * 86400, on + " " + Localized("common.text.monthAbbrev.month2") + " 24"},
      {"passed", kNow - 60, on + " " + Localized("common.text.monthAbbrev.month1") + " 15"},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.name);
    m_data.bonus.expires = static_cast<uint64_t>(test.expiry);
    Make();
    EXPECT_EQ(Text("ptbTextExpires"), test.text);
  }
}

}  // namespace
}  // namespace dashboardviewtest
