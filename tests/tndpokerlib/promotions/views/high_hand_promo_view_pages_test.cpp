#include "tndpokerlib/promotions/views/high_hand_promo_view_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libvint/display/image.h"
#include "platform/clock.h"
#include "platform/window_messages.h"
#include "tests/tndpokerlib/controls/avatar_services_double.h"
#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tests/tndpokerlib/promotions/views/views_fixture.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/data/poker_db_high_hand_promo_table.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using tndpokerlib::testing::CPromotionStore;
using tndpokerlib::testing::CRecordingPoster;
using tndpokerlib::testing::ParseJson;

constexpr int64_t kHighHandNow = 1700000000;

// One game item: five card images, the hand's name and the holder's alias.
std::string HandItem(int index, int top) {
  std::string cards;
  for (int i = 0; i < 5; ++i) {
    cards += "{ type: \"image\", name: \"hhItem" + std::to_string(index) + "Card" + std::to_string(i) +
             "\", layout_width: 40, layout_height: 56, layout_marginLeft: " + std::to_string(10 + 45 * i) + " },";
  }
  const std::string item = "hhItem" + std::to_string(index);
  return "{ type: \"framelayout\", name: \"" + item + "\", layout_marginTop: " + std::to_string(top) +
         ", children: [ " + cards + " { type: \"text\", name: \"" + item +
         "TextHandValue\", font: \"DejaVuSans\", font_size: 14, color: [255, 255, 255, 255], text: \"\", "
         "layout_width: \"wrap_content\", "
         "layout_height: \"wrap_content\", layout_marginLeft: 250 }, { type: "
         "\"text\", name: \"" +
         item +
         "TextAlias\", font: \"DejaVuSans\", font_size: 14, color: [255, 255, 255, 255], text: \"\", "
         "layout_width: \"wrap_content\", "
         "layout_height: \"wrap_content\", layout_marginLeft: 250, "
         "layout_marginTop: 24 } ] }";
}

// Six digit cells named `prefix` 0..5 at 24 px steps, the first two inside
// the hour container.
std::string Digits(const std::string& prefix, int top) {
  std::string cells;
  const auto cell = [&](int i, int left) {
    return "{ type: \"digitaldigit\", name: \"hh" + prefix + "Digit" + std::to_string(i) +
           "\", stickTexture: \"controls/digit_stick\", colorStickHighlight: "
           "0xFF00FF00, alphaStickOff: 0.1, "
           "layout_width: 20, layout_marginLeft: " +
           std::to_string(left) + " },";
  };
  std::string hours = cell(0, 0) + cell(1, 24);
  hours.pop_back();
  cells = "{ type: \"framelayout\", name: \"hh" + prefix +
          "HourDigitsContainer\", layout_marginTop: " + std::to_string(top) + ", children: [ " + hours + " ] },";
  for (int i = 2; i < 6; ++i) {
    std::string one = cell(i, 24 * i + 10);
    one.insert(one.size() - 2, ", layout_marginTop: " + std::to_string(top));
    cells += one;
  }
  cells.pop_back();
  return cells;
}

std::string PageDefinitions() {
  return R"({ defHighHandPromoViewLandscape: { type: "framelayout", name: "hh", children: [
      { type: "framelayout", name: "hhContainerPhaseActive", visible: false, children: [ )" +
         HandItem(0, 0) + "," + HandItem(1, 70) + "," + HandItem(2, 140) + "," + Digits("TimeToFinish", 220) +
         R"( ] },
      { type: "framelayout", name: "hhContainerPhaseNotActive", visible: false, layout_marginTop: 300, children: [ )" +
         Digits("TimeToStart", 0) + R"( ] },
      { type: "quad", name: "hhReadMoreLayout", layout_marginTop: 400, layout_width: 60, layout_height: 20 },
      { type: "text", name: "hhTextExpiredValue", font: "DejaVuSans", font_size: 14, color: [255, 255, 255, 255], text: "",
        layout_width: "wrap_content", layout_height: "wrap_content", layout_marginTop: 430 } ] } })";
}

