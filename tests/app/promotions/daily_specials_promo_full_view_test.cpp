#include "app/promotions/daily_specials_promo_full_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/promotions/daily_specials_promo_view_page.h"
#include "libvint/animation/animation_creators.h"
#include "libvint/animation/tween.h"
#include "libvint/core/device.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/render/fragment_filter.h"
#include "tests/app/promotions/daily_specials_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using dailytest::kDay;
using dailytest::kMonday;

// Seven day items in a row; each: the no-event quad, the glow image, the
// banner, the header quad and text, the banner text, the label and one
// decorative line. `animated` wraps each item in a frame animation.
std::string Items(bool animated) {
  std::string items;
  for (int i = 0; i < 7; ++i) {
    const std::string at = "layout_marginLeft: " + std::to_string(20 + i * 110) + ", layout_marginTop: 150";
    std::string item = R"({ type: "framelayout", name: "dsFullEventItem)" + std::to_string(i) +
                       R"(", layout_width: 90, layout_height: 120, )" +
                       (animated ? std::string("layout_marginLeft: 0") : at) +
                       R"(, children: [
      { type: "quad", color: [255, 60, 60, 60], layout_width: 90, layout_height: 120 },
      { type: "image", texture: "ui/white", visible: false, layout_width: 90, layout_height: 120 },
      { type: "image", layout_width: 90, layout_height: 120 },
      { type: "quad", layout_width: 90, layout_height: 16 },
      { type: "text", font: "mono", font_size: 10, text: "", layout_width: "wrap_content", layout_height: "wrap_content" },
      { type: "text", font: "mono", font_size: 10, text: "", layout_width: "wrap_content", layout_height: "wrap_content",
        layout_marginTop: 40 },
      { type: "text", font: "mono", font_size: 10, text: "", layout_width: "wrap_content", layout_height: "wrap_content",
        layout_marginTop: 80 },
      { type: "image", texture: "ui/white", layout_width: 90, layout_height: 2, layout_marginTop: 118 } ] })";
    if (animated)
      item = R"({ type: "animation", layout_width: 90, layout_height: 120, )" + at +
             R"(, delays: [100], children: [ )" + item + " ] }";
    items += (i == 0 ? "" : ", ") + item;
  }
  return items;
}

std::string Popup(bool animated) {
  return R"({ type: "framelayout", name: "dsFull", tag: { configurationDefId: "dsFullConfig" }, layout_width: 800,
    layout_height: 600, children: [
    { type: "quad", name: "dsFullOuterQuad", color: [255, 20, 20, 20], layout_width: 800, layout_height: 600 },
    { type: "quad", name: "dsFullButtonClose", layout_width: 40, layout_height: 40, layout_marginLeft: 760 },
    { type: "quad", name: "dsFullReadMoreLinkContainer", layout_width: 100, layout_height: 30, layout_marginTop: 560 },
    { type: "framelayout", name: "dsFullSelectedEventDataLayout", layout_width: 800, layout_height: 100,
      layout_marginTop: 400, children: [
      { type: "text", name: "dsFullTextSelectedEventName", font: "mono", font_size: 14, text: "",
        layout_width: "wrap_content", layout_height: "wrap_content" },
      { type: "text", name: "dsFullTextSelectedEventDescription", font: "mono", font_size: 12, text: "",
        layout_width: "wrap_content", layout_height: "wrap_content", layout_marginTop: 30 } ] },
    )" + Items(animated) +
         " ] }";
}

const char* kConfiguration = R"({ dsFullConfig: {
  eventsData: { "3": { colorDecorativeLines: 4294901760, colorBannerTextLabel: 4278255360, langIdBannerTextLabel: "ds.hot" },
                default: { colorDecorativeLines: 4278190335 } },
  colorBannerHeaderNormal: 4282664004, colorBannerHeaderToday: 4294944000,
  colorBannerHeaderTextNormal: 4291611852, colorBannerHeaderTextToday: 4278190080,
  scaleFactorItemSelected: 1.1, localZOrderSelected: 5, localZOrderNormal: 1,
  glowFilterDataSelectedItem: { type: "glow", color: 16776960, alpha: 1, blur: 3 },
  itemChildrenPatterns: { landscape: { containerNoEventObj: "0", imageItemGlowEffect: "1", imageBanner: "2",
    imageBannerHeader: "3", textBannerHeader: "4", textBannerDescription: "5", textBannerLabel: "6",
    imageDecorativeLines: ["7", "0"] } } } })";

