#include "tndpokerlib/promotions/views/prize_drop_promo_view_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/image.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_filter_store.h"
#include "tests/tndpokerlib/promotions/views/views_fixture.h"
#include "tndpokerlib/data/poker_db_prize_drop_promo_table.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using tndpokerlib::testing::CPromotionStore;
using tndpokerlib::testing::CRecordingPoster;
using tndpokerlib::testing::CThemeDouble;
using tndpokerlib::testing::ParseJson;

// 2023-11-14 22:13:20 UTC; the prize drop of that day runs to 23:59:59.
constexpr int64_t kPrizeDropNow = 1700000000;
constexpr uint32_t kDropGreen = 0xFF00C000;

// Four tier panels: an icon quad-sized image, then the seven texts.
std::string Tier(int index) {
  std::string texts;
  for (int i = 0; i < 6; ++i) {
    texts += R"(, { type: "text", font: "DejaVuSans", font_size: 12, text: "", layout_width: "wrap_content",
                    layout_height: "wrap_content", layout_marginLeft: )" +
             std::to_string(40 + 110 * i) + " }";
  }
  return R"({ type: "framelayout", name: "pdItem)" + std::to_string(index) +
         R"(", visible: false, layout_marginTop: )" + std::to_string(10 + 50 * index) +
         R"(, children: [ { type: "image", texture: "ui/white", layout_width: 30, layout_height: 30 })" + texts +
         " ] }";
}

std::string PrizeDropPageDefinitions() {
  return R"({ defPrizeDropPromoViewLandscape: { type: "framelayout", name: "pd",
      tag: { itemChildrenPatterns: { icon: "0", textProgress: "1", textInfo: "2", textGamesTitle: "3",
             textGamesValue: "4", textReward: "5", textRewardValue: "6" } },
      children: [ )" +
         Tier(0) + "," + Tier(1) + "," + Tier(2) + "," + Tier(3) + R"(,
        { type: "quad", name: "pdReadMoreLayout", layout_marginTop: 400, layout_width: 60, layout_height: 20 },
        { type: "text", name: "pdTextExpiredValue", font: "DejaVuSans", font_size: 14, text: "",
          layout_width: "wrap_content", layout_height: "wrap_content", layout_marginTop: 430 } ] },
    variablesPrizeDropPromoView: { itemWidgetColors: [4294901760, 4278255360, 4278190335, 4278239232],
      itemTextValuesDisabledColor: 4286611584 },
    otherVariables: { itemWidgetColors: [1, 2, 3, 4], itemTextPrizeNormalColor: "not a colour",
      itemTextHeadersNormalColor: 4278190335 } })";
}

class CPrizeDropPromoViewPagesTest : public viewstest::CViewsTest {
 protected:
  void SetUp() override {
    viewstest::CViewsTest::SetUp();
    if (HasFatalFailure()) return;
    TndResetUserTimeZone();
    platform::clock::UseWallSourceForTests([this] { return m_now; });
    m_definitions = widgettest::Def(PrizeDropPageDefinitions().c_str());
    m_host = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout", name: "pagesHost" })"));
    m_stage->AddChild(m_host);
    m_table.SetChangeMessageId(VRM_TNDPOKERLIB_DB_PRIZE_DROP_PROMO_UPDATED);
    m_store.Login(R"({"tokendata": {"bonusoptout": false},
                      "promoeligibility": {"prizedrop": {"start": 1, "stop": 4102444800}}})");
    m_store.tables[kPrizeDropPromoTableGuid] = static_cast<ITndPokerDBPrizeDropPromoTable*>(&m_table);
    m_theme.properties = ParseJson(R"({"prizeDropCPViewTierIconTextureIds": ["normal/card-as", 5, "normal/card-kd"],
        "cpViewBannerTextures": {"prizeDropPromoBanners": [{"id": "themedDrop"}]}})");
    m_item.custom = widgettest::Def(R"({ cpViewBannerTextures: [ { id: "itemDrop" } ] })");
    libvint::CLangLocalizer* texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
    ASSERT_NE(texts, nullptr);
    texts->AddTexts(ParseJson(R"({"promo.prizeDrop.winsOver": "All won", "promo.prizeDrop.stakesOver": "Over",
        "promo.prizeDropPopup.progressInfoTemplate": "Drops of {0}", "promo.prizeDropPopup.tierName0": "Bronze",
        "promo.prizeDropPopup.tierName1": "Silver"})"),
                    "");
  }
  void TearDown() override {
    m_page.reset();
    platform::clock::UseSystemWallSource();
    viewstest::CViewsTest::TearDown();
  }
  void Tiers(const std::string& tiers) {
    m_table.ApplyButtonUpdate(ParseJson(R"({"date": "2023-11-14", "tiers": )" + tiers + "}"));
  }
  void MakePage() {
    m_page = std::make_unique<CPrizeDropPromoViewPages>(&m_store, &m_theme);
    ASSERT_TRUE(m_page->Create(&m_item, m_host, &m_definitions));
    m_page->SelectItem(&m_item);
  }
  static std::string Text(const libvint::CTextField* field) {
    return field != nullptr ? field->GetText().c_str() : "<none>";
  }

  int64_t m_now = kPrizeDropNow;
  CTndVariant m_definitions;
  std::shared_ptr<libvint::CDisplayObject> m_host;
  CPromotionStore m_store;
  CRecordingPoster m_poster;
  CTndPokerDBPrizeDropPromoTable m_table{&m_store, &m_poster};
  CThemeDouble m_theme;
  viewstest::CItem m_item{"prizedrop", 10, 1700006399};
  std::unique_ptr<CPrizeDropPromoViewPages> m_page;
};