class CHighHandPromoViewPagesTest : public viewstest::CViewsTest {
 protected:
  void SetUp() override {
    viewstest::CViewsTest::SetUp();
    if (HasFatalFailure()) return;
    TndResetUserTimeZone();
    platform::clock::UseWallSourceForTests([this] { return m_now; });
    m_definitions = widgettest::Def(PageDefinitions().c_str());
    m_host = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout", name: "pagesHost" })"));
    m_stage->AddChild(m_host);
    m_table.SetChangeMessageId(VRM_TNDPOKERLIB_DB_HIGH_HAND_PROMO_UPDATED);
    m_store.Login(R"({"tokendata": {"promopriority": {"besthand": 3}},
                      "promoeligibility": {"besthand": {"start": 100, "stop": 1700090000}}})");
    m_store.tables[kHighHandPromoTableGuid] = static_cast<ITndPokerDBHighHandPromoTable*>(&m_table);
    m_textures.SetDeck("normal");
    m_item.custom = widgettest::Def(R"({ cpViewBannerTextures: [ { id: "handsBanner" } ] })");
  }
  void TearDown() override {
    m_page.reset();
    platform::clock::UseSystemWallSource();
    viewstest::CViewsTest::TearDown();
  }
  void Campaign(const std::string& payload) { m_table.ApplyPromotion(ParseJson(payload)); }
  void MakePage() {
    m_page = std::make_unique<CHighHandPromoViewPages>(&m_store, &m_textures);
    ASSERT_TRUE(m_page->Create(&m_item, m_host, &m_definitions));
    m_page->SelectItem(&m_item);
  }
  // The six cells as the player sees them, "." for a blank or for an hour
  // cell while its container is hidden.
  static std::string Cells(const std::vector<CDigitalDigitCell*>& cells, const libvint::CDisplayObject* hours) {
    std::string text;
    for (size_t i = 0; i < cells.size(); ++i) {
      const bool hidden = i < 2 && hours != nullptr && !hours->IsVisible();
      text += cells[i]->GetChar() == '\0' || hidden ? '.' : cells[i]->GetChar();
    }
    return text;
  }

  int64_t m_now = kHighHandNow;
  CTndVariant m_definitions;
  std::shared_ptr<libvint::CDisplayObject> m_host;
  CPromotionStore m_store;
  CRecordingPoster m_poster;
  CTndPokerDBHighHandPromoTable m_table{&m_store, &m_poster};
  controlstest::CAvatarServicesDouble m_textures;
  viewstest::CItem m_item{"besthands", 10, 1700090000};
  std::unique_ptr<CHighHandPromoViewPages> m_page;
};

TEST_F(CHighHandPromoViewPagesTest, FinishCountdownSplitsAtAnHourAndBlanksOutsideOneSecondTo48Hours) {
  struct SCase {
    int64_t left;
    const char* cells;
    bool hoursShown;
  };
  const SCase cases[] = {
      {3725, "010205", true},
      {125, "..0205", false},
      {1, "..0001", false},
      {3599, "..5959", false},
      {3600, "010000", true},
      {172799, "475959", true},
      // Blank; the hour container keeps its last state.
      {172800, "......", true},
      {0, "......", true},
      {125, "..0205", false},
      {-5, "......", false},
  };
  constexpr int64_t kEnd = kHighHandNow + 200000;
  Campaign(R"({"campaignType": "texasHighHand", "periodStart": 100, "periodEnd": )" + std::to_string(kEnd) + "}");
  ASSERT_NO_FATAL_FAILURE(MakePage());
  ASSERT_TRUE(m_page->Show(true));
  CHighHandPromoViewPages::SParts* parts = m_page->GetParts();
  ASSERT_NE(parts, nullptr);
  ASSERT_EQ(parts->finishDigits.size(), 6u);
  EXPECT_TRUE(parts->active->IsVisible());
  for (const SCase& c : cases) {
    m_now = kEnd - c.left;
    m_page->UpdateCountdown(true);
    EXPECT_EQ(Cells(parts->finishDigits, parts->finishHours), c.cells) << c.left;
    EXPECT_EQ(parts->finishHours->IsVisible(), c.hoursShown) << c.left;
  }
}

TEST_F(CHighHandPromoViewPagesTest, LeadsShowTheirCardsFromTheDeckAndRefuseOtherCodes) {
  Campaign(
      R"({"campaignType": "texasHighHand", "periodStart": 100, "periodEnd": 1700003725,
               "lead": {"handName": "Two pairs", "leaders": ["ann"], "winningHand": ["AS", "KD"]}})");
  Campaign(
      R"({"campaignType": "omahaHighHand", "periodStart": 100, "periodEnd": 1700003725,
               "lead": {"handName": "Flush", "leaders": [],
                        "winningHand": ["Th", "x", "../../secret", "1s", "qC"]}})");
  ASSERT_NO_FATAL_FAILURE(MakePage());
  ASSERT_TRUE(m_page->Show(true));
  CHighHandPromoViewPages::SParts* parts = m_page->GetParts();
  ASSERT_EQ(parts->hands.size(), 3u);
  const auto& texas = parts->hands[0];
  ASSERT_EQ(texas.cards.size(), 5u);
  EXPECT_EQ(texas.cards[0]->GetTextureName(), "normal/card-as");
  EXPECT_EQ(texas.cards[1]->GetTextureName(), "normal/card-kd");
  EXPECT_TRUE(texas.cards[0]->IsVisible() && texas.cards[1]->IsVisible());
  for (size_t i = 2; i < 5; ++i) EXPECT_FALSE(texas.cards[i]->IsVisible()) << i;
  EXPECT_EQ(texas.handValue->GetText(), "Two pairs");
  EXPECT_EQ(texas.alias->GetText(), "ann");
  EXPECT_TRUE(texas.alias->IsVisible());
  const auto& omaha = parts->hands[1];
  const bool shown[] = {true, false, false, false, true};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(omaha.cards[i]->IsVisible(), shown[i]) << i;
  EXPECT_EQ(omaha.cards[4]->GetTextureName(), "normal/card-qc");
  EXPECT_FALSE(omaha.alias->IsVisible()) << "no leaders";
  EXPECT_FALSE(parts->hands[2].item->IsVisible()) << "a third game is never shown";
  EXPECT_TRUE(parts->active->IsVisible());
  EXPECT_FALSE(parts->inactive->IsVisible());
  EXPECT_FALSE(parts->endDate->GetText().empty());

  // Without a deck every card is hidden.
  m_textures.SetDeck("");
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_CARD_DECK_CHANGED, CTndVariant());
  EXPECT_FALSE(texas.cards[0]->IsVisible());

  m_textures.SetDeck("normal");
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_CARD_DECK_CHANGED, CTndVariant());
  m_host->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
  m_host->Layout(0, 0, 800, 600);
  const auto frame = Frame();
  Keep(frame, "promotions_besthands_page.png");
  // The ace of spades: a white face with its dark pips.
  const SPixel face = PixelAt(frame, 12, 2);
  EXPECT_TRUE(face.r > 200 && face.g > 200 && face.b > 200) << "card face at the first image";
  int dark = 0;
  for (int y = 0; y < 56; ++y) {
    for (int x = 10; x < 50; ++x) {
      const SPixel p = PixelAt(frame, x, y);
      if (p.r < 80 && p.g < 80 && p.b < 80) ++dark;
    }
  }
  EXPECT_GT(dark, 20) << "the card's ink";
  const SPixel hidden = PixelAt(frame, 110, 30);
  EXPECT_FALSE(hidden.r > 200 && hidden.g > 200 && hidden.b > 200) << "the third card image is hidden";
  // The finish countdown's lit sticks (the period ends in 01:02:05).
  int green = 0;
  for (int y = 215; y < 260; ++y) {
    for (int x = 0; x < 160; ++x) {
      const SPixel p = PixelAt(frame, x, y);
      if (p.g > 200 && p.r < 60 && p.b < 60) ++green;
    }
  }
  EXPECT_GT(green, 100) << "the countdown's digits";
}