const char* kDailySpecialsFullViewTexts = R"({ dailySpecialsFullView: {
  text: { nameEvent3: "Wednesday bounty", descriptionEvent3: "Runs {0} to {1}", descriptionEvent5: "Five {2}",
          descriptionEventNonMonetary5: "Free five {2}" },
  bannerText: { event3: "Bounty", eventNonMonetary3: "Free bounty" } } })";

// The popup on the test stage; the test advances the tweens itself.
class CDailySpecialsFullViewTest : public dailytest::CDailySpecialsTest {
 protected:
  void SetUp() override {
    dailytest::CDailySpecialsTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterAnimationCreators(Creator());
    ASSERT_TRUE(m_texts.LoadBuffer(kDailySpecialsFullViewTexts, "en_US", true));
    m_configuration = widgettest::Def(kConfiguration);
    // A week with Wednesday's event 3 and Friday's 5; the others without one.
    for (int day = 0; day < 7; ++day) {
      const int32_t id = day == 2 ? 3 : day == 4 ? 5 : 0;
      Daily().week.push_back(*dailytest::Event(id, kMonday + day * kDay + 18 * 3600, kMonday + day * kDay + 22 * 3600));
    }
  }
  void Make(bool animated = false) {
    m_popup = Creator().CreateFromDefinition(widgettest::Def(Popup(animated)));
    ASSERT_NE(m_popup, nullptr);
    m_stage->AddChild(m_popup);
    m_view = std::make_shared<CDailySpecialsPromoFullView>();
    ASSERT_TRUE(m_view->Create(m_popup, m_configuration));
  }
  CDailySpecialsPromoFullView::SItem& Item(size_t i) { return m_view->GetParts()->items.at(i); }
  std::string Selected() { return m_view->GetParts()->selectedName->GetLangIdText().c_str(); }
  std::string SelectedDescription() { return m_view->GetParts()->selectedDescription->GetText().c_str(); }
  int32_t Click(libvint::IDisplayObject* sender) { return m_view->OnMessage(sender, 514, CTndVariant()); }

  CTndVariant m_configuration;
  std::shared_ptr<libvint::CDisplayObject> m_popup;
  std::shared_ptr<CDailySpecialsPromoFullView> m_view;
};

TEST_F(CDailySpecialsFullViewTest, TheOpeningSelectsTodayOrTheRequestedEvent) {
  struct SRow {
    const char* name;
    int64_t day;  // days after the Monday
    const char* request;
    int32_t selected;
    int32_t requestAfter;
  };
  const SRow rows[] = {
      {"a Sunday: the last item", 6, nullptr, 6, -1},
      {"a Monday: the first item", 0, nullptr, 0, -1},
      {"a request for Wednesday's event", 0, R"({ eventId: 3 })", 2, -1},
      {"an event no day has: today, and the request stays", 1, R"({ eventId: 9 })", 1, 9},
      {"not a record: today", 4, R"([3])", 4, -1},
  };
  ASSERT_NO_FATAL_FAILURE(Make());
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.name);
    m_now = kMonday + row.day * kDay + 3600;
    if (row.request != nullptr) m_view->SetRequestedEvent(widgettest::Def(row.request));
    ASSERT_TRUE(m_view->Show(true));
    EXPECT_EQ(m_view->GetSelectedIndex(), row.selected);
    EXPECT_EQ(m_view->GetRequestedEventId(), row.requestAfter);
    m_view->SetRequestedEvent(widgettest::Def(R"({ eventId: 5 })"));
    EXPECT_EQ(m_view->GetRequestedEventId(), row.requestAfter) << "no request while shown";
    ASSERT_TRUE(m_view->Show(false));
    EXPECT_EQ(m_view->GetSelectedIndex(), -1);
    EXPECT_EQ(m_view->GetRequestedEventId(), -1) << "hiding drops the request";
  }
  EXPECT_EQ(Daily().loadedWeeks, std::vector<int32_t>(5, 0)) << "each opening loads this week's pictures";
  std::vector<uint32_t> shown;
  for (const auto& message : PostedMessages()) shown.push_back(message.id);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), GM_TNDPOKER_DAILY_SPECIALS_FULL_VIEW_SHOWN), 5);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), GM_TNDPOKER_DAILY_SPECIALS_FULL_VIEW_HIDDEN), 5);
}

