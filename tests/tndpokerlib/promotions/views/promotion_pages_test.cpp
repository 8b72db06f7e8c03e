#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/image.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/promotions/views/views_fixture.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ibonus_time_promotion_provider_item.h"
#include "tndpokerlib/promotions/itrido_boost_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/views/bonus_time_promo_view_page.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/promotions/views/tridora_boost_promo_view_pages.h"

namespace tndpokerlib {
namespace {

using tndpokerlib::testing::ToJson;

// The "id" of a banner list's first entry.
std::string FirstBannerId(const CTndVariant& banner) {
  if (banner.GetType() != CTndVariant::TYPE_VECTOR || banner.Count() == 0) return "<not a list>";
  return banner.GetVector()[0]->GetOrAdd("id")->ToString().c_str();
}

constexpr const char* kEndText =
    "2023-11-14  23:13\xC2\xA0"
    "CET";

class CBonusTimeItem : public viewstest::TItem<IBonusTimePromotionProviderItem> {
 public:
  CBonusTimeItem() : TItem("bonustime", 10, 1700000000) { kindId = kBonusTimeItemInterfaceId; }
  TTndString<char> GetTheme() override { return data.theme; }
  TTndString<char> GetThemeName() override { return data.theme; }
  TTndString<char> GetDefaultTheme() override { return "default"; }
  bool GetPromoData(SBonusTimePromoData& out) override { return hasData && (out = data, true); }
  bool HasVerifiedToken(const TTndString<char>&) override { return false; }
  bool TakeVerifiedToken(const TTndString<char>&, TTndString<char>&) override { return false; }
  int32_t FindEligibleQueueId(int32_t tableType) override { return tableType == 3 ? eligible : 0; }
  bool IsEligibleGame(int32_t) override { return false; }
  bool RequestTokenVerification(const TTndString<char>&, int32_t, uint64_t) override { return false; }

  SBonusTimePromoData data;
  bool hasData = true;
  int32_t eligible = 0;
};

class CBoostItem : public viewstest::TItem<ITridoBoostPromotionProviderItem> {
 public:
  CBoostItem() : TItem("tridoboost", 10, 1700000000) { kindId = kTridoBoostItemInterfaceId; }
  bool IsRunningNow() override { return true; }
  const TTndString<char>& GetThemeId() override { return m_theme; }
  bool AreAssetsLoaded() override { return true; }