TEST_F(CHighHandPromoViewPagesTest, BetweenPeriodsTheStartCountsDownAndTheTimerTicksIt) {
  // The last period is over; the next begins in 125 s.
  Campaign(R"({"campaignType": "texasHighHand", "periodStart": 1700000125, "periodEnd": 1699999000})");
  ASSERT_NO_FATAL_FAILURE(MakePage());
  ASSERT_TRUE(m_page->Show(true));
  CHighHandPromoViewPages::SParts* parts = m_page->GetParts();
  EXPECT_FALSE(parts->active->IsVisible());
  EXPECT_TRUE(parts->inactive->IsVisible());
  EXPECT_EQ(Cells(parts->startDigits, parts->startHours), "..0205");
  m_now = kHighHandNow + 64;
  m_page->OnMessage(parts->active, platform::kMsgTimer, CTndVariant());
  EXPECT_EQ(Cells(parts->startDigits, parts->startHours), "..0101")
      << "the tick counts the start while the period is not running";
  EXPECT_EQ(Cells(parts->finishDigits, parts->finishHours), "......");
}

TEST_F(CHighHandPromoViewPagesTest, AnEndedPromotionHidesThePageOnItsUpdate) {
  Campaign(R"({"campaignType": "texasHighHand", "periodStart": 100, "periodEnd": 1700003725})");
  ASSERT_NO_FATAL_FAILURE(MakePage());
  ASSERT_TRUE(m_page->Show(true));
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_HIGH_HAND_PROMO_UPDATED, CTndVariant());
  EXPECT_TRUE(m_page->IsShown()) << "still running";
  m_now = 1700090001;
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_HIGH_HAND_PROMO_UPDATED, CTndVariant());
  EXPECT_FALSE(m_page->IsShown());
  EXPECT_FALSE(Object("hh")->IsVisible());
  CTndVariant banner;
  ASSERT_TRUE(m_page->GetBannerTextures(banner));
  EXPECT_EQ(banner.GetVector()[0]->GetOrAdd("id")->ToString(), "handsBanner");
}

TEST_F(CHighHandPromoViewPagesTest, CreateNeedsTheLandscapeDefinition) {
  CHighHandPromoViewPages page(&m_store, &m_textures);
  m_item.custom = widgettest::Def(R"({ containerDefPrefix: "other" })");
  EXPECT_FALSE(page.Create(&m_item, m_host, &m_definitions));
  CHighHandPromoViewPages typed(&m_store, &m_textures);
  m_item.custom = widgettest::Def(R"({ containerDefPrefix: 7 })");
  EXPECT_FALSE(typed.Create(&m_item, m_host, &m_definitions)) << "a prefix that is no text names nothing";
}

TEST(HighHandCardCodesTest, OnlyRanksAndSuitsBecomeTextureNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"AS", "as"}, {"kd", "kd"}, {"Tc", "tc"}, {"2h", "2h"}, {"9S", "9s"}, {"1s", ""},     {"ax", ""},
      {"A", ""},    {"ASS", ""},  {"", ""},     {"/s", ""},   {"A/", ""},   {"as\0", "as"},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(CHighHandPromoViewPages::CardTextureCode(code), name) << code;
}

}  // namespace
}  // namespace tndpokerlib