TEST_F(CPrizeDropPromoViewPagesTest, RunningAndFinishedTiersFromZeroBasedKeys) {
  Tiers(R"({"0": {"awards": [3, 5], "hrgames": "NL 0.10/0.20", "hrprize": "50 EUR"},
            "1": {"awards": [5, 5], "hrgames": "PL 1/2", "hrprize": "500 EUR"},
            "2": {"awards": [0, 0], "hrgames": "none"}})");
  ASSERT_NO_FATAL_FAILURE(MakePage());
  ASSERT_TRUE(m_page->Show(true));
  CPrizeDropPromoViewPages::SParts* parts = m_page->GetParts();
  ASSERT_NE(parts, nullptr);
  ASSERT_EQ(parts->tiers.size(), 4u);
  const CPrizeDropPromoViewPages::SColours& colours = m_page->GetColours();

  const auto& running = parts->tiers[0];
  EXPECT_TRUE(running.item->IsVisible());
  EXPECT_EQ(Text(running.progress), "3/5");
  EXPECT_EQ(running.progress->GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(Text(running.info), "Drops of Bronze");
  EXPECT_EQ(Text(running.gamesValue), "NL 0.10/0.20");
  EXPECT_EQ(Text(running.rewardValue), "50 EUR");
  EXPECT_EQ(running.rewardValue->GetColor(), colours.prize);
  EXPECT_EQ(running.gamesTitle->GetColor(), 0xFF3AAA35u);
  EXPECT_TRUE(running.gamesTitle->IsVisible() && running.rewardTitle->IsVisible() && running.rewardValue->IsVisible());

  const auto& finished = parts->tiers[1];
  EXPECT_TRUE(finished.item->IsVisible());
  EXPECT_EQ(Text(finished.progress), "5/5");
  EXPECT_EQ(finished.progress->GetColor(), 4286611584u) << "the configured finished colour";
  EXPECT_EQ(Text(finished.info), "All won");
  EXPECT_EQ(Text(finished.gamesValue), "Over");
  EXPECT_EQ(finished.gamesValue->GetColor(), 4286611584u);
  EXPECT_EQ(finished.gamesTitle->GetColor(), 0x803AAA35u);
  EXPECT_FALSE(finished.gamesTitle->IsVisible());
  EXPECT_FALSE(finished.rewardTitle->IsVisible());
  EXPECT_FALSE(finished.rewardValue->IsVisible());

  EXPECT_FALSE(parts->tiers[2].item->IsVisible()) << "a total of 0";
  EXPECT_FALSE(parts->tiers[3].item->IsVisible()) << "never reported: the definition's hidden state stays";
  EXPECT_EQ(Text(parts->endDate),
            "2023-11-15  00:59\xC2\xA0"
            "CET");

  // A later update finishes tier 0; tier 1 no longer reported keeps its state.
  Tiers(R"({"0": {"awards": [5, 5], "hrgames": "NL 0.10/0.20", "hrprize": "50 EUR"}})");
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_PRIZE_DROP_PROMO_UPDATED, CTndVariant());
  EXPECT_EQ(Text(running.info), "All won");
  EXPECT_EQ(Text(finished.progress), "5/5");
  EXPECT_TRUE(finished.item->IsVisible());
}