 private:
  TTndString<char> m_theme;
};

// The pages' definitions and configurations, and a named host on the stage
// that stands for the view's pages container.
const char* kPageDefinitions = R"({
  bonusTimePage: { pageContainerDefPrefix: "btp", baseTagLinkId: "bonustimeReadMore",
    childrenPatterns: [ {}, { buttonExpandPrizes: "0", imageExpandPrizesIndicator: "0/0", containerPrizes: "1",
      textPrizes: "1/0", textDescription: "2", textProgress: "3", buttonPlayEligibleGame: "4",
      containerBrokenGames: "5", textBrokenGames: "5/0", buttonPlayBrokenGames: "5/1",
      containerReadMoreLayout: "6", textExpired: "7" } ] },
  btpLandscape: { type: "framelayout", name: "btpRoot", children: [
    { type: "framelayout", layout_marginLeft: 10, layout_marginTop: 10, layout_width: 30, layout_height: 30, children: [ { type: "image", layout_width: 30, layout_height: 30 } ] },
    { type: "framelayout", layout_marginLeft: 10, layout_marginTop: 50, children: [
      { type: "text", layout_width: "wrap_content", layout_height: "wrap_content", font: "DejaVuSans", font_size: 14, color: [255, 255, 255, 255], text: "" } ] },
    { type: "text", layout_width: "wrap_content", layout_height: "wrap_content", font: "DejaVuSans", font_size: 14, color: [255, 255, 255, 255], text: "", layout_marginLeft: 10, layout_marginTop: 120 },
    { type: "text", layout_width: "wrap_content", layout_height: "wrap_content", font: "DejaVuSans", font_size: 18, color: [255, 255, 220, 0], text: "", layout_marginLeft: 10, layout_marginTop: 150 },
    { type: "quad", color: [255, 0, 160, 0], layout_marginLeft: 10, layout_marginTop: 180, layout_width: 100, layout_height: 30 },
    { type: "framelayout", layout_marginLeft: 10, layout_marginTop: 220, children: [
      { type: "text", layout_width: "wrap_content", layout_height: "wrap_content", font: "DejaVuSans", font_size: 14, color: [255, 255, 255, 255], text: "" },
      { type: "quad", color: [255, 0, 0, 200], layout_marginLeft: 200, layout_width: 60, layout_height: 20 } ] },
    { type: "quad", color: [255, 60, 60, 60], layout_marginLeft: 10, layout_marginTop: 260, layout_width: 80, layout_height: 20 },
    { type: "text", layout_width: "wrap_content", layout_height: "wrap_content", font: "DejaVuSans", font_size: 14, color: [255, 255, 255, 255], text: "", layout_marginLeft: 10, layout_marginTop: 290 } ] },
  defTridoraBoostPromoViewLandscape: { type: "framelayout", name: "boostPage", children: [
    { type: "framelayout", name: "boostPageItem1", visible: false, layout_marginLeft: 10, layout_marginTop: 10, children: [
      { type: "quad", layout_width: 30, layout_height: 30 },
      { type: "text", layout_width: "wrap_content", layout_height: "wrap_content", font: "DejaVuSans", font_size: 12, text: "", layout_marginLeft: 40 },
      { type: "text", layout_width: "wrap_content", layout_height: "wrap_content", font: "DejaVuSans", font_size: 12, text: "", layout_marginLeft: 140 },
      { type: "text", layout_width: "wrap_content", layout_height: "wrap_content", font: "DejaVuSans", font_size: 12, text: "", layout_marginLeft: 240 } ] },
    { type: "framelayout", name: "boostPageItem2", visible: false, layout_marginLeft: 10, layout_marginTop: 50, children: [
      { type: "quad", layout_width: 30, layout_height: 30 },
      { type: "text", layout_width: "wrap_content", layout_height: "wrap_content", font: "DejaVuSans", font_size: 12, text: "", layout_marginLeft: 40 } ] },
    { type: "framelayout", name: "boostPageItem7", visible: false, layout_marginLeft: 10, layout_marginTop: 90 },
    { type: "text", layout_width: "wrap_content", layout_height: "wrap_content", name: "boostPageTextExpiredValue", font: "DejaVuSans", font_size: 14,
      color: [255, 255, 255, 255], text: "", layout_marginLeft: 10, layout_marginTop: 150 },
    { type: "quad", name: "boostPageReadMoreLayout", layout_marginLeft: 10, layout_marginTop: 180, layout_width: 60, layout_height: 20 } ] },
  defTridoraBoostPromoViewConfiguration: { itemWidgetColors: [4294901760, 4278255360, 4278190335],
    childrenPatterns: { landscape: { icon: "0", textInfo: "1", textGamesValue: "2", textRewardValue: "3" } } }
})";

class CPromotionPagesTest : public viewstest::CViewsTest {
 protected:
  void SetUp() override {
    viewstest::CViewsTest::SetUp();
    if (HasFatalFailure()) return;
    TndResetUserTimeZone();
    m_pageDefinitions = widgettest::Def(kPageDefinitions);
    m_host = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout", name: "pagesHost" })"));
    m_stage->AddChild(m_host);
    m_bonus.data.theme = "winter";
    m_bonus.data.prizes = {3, 7};
    m_bonus.data.brokenGame = 2;
    m_bonus.counter = {2, 5};
    m_bonus.custom = widgettest::Def(
        R"({ pageConfigurationDefId: "bonusTimePage",
             cpViewBannerTextures: { winter: [ { id: "winterBanner" } ], default: [ { id: "plain" } ] } })");
    TndSetPromotionMainWindowPostForTests([this](uint32_t id, const CTndVariant& data) {
      m_mainPosts.push_back({id, ToJson(data)});
    });
  }
  void TearDown() override {
    TndSetPromotionMainWindowPostForTests({});
    viewstest::CViewsTest::TearDown();
  }
  // A frame's layout pass over the pages.
  platform::gpu::SRgbaImage LaidOutFrame() {
    m_host->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
    m_host->Layout(0, 0, 800, 600);
    return Frame();
  }
  static std::string Text(libvint::CTextField* field) { return field != nullptr ? field->GetText().c_str() : "<none>"; }

  CTndVariant m_pageDefinitions;
  std::shared_ptr<libvint::CDisplayObject> m_host;
  CBonusTimeItem m_bonus;
  std::vector<std::pair<uint32_t, std::string>> m_mainPosts;
};