TEST_F(CDailySpecialsFullViewTest, WithAnimationsTheSelectionWaitsForTheLastOne) {
  ASSERT_NO_FATAL_FAILURE(Make(true));
  m_now = kMonday + 2 * kDay + 3600;
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_EQ(m_view->GetSelectedIndex(), -1);
  ASSERT_NE(Item(6).animationObject, nullptr);
  EXPECT_EQ(m_view->OnMessage(Item(5).animationObject, 4096, CTndVariant()), -1) << "not the last item's";
  EXPECT_EQ(m_view->GetSelectedIndex(), -1);
  EXPECT_EQ(m_view->OnMessage(Item(6).animationObject, 4096, CTndVariant()), 0);
  EXPECT_EQ(m_view->GetSelectedIndex(), 2);
  EXPECT_EQ(Item(2).animationObject->GetZOrder(), 5) << "the animation object comes forward";
}

TEST_F(CDailySpecialsFullViewTest, SelectionGrowsGlowsAndShowsTheEvent) {
  ASSERT_NO_FATAL_FAILURE(Make());
  m_now = kMonday + 3600;
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_FALSE(m_view->GetParts()->selectedBlock->IsVisible()) << "Monday has no event";
  EXPECT_EQ(Click(Item(2).root), 0);
  EXPECT_EQ(m_view->GetSelectedIndex(), 2);
  EXPECT_TRUE(m_view->GetParts()->selectedBlock->IsVisible());
  EXPECT_EQ(Selected(), "dailySpecialsFullView.text.nameEvent3");
  EXPECT_EQ(SelectedDescription(),
            "Runs 19:00\xC2\xA0"
            "CET to 23:00\xC2\xA0"
            "CET");
  ASSERT_NE(Item(2).banner->GetFilter(), nullptr) << "a glow filter replaces the glow image";
  EXPECT_FALSE(Item(2).glow->IsVisible());
  EXPECT_EQ(Item(2).root->GetZOrder(), 5);
  EXPECT_EQ(Item(0).root->GetZOrder(), 1);

  // The tween grows the item on the window's clock.
  const std::shared_ptr<libvint::CTween> grow = m_view->GetGrowTween();
  ASSERT_NE(grow, nullptr);
  grow->AdvanceTime(100);
  EXPECT_NEAR(Item(2).root->GetScaleX(), 1.05, 0.001);
  grow->AdvanceTime(100);
  EXPECT_FLOAT_EQ(Item(2).root->GetScaleX(), 1.1f);
  EXPECT_FLOAT_EQ(Item(2).root->GetScaleY(), 1.1f);

  // The glow around the selected banner, seen in the frame.
  for (size_t i = 0; i < 7; ++i) Item(i).banner->SetTextureByName("ui/white");
  m_popup->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
  m_popup->Layout(0, 0, 800, 600);
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "daily_specials_full_view_selection.png");
  const auto red = [&](int x, int y) { return frame.pixels[static_cast<size_t>((y * frame.width + x) * 4)]; };
  const auto blue = [&](int x, int y) { return frame.pixels[static_cast<size_t>((y * frame.width + x) * 4 + 2)]; };
  // Item 2's banner starts at x 240 (grown about its top left corner); the
  // yellow glow lies just outside its left edge, where item 1's white edge
  // at x 130 has none beside it.
  EXPECT_GT(red(238, 200), 45) << "glow";
  EXPECT_LT(blue(238, 200), red(238, 200) / 2) << "yellow";
  EXPECT_LT(red(128, 200), 40) << "no glow beside item 1";
  EXPECT_GT(blue(250, 200), 200) << "the white banner itself";

  EXPECT_EQ(Click(Item(2).root), 0) << "already selected";
  EXPECT_EQ(m_view->GetGrowTween(), grow) << "no new tween";
  EXPECT_EQ(Click(Item(4).root), 0);
  EXPECT_EQ(Item(2).banner->GetFilter(), nullptr);
  EXPECT_EQ(Item(2).root->GetZOrder(), 1);
  EXPECT_EQ(SelectedDescription(),
            "Five 19:00-23:00\xC2\xA0"
            "CET");
  EXPECT_EQ(Click(m_view->GetParts()->closeButton), 0);
  EXPECT_FALSE(m_view->IsShown());
  EXPECT_EQ(Click(Item(4).root), -1) << "hidden";
}