TEST_F(CPrizeDropPromoViewPagesTest, ThemeIconsComeFirstThenTheTierColours) {
  Tiers(R"({"0": {"awards": [1, 2]}, "1": {"awards": [1, 2]}, "2": {"awards": [1, 2]}, "3": {"awards": [1, 2]}})");
  ASSERT_NO_FATAL_FAILURE(MakePage());
  ASSERT_TRUE(m_page->Show(true));
  CPrizeDropPromoViewPages::SParts* parts = m_page->GetParts();
  ASSERT_EQ(parts->tiers.size(), 4u);
  EXPECT_EQ(parts->tiers[0].icon->GetTextureName(), "normal/card-as");
  EXPECT_EQ(parts->tiers[1].icon->GetTextureName(), "") << "a listed entry that is no text names nothing";
  EXPECT_EQ(parts->tiers[1].icon->GetColor(), 0xFFFFFFFFu) << "listed: the colour is not used";
  EXPECT_EQ(parts->tiers[2].icon->GetTextureName(), "normal/card-kd");
  EXPECT_EQ(parts->tiers[3].icon->GetTextureName(), "ui/white") << "the definition's own";
  EXPECT_EQ(parts->tiers[3].icon->GetColor(), 4278239232u) << "past the list: colour 3";
  m_host->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
  m_host->Layout(0, 0, 800, 600);
  const auto frame = Frame();
  Keep(frame, "promotions_prizedrop_page.png");
  const SPixel card = PixelAt(frame, 5, 12);
  EXPECT_TRUE(card.r > 200 && card.g > 200 && card.b > 200) << "tier 0's icon is the card face";
  const SPixel green = PixelAt(frame, 15, 175);
  EXPECT_TRUE(green.g > 150 && green.r < 40 && green.b < 40) << "tier 3's icon in its colour";
  CTndVariant banner;
  ASSERT_TRUE(m_page->GetBannerTextures(banner));
  EXPECT_EQ(banner.GetVector()[0]->GetOrAdd("id")->ToString(), "themedDrop");
  m_theme.properties = ParseJson("{}");
  ASSERT_TRUE(m_page->GetBannerTextures(banner));
  EXPECT_EQ(banner.GetVector()[0]->GetOrAdd("id")->ToString(), "itemDrop");
}

TEST_F(CPrizeDropPromoViewPagesTest, AnUpdateAfterTheEndHidesThePage) {
  m_store.Login(R"({"tokendata": {"bonusoptout": false},
                    "promoeligibility": {"prizedrop": {"start": 1, "stop": 1700006399}}})");
  Tiers(R"({"0": {"awards": [3, 5]}})");
  ASSERT_NO_FATAL_FAILURE(MakePage());
  ASSERT_TRUE(m_page->Show(true));
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_PRIZE_DROP_PROMO_UPDATED, CTndVariant());
  EXPECT_TRUE(m_page->IsShown());
  m_now = 1700006399;
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_PRIZE_DROP_PROMO_UPDATED, CTndVariant());
  EXPECT_FALSE(m_page->IsShown());
  EXPECT_FALSE(Object("pd")->IsVisible());
}

TEST_F(CPrizeDropPromoViewPagesTest, VarsKeyNamesTheColoursAndBadColoursKeepTheirDefault) {
  m_item.custom = widgettest::Def(R"({ varsKey: "otherVariables" })");
  ASSERT_NO_FATAL_FAILURE(MakePage());
  EXPECT_EQ(m_page->GetColours().tierWidgets, (std::vector<uint32_t>{1, 2, 3, 4}));
  EXPECT_EQ(m_page->GetColours().headersNormal, 4278190335u);
  EXPECT_EQ(m_page->GetColours().prize, 0xFFF6D63Fu) << "a malformed colour keeps the default";
  CPrizeDropPromoViewPages missing(&m_store, &m_theme);
  m_item.custom = widgettest::Def(R"({ containerDefPrefix: "nothing" })");
  EXPECT_FALSE(missing.Create(&m_item, m_host, &m_definitions));
}

}  // namespace
}  // namespace tndpokerlib