TEST_F(CPromotionPagesTest, BonusTimePageShowsTheBonus) {
  CBonusTimePromoViewPage page;
  ASSERT_TRUE(page.Create(&m_bonus, m_host, &m_pageDefinitions));
  EXPECT_FALSE(page.Create(&m_bonus, m_host, &m_pageDefinitions)) << "once";
  page.SelectItem(&m_bonus);
  ASSERT_TRUE(page.Show(true));
  CBonusTimePromoViewPage::SParts* parts = page.GetParts();
  ASSERT_NE(parts, nullptr);
  EXPECT_TRUE(parts->root->IsVisible());
  EXPECT_EQ(Text(parts->prizes), "- bonustime.prizes.prize3\n- bonustime.prizes.prize7");
  EXPECT_EQ(Text(parts->description), "bonustime.text.description.winter");
  EXPECT_EQ(Text(parts->progress), "2/5");
  EXPECT_TRUE(parts->brokenGamesContainer->IsVisible());
  EXPECT_EQ(Text(parts->endDate), kEndText);
  EXPECT_EQ(ToJson(parts->readMore->GetTag()), R"({"linkId":"bonustimeReadMore_winter"})");
  EXPECT_FALSE(parts->prizes->IsVisible()) << "collapsed until the expand button is selected";
  const auto frame = LaidOutFrame();
  Keep(frame, "promotions_bonus_time_page.png");
  EXPECT_FALSE(IsBlack(PixelAt(frame, 20, 190))) << "the play button";
  const SPixel resume = PixelAt(frame, 215, 225);
  EXPECT_TRUE(resume.b > 150 && resume.r < 40) << "the resume button of the broken games";
  CTndVariant banner;
  ASSERT_TRUE(page.GetBannerTextures(banner));
  EXPECT_EQ(FirstBannerId(banner), "winterBanner");

  // Expanding flips the indicator and shows the prizes; the state survives a turn.
  EXPECT_EQ(page.OnMessage(parts->expandButton, 514, CTndVariant()), 0);
  EXPECT_TRUE(parts->prizes->IsVisible());
  EXPECT_TRUE(parts->expandIndicator->IsFlipTextureV());
  page.SetOrientation(2);
  EXPECT_FALSE(parts->root->IsVisible());
  page.Resize(2, m_stage.get());
  EXPECT_TRUE(parts->prizes->IsVisible());
  EXPECT_EQ(Text(parts->endDate), kEndText);
}

// Play selects an eligible jackpot game in the lobby (none known: nothing),
// a new push refreshes, hiding clears the texts; an empty theme is "default".
TEST_F(CPromotionPagesTest, BonusTimePageButtonsAndRefresh) {
  CBonusTimePromoViewPage page;
  ASSERT_TRUE(page.Create(&m_bonus, m_host, &m_pageDefinitions));
  page.SelectItem(&m_bonus);
  ASSERT_TRUE(page.Show(true));
  CBonusTimePromoViewPage::SParts* parts = page.GetParts();
  EXPECT_EQ(page.OnMessage(parts->playEligibleButton, 514, CTndVariant()), 0);
  EXPECT_TRUE(m_mainPosts.empty());
  m_bonus.eligible = 7001;
  page.OnMessage(parts->playEligibleButton, 514, CTndVariant());
  ASSERT_EQ(m_mainPosts.size(), 1u);
  EXPECT_EQ(m_mainPosts[0].first, VRM_TNDPOKERLIB_SELECT_GAME);
  EXPECT_EQ(m_mainPosts[0].second, R"({"selectGameId":7001})");
  EXPECT_EQ(page.OnMessage(m_host.get(), 514, CTndVariant()), -1);
  m_bonus.data.theme = "";
  m_bonus.data.brokenGame = 0;
  m_bonus.counter = {-1, -1};
  EXPECT_EQ(page.OnMessage(nullptr, VRM_TNDPOKERLIB_BONUS_TIME_PROMO_UPDATED, CTndVariant()), -1);
  EXPECT_EQ(Text(parts->description), "bonustime.text.description.default");
  EXPECT_FALSE(parts->brokenGamesContainer->IsVisible());
  EXPECT_FALSE(parts->progress->IsVisible());
  ASSERT_TRUE(page.Show(false));
  EXPECT_EQ(Text(parts->endDate), "");
  EXPECT_FALSE(parts->root->IsVisible());
}