TEST_F(CDailySpecialsFullViewTest, ItemsShowTheirDaysLook) {
  Daily().week.resize(5);  // the week's data only reach Friday
  m_hub->monetary = false;
  ASSERT_NO_FATAL_FAILURE(Make());
  m_now = kMonday + 2 * kDay + 3600;
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_EQ(std::string(Item(2).banner->GetTextureName().c_str()), "bannerDailySpecialsEvent3");
  EXPECT_EQ(std::string(Item(2).bannerDescription->GetLangIdText().c_str()),
            "dailySpecialsFullView.bannerText.eventNonMonetary3");
  EXPECT_EQ(std::string(Item(4).bannerDescription->GetLangIdText().c_str()), "dailySpecialsFullView.bannerText.event5")
      << "no free-play text for 5";
  EXPECT_EQ(std::string(Item(2).bannerLabel->GetLangIdText().c_str()), "ds.hot");
  EXPECT_EQ(Item(2).bannerLabel->GetColor(), 4278255360u);
  EXPECT_EQ(Item(2).decorativeLines.size(), 1u) << "the quad of path 0 is no image";
  EXPECT_EQ(Item(2).decorativeLines[0]->GetColor(), 4294901760u);
  EXPECT_EQ(Item(4).decorativeLines[0]->GetColor(), 4278190335u) << "the default data";
  EXPECT_EQ(Item(2).bannerHeader->GetColor(), 4294944000u) << "today's header";
  EXPECT_EQ(Item(1).bannerHeader->GetColor(), 4282664004u);
  EXPECT_EQ(Item(2).bannerHeaderText->GetColor(), 4278190080u);
  EXPECT_EQ(SelectedDescription(),
            "Runs 19:00\xC2\xA0"
            "CET to 23:00\xC2\xA0"
            "CET");
  EXPECT_EQ(m_view->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_FULL_VIEW_REFRESH, CTndVariant()),
            -1);
  for (size_t day : {0u, 1u, 3u}) {
    EXPECT_TRUE(Item(day).noEvent->IsVisible()) << day;
    EXPECT_TRUE(Item(day).banner->GetTextureName().empty());
    EXPECT_FALSE(Item(day).bannerDescription->IsVisible());
  }
  // Days beyond the records look like days without an event, select
  // without an event block and open no link.
  for (size_t day : {5u, 6u}) {
    EXPECT_TRUE(Item(day).noEvent->IsVisible()) << day;
    EXPECT_TRUE(Item(day).banner->GetTextureName().empty());
    EXPECT_FALSE(Item(day).bannerLabel->IsVisible());
  }
  EXPECT_EQ(Click(Item(6).root), 0);
  EXPECT_FALSE(m_view->GetParts()->selectedBlock->IsVisible());
  m_view->OnReadMoreTouched(nullptr);
  EXPECT_TRUE(m_container->Links().empty());
  EXPECT_EQ(Click(Item(4).root), 0);
  m_view->OnReadMoreTouched(nullptr);
  EXPECT_EQ(m_container->Links(), std::vector<std::string>{"dailySpecialsDay4"});
}

TEST_F(CDailySpecialsFullViewTest, NoTweenTimeStillSelects) {
  m_configuration = widgettest::Def(
      std::string(kConfiguration)
          .replace(std::string(kConfiguration).find("scaleFactorItemSelected"), 0, "timeTweenItemSelect: 0, "));
  ASSERT_NO_FATAL_FAILURE(Make());
  m_now = kMonday + 2 * kDay + 3600;
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_EQ(m_view->GetSelectedIndex(), 2);
  EXPECT_EQ(m_view->GetGrowTween(), nullptr);
  EXPECT_FLOAT_EQ(Item(2).root->GetScaleX(), 1.0f);
  EXPECT_EQ(Item(2).root->GetZOrder(), 5);
  EXPECT_TRUE(m_view->GetParts()->selectedBlock->IsVisible());
}

}  // namespace