// Local times outside what strftime prints are clamped, the user's offset
// added first; "%d" counts stay int32.
TEST(PromotionTimeTest, EndTimesAreClamped) {
  TndResetUserTimeZone();
  EXPECT_EQ(TndFormatPromotionEndTime(1700000000), kEndText);
  EXPECT_EQ(TndFormatPromotionEndTime(-5000),
            "1970-01-01  00:00\xC2\xA0"
            "CET");
  EXPECT_EQ(TndFormatPromotionEndTime(-3000),
            "1970-01-01  00:10\xC2\xA0"
            "CET")
      << "an hour east of UTC, ten minutes after 1970";
  EXPECT_EQ(TndFormatPromotionEndTime(INT64_MIN).substr(0, 17), "1970-01-01  00:00");
  EXPECT_EQ(TndFormatPromotionEndTime(INT64_MAX).substr(0, 10), "9999-12-31");
  EXPECT_EQ(TndClampToInt32(INT64_MAX), INT32_MAX);
  EXPECT_EQ(TndClampToInt32(-5000000000), INT32_MIN);
  EXPECT_EQ(TndReadColour(widgettest::Def(R"("red")"), 7u), 7u);
}

// Colours of definition data: whole numbers and decimal texts within 32
// bits; negative, fractional, oversized and malformed values keep the default.
TEST(PromotionPageFrameTest, ColoursReadWithoutThrowing) {
  const struct {
    const char* value;
    uint32_t colour;
  } cases[] = {
      {"4294901760", 4294901760u},
      {"\"4278255360\"", 4278255360u},
      {"0", 0u},
      {"-5", 7u},
      {"\"-5\"", 7u},
      {"4294967296", 7u},
      {"\"99999999999\"", 7u},
      {"12.5", 7u},
      {"4278255360.0", 4278255360u},
      {"\"0xFF00FF00\"", 7u},
      {"\"\"", 7u},
      {"true", 7u},
      {"[ 255, 0, 0 ]", 7u},
      {"{ a: 1 }", 7u},
  };
  for (const auto& c : cases) {
    const CTndVariant record = widgettest::Def(std::string("{ v: ") + c.value + " }");
    EXPECT_EQ(TndReadColour(*TndFindKey(record, "v"), 7u), c.colour) << c.value;
  }
}

// The role paths of an orientation: a record's landscape or portrait entry,
// or a list's entry by orientation with the last one standing in.
TEST(PromotionPageFrameTest, OrientationPatternsFromRecordsAndLists) {
  const struct {
    const char* patterns;
    uint32_t orientation;
    const char* role;  // the "a" path found; null for none
  } cases[] = {
      {R"({ landscape: { a: "L" }, portrait: { a: "P" } })", 2, "L"},
      {R"({ landscape: { a: "L" }, portrait: { a: "P" } })", 1, "P"},
      {R"({ landscape: { a: "L" } })", 1, nullptr},
      {R"([ { a: "P" }, { a: "L" } ])", 2, "L"},
      {R"([ { a: "P" }, { a: "L" } ])", 1, "P"},
      {R"([ { a: "only" } ])", 2, "only"},
      {"[]", 2, nullptr},
      {R"("0/1")", 2, nullptr},
  };
  for (const auto& c : cases) {
    const CTndVariant record = widgettest::Def(std::string("{ v: ") + c.patterns + " }");
    const CTndVariant* set = TndSelectOrientationPatterns(TndFindKey(record, "v"), c.orientation);
    const CTndVariant* path = set != nullptr ? TndFindKey(*set, "a") : nullptr;
    if (c.role == nullptr) {
      EXPECT_EQ(path, nullptr) << c.patterns;
    } else {
      ASSERT_NE(path, nullptr) << c.patterns;
      EXPECT_EQ(std::string(path->ToString().c_str()), c.role) << c.patterns;
    }
  }
  EXPECT_EQ(TndSelectOrientationPatterns(nullptr, 2), nullptr);
}

// The jackpot pages take hours only from 100 minutes, the best-hands page from 60.
TEST(PromotionTimeTest, CountdownsSplitAtTheirCallersThreshold) {
  struct SCase {
    int64_t seconds;
    int64_t hoursFrom;
    STndCountdown expected;
  };
  const SCase cases[] = {
      {5999, 100, {0, 99, 59}}, {6000, 100, {1, 40, 0}}, {61, 100, {0, 1, 1}},
      {3599, 60, {0, 59, 59}},  {3600, 60, {1, 0, 0}},   {172799, 60, {47, 59, 59}},
      {0, 100, {0, 0, 0}},      {-5, 60, {0, 0, 0}},     {INT64_MAX, 100, {INT64_MAX / 3600, 30, 7}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.seconds);
    const STndCountdown split = TndSplitCountdown(c.seconds, c.hoursFrom);
    EXPECT_EQ(split.hours, c.expected.hours);
    EXPECT_EQ(split.minutes, c.expected.minutes);
    EXPECT_EQ(split.seconds, c.expected.seconds);
  }
}

// Tiers bound until the first missing item, icons in their tier's colour,
// texts as language ids; the end date; the banner copied whole.
TEST_F(CPromotionPagesTest, BoostPageShowsItsTiers) {
  CBoostItem boost;
  boost.custom = widgettest::Def(R"({ availableTiers: [1, "2x", 5, 7], prefixLangIdInfoText: "boost.info",
      prefixLangIdGamesValue: "boost.games", prefixLangIdRewardValue: "",
      cpViewBannerTextures: [ { id: "boostBanner" } ] })");
  CTridoraBoostPromoViewPages page;
  ASSERT_TRUE(page.Create(&boost, m_host, &m_pageDefinitions));
  ASSERT_TRUE(page.Show(true));
  CTridoraBoostPromoViewPages::SParts* parts = page.GetParts();
  ASSERT_NE(parts, nullptr);
  ASSERT_EQ(parts->tiers.size(), 2u) << "tier 5 has no item, so tier 7 is not shown either";
  EXPECT_EQ(parts->tiers[0].icon->GetColor(), 4278255360u) << "tier 1 takes colour 1";
  EXPECT_EQ(parts->tiers[0].info->GetLangIdText(), "boost.info1");
  EXPECT_EQ(parts->tiers[0].games->GetLangIdText(), "boost.games1");
  EXPECT_EQ(parts->tiers[0].reward->GetLangIdText(), "") << "no prefix";
  EXPECT_EQ(parts->tiers[1].info->GetLangIdText(), "boost.info2");
  EXPECT_TRUE(parts->tiers[1].item->IsVisible());
  EXPECT_FALSE(Object("boostPageItem7")->IsVisible());
  EXPECT_EQ(Text(parts->endDate), kEndText);
  const auto frame = LaidOutFrame();
  Keep(frame, "promotions_boost_page.png");
  const SPixel icon = PixelAt(frame, 20, 20);
  EXPECT_TRUE(icon.g > 200 && icon.r < 40 && icon.b < 40) << "tier 1's green icon";
  CTndVariant banner;
  ASSERT_TRUE(page.GetBannerTextures(banner));
  EXPECT_EQ(FirstBannerId(banner), "boostBanner");
}

TEST_F(CPromotionPagesTest, PagesRefuseCreateWithoutTheirConfiguration) {
  CBonusTimePromoViewPage bonus;
  m_bonus.custom = widgettest::Def(R"({ pageConfigurationDefId: "missing" })");
  EXPECT_FALSE(bonus.Create(&m_bonus, m_host, &m_pageDefinitions));
  CBoostItem boost;
  CTridoraBoostPromoViewPages page;
  boost.custom = widgettest::Def(R"({ containerDefPrefix: "nothing" })");
  EXPECT_FALSE(page.Create(&boost, m_host, &m_pageDefinitions));
  CTridoraBoostPromoViewPages unnamed;
  auto anonymous = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "group" })"));
  m_stage->AddChild(anonymous);
  EXPECT_FALSE(unnamed.Create(&boost, anonymous, &m_pageDefinitions));
}

}  // namespace
}  // namespace tndpokerlib
