#include "app/settings/settings_tabbed_view_page_cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <string>

#include "app/settings/settings_tabbed_view_page_cards_backs_list_data_provider.h"
#include "foundation/server_clock.h"
#include "libvint/core/boss.h"
#include "libvint/display/iimage.h"
#include "libvint/media/assets_manager.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/list_view_creators.h"
#include "platform/clock.h"
#include "tests/app/settings/settings_page_fixture.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/media/poker_texture_services.h"

namespace {

using Cards = CSettingsTabbedViewPageCards;
using settingstest::ToggleDef;
using tndpokerlib::testing::ParseJson;

// One grid cell at x: the thumbnail (child 0) and its radio mark (child 1).
std::string CardCell(int32_t x) {
  return "{ type: \"framelayout\", layout_width: 60, layout_height: 90, layout_gravity: \"left|top\","
         " layout_marginLeft: " +
         std::to_string(x) +
         ", children: [{ type: \"image\", layout_width: 40, layout_height: 56, layout_gravity: \"left|top\","
         " layout_marginLeft: 10 }, { type: \"quad\", color: 0xFF43A047, layout_width: 16, layout_height: 16,"
         " layout_gravity: \"left|top\", layout_marginLeft: 22, layout_marginTop: 64 }] }";
}

std::string CardRow(int32_t cells) {
  std::string children;
  for (int32_t i = 0; i < cells; ++i) children += (i > 0 ? ", " : "") + CardCell(70 * i);
  return "{ type: \"framelayout\", layout_width: 300, layout_height: 96, tag: { patternRadio: \"1\", patternImage:"
         " \"0\" }, children: [" +
         children + "] }";
}

std::string Option(int32_t i) {
  const std::string n = std::to_string(i);
  return "{ type: \"framelayout\", name: \"settingsPopupCardsPageRabbitHuntFeatureOptionContainer" + n +
         "\", touchable: true, layout_width: 90, layout_height: 40, layout_gravity: \"left|top\", layout_marginLeft: " +
         std::to_string(100 * i) +
         ", children: [{ type: \"quad\", name: \"settingsPopupCardsPageRadioButtonRabbitHuntFeature" + n +
         "\", touchable: true, color: 0xFF1565C0, layout_width: 20, layout_height: 20, layout_gravity: \"left|top\" }] "
         "}";
}

std::string CardsDefinitions() {
  const std::string root =
      "{ type: \"framelayout\", name: \"cardsPageRoot\", layout_width: \"match_parent\", layout_height: "
      "\"match_parent\","
      " tag: { toggleObjs: [\"settingsPopupCardsPageToggleFrenchDeck\"] }, children: ["
      "{ type: \"framelayout\", name: \"settingsPopupCardsPageContainerCardDecks\", layout_width: 320, layout_height:"
      " 100, layout_gravity: \"left|top\", children: [{ type: \"listview\", name:"
      " \"settingsPopupCardsPageCardDecksListView\", orientation: \"vertical\", layout_width: \"match_parent\","
      " layout_height: \"match_parent\" }] },"
      "{ type: \"framelayout\", name: \"settingsPopupCardsPageContainerCardBacks\", layout_width: 320, layout_height:"
      " 100, layout_gravity: \"left|top\", layout_marginTop: 120, children: [{ type: \"listview\", name:"
      " \"settingsPopupCardsPageCardBacksListView\", orientation: \"vertical\", layout_width: \"match_parent\","
      " layout_height: \"match_parent\" }] },"
      "{ type: \"framelayout\", name: \"settingsPopupCardsPageContainerFrenchDeck\", layout_width: 200, layout_height:"
      " 50, layout_gravity: \"left|top\", layout_marginTop: 240, children: [" +
      ToggleDef("settingsPopupCardsPageToggleFrenchDeck", "settingId: \"cardsFrenchDeckShown\"", 0, 0) +
      "] },"
      "{ type: \"framelayout\", name: \"settingsPopupCardsPageRabbitHuntFeatureMainContainer\", layout_width: 320,"
      " layout_height: 50, layout_gravity: \"left|top\", layout_marginTop: 300, children: [" +
      Option(0) + "," + Option(1) + "," + Option(2) + "] }] }";
  return "{ cardsPageLandscape: " + root + ", cardsPagePortrait: " + root +
         ", defSettingsPopupCardBacksDataProviderRowLandscape: " + CardRow(4) +
         ", defSettingsPopupCardDecksDataProviderRowLandscape: " + CardRow(3) + " }";
}

class CSettingsCardsPageTest : public settingstest::CSettingsPageTest {
 protected:
  void SetUp() override {
    settingstest::CSettingsPageTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterListViewCreators(Creator());
    CTndVariant section;
    section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin"));
    section.SetKey("assetPath", AssetFile("media/"));
    CTndVariant configuration;
    configuration.SetKey(tndpokerlib::CTndPokerTextureServices::kConfigSection, section);
    m_textures = std::make_shared<tndpokerlib::CTndPokerTextureServices>();
    m_textures->SetUserSettings(User());
    ASSERT_TRUE(m_textures->Init(configuration));
    m_queue->TakeUntil(tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED);
    ASSERT_EQ(m_textures->GetCardDeckId(), "normal");
  }
  void TearDown() override {
    m_page.reset();
    if (m_textures) m_textures->Shutdown();
    m_textures.reset();
    TndSetServerClockOffset(0);
    settingstest::CSettingsPageTest::TearDown();
  }
  void Login(const char* jurisdiction) {
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                       ParseJson(std::string(R"({"xmpp": {"username": "p1", "password": "t"}, "jurisdiction": ")") +
                                 jurisdiction + R"(", "tokendata": {"jurisdiction": ")" + jurisdiction + R"("}})"));
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED, CTndVariant());
  }
  Cards& ShowPage() {
    m_page = std::make_shared<Cards>(User(), Local(), m_textures.get());
    CTndVariant creation;
    creation.SetKey("pageContainerDefPrefix", "cardsPage");
    m_page->SetCreationData(creation);
    m_page->SetLayoutType(1);
    EXPECT_TRUE(m_page->Create(m_pages, m_definitions));
    EXPECT_TRUE(m_page->Show(true));
    m_stage->RequestStageLayout();
    Frame();
    return *m_page;
  }
  libvint::CDisplayObject* Object(const std::string& name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name.c_str()));
  }
  libvint::CListView& Backs() {
    return *dynamic_cast<libvint::CListView*>(m_stage->FindObjectByName("settingsPopupCardsPageCardBacksListView"));
  }
  // The cell of the back grid's first row, as laid out.
  libvint::CDisplayObject* BackCell(int32_t column) {
    auto row = std::dynamic_pointer_cast<libvint::CDisplayObject>(Backs().GetChildAt(0));
    return row ? dynamic_cast<libvint::CDisplayObject*>(row->GetChildAt(column).get()) : nullptr;
  }
  libvint::CDisplayObject* DeckCell(int32_t column) {
    auto* decks =
        dynamic_cast<libvint::CListView*>(m_stage->FindObjectByName("settingsPopupCardsPageCardDecksListView"));
    auto row = decks != nullptr ? std::dynamic_pointer_cast<libvint::CDisplayObject>(decks->GetChildAt(0)) : nullptr;
    return row ? dynamic_cast<libvint::CDisplayObject*>(row->GetChildAt(column).get()) : nullptr;
  }
  bool Marked(libvint::CDisplayObject* cell) {
    return std::dynamic_pointer_cast<libvint::CDisplayObject>(cell->GetChildAt(1))->IsSelected();
  }
  void WaitForTheDeck() {
    // The main loop's passes, which move a waiting load on, until the deck is in.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (m_textures->IsCardDeckLoading() && std::chrono::steady_clock::now() < deadline) {
      libvint::CBoss::GetInstance()->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr);
      std::this_thread::yield();
    }
  }
  std::string Radios() {
    std::string marks;
    for (int i = 0; i < 3; ++i) {
      marks +=
          Object("settingsPopupCardsPageRadioButtonRabbitHuntFeature" + std::to_string(i))->IsSelected() ? '1' : '0';
    }
    return marks;
  }

  // Pixels of the cell's thumbnail in a drawn frame more red than blue, and
  // the other way round.
  std::pair<int32_t, int32_t> RedAndBlueIn(const platform::gpu::SRgbaImage& frame, libvint::CDisplayObject& cell) {
    libvint::SRect area;
    dynamic_cast<libvint::CDisplayObject*>(cell.GetChildAt(0).get())->GetBounds(nullptr, area);
    std::pair<int32_t, int32_t> counts{0, 0};
    for (int32_t y = std::max(0, area.top); y < std::min(frame.height, area.bottom); ++y) {
      for (int32_t x = std::max(0, area.left); x < std::min(frame.width, area.right); ++x) {
        const uint8_t* pixel = &frame.pixels[(static_cast<size_t>(y) * frame.width + x) * 4];
        if (pixel[0] > pixel[2] + 40) ++counts.first;
        if (pixel[2] > pixel[0] + 40) ++counts.second;
      }
    }
    return counts;
  }

  std::shared_ptr<tndpokerlib::CTndPokerTextureServices> m_textures;
  std::shared_ptr<Cards> m_page;
  CTndVariant m_definitions = widgettest::Def(CardsDefinitions());
};

// The asset set's deck "normal" with its two backs: the back grid shows
// both thumbnails with the current one marked, a click switches the back
// through the texture services, and the grids take no click until the
// switch is reported.
TEST_F(CSettingsCardsPageTest, ABackClickSwitchesTheBackThroughTheTextureServices) {
  const int64_t serverNow = 1767225600;
  TndSetServerClockOffset(static_cast<int32_t>(serverNow - platform::clock::WallUnixSeconds()));
  ShowPage();
  Deliver(*m_page);
  EXPECT_TRUE(Object("settingsPopupCardsPageContainerCardDecks")->IsVisible()) << "normal and fourcolour";
  ASSERT_TRUE(Object("settingsPopupCardsPageContainerCardBacks")->IsVisible());
  ASSERT_NE(BackCell(1), nullptr);
  EXPECT_TRUE(BackCell(0)->IsVisible());
  EXPECT_TRUE(BackCell(1)->IsVisible());
  EXPECT_FALSE(BackCell(2)->IsVisible()) << "two backs fill two of four cells";
  EXPECT_TRUE(Marked(BackCell(0))) << "none stored: the back shown, the deck's first";
  EXPECT_FALSE(Marked(BackCell(1)));
  auto* thumbnail = dynamic_cast<libvint::IImage*>(BackCell(1)->GetChildAt(0).get());
  ASSERT_NE(thumbnail, nullptr);
  EXPECT_EQ(thumbnail->GetTexture(), m_assets->GetTexture("normal/card-back-blue-thumb"));
  EXPECT_NE(thumbnail->GetTexture(), nullptr);
  // The atlas's own thumbnails, drawn: the red back's and the blue back's.
  const platform::gpu::SRgbaImage frame = Frame();
  const auto red = RedAndBlueIn(frame, *BackCell(0));
  const auto blue = RedAndBlueIn(frame, *BackCell(1));
  EXPECT_GT(red.first, 200) << red.second;
  EXPECT_GT(blue.second, 200) << blue.first;
  EXPECT_LT(red.second, red.first / 4);
  EXPECT_LT(blue.first, blue.second / 4);

  libvint::SRect cell;
  BackCell(1)->GetBounds(nullptr, cell);
  ClickAt(cell.left + 30, cell.top + 30);
  Deliver(*m_page);
  EXPECT_FALSE(Backs().IsEnabled()) << "loading";
  CTndVariant changedAt;
  ASSERT_TRUE(User()->GetValue("userCardsDeckChangedAt", changedAt));
  EXPECT_EQ(changedAt.GetType(), CTndVariant::TYPE_UINT64);
  EXPECT_GE(changedAt.ToInt64(), serverNow);
  EXPECT_LE(changedAt.ToInt64(), serverNow + 5);
  Deliver(*m_page);
  EXPECT_TRUE(Backs().IsEnabled()) << "108205 ends the loading";
  EXPECT_EQ(m_textures->GetCardBackId(), "blue");
  m_stage->RequestStageLayout();
  Frame();
  EXPECT_TRUE(std::dynamic_pointer_cast<libvint::CDisplayObject>(BackCell(1)->GetChildAt(1))->IsSelected());
  EXPECT_FALSE(std::dynamic_pointer_cast<libvint::CDisplayObject>(BackCell(0)->GetChildAt(1))->IsSelected());
}

// The French row shows only for "FR"; its toggle switches the family
// through a deck load (108206, 108195), during which nothing takes a click.
TEST_F(CSettingsCardsPageTest, TheFrenchDeckRowShowsForFranceAndSwitchesTheFamily) {
  Login("DK");
  ShowPage();
  EXPECT_FALSE(Object("settingsPopupCardsPageContainerFrenchDeck")->IsVisible());
  m_page->Show(false);
  m_pages->RemoveChildren(0, -1);

  Login("FR");
  ShowPage();
  Deliver(*m_page);
  ASSERT_TRUE(Object("settingsPopupCardsPageContainerFrenchDeck")->IsVisible());
  EXPECT_FALSE(Object("settingsPopupCardsPageToggleFrenchDeck")->IsSelected());
  Click("settingsPopupCardsPageToggleFrenchDeck");
  Deliver(*m_page);
  EXPECT_TRUE(m_textures->IsCardDeckLoading());
  EXPECT_FALSE(Backs().IsEnabled());
  EXPECT_FALSE(Object("settingsPopupCardsPageToggleFrenchDeck")->IsTouchable());
  CTndVariant stored;
  EXPECT_FALSE(User()->GetValue("cardsFrenchDeckShown", stored)) << "the page writes no toggle binding";
  WaitForTheDeck();
  Deliver(*m_page);
  EXPECT_NE(std::find(m_deliveredIds.begin(), m_deliveredIds.end(), tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED),
            m_deliveredIds.end());
  EXPECT_EQ(m_textures->GetCardDeckId(), "normal-fr");
  EXPECT_TRUE(Backs().IsEnabled());
  EXPECT_TRUE(Object("settingsPopupCardsPageToggleFrenchDeck")->IsTouchable());
  EXPECT_TRUE(Object("settingsPopupCardsPageToggleFrenchDeck")->IsSelected());
  ASSERT_TRUE(User()->GetValue("userCardDeckId", stored));
  EXPECT_EQ(stored.ToString(), "normal-fr");
  m_stage->RequestStageLayout();
  Frame();
  auto* thumbnail = dynamic_cast<libvint::IImage*>(BackCell(0)->GetChildAt(0).get());
  EXPECT_EQ(thumbnail->GetTexture(), m_assets->GetTexture("normal-fr/card-back-red-thumb")) << "the grid refilled";
}

// The deck grid holds the family's decks, "normal" and "fourcolour", the one
// in use marked; a click on the four-colour deck loads its atlas and marks
// it, and the back grid shows that deck's backs.
TEST_F(CSettingsCardsPageTest, ADeckClickSwitchesToTheFourColourDeck) {
  ShowPage();
  Deliver(*m_page);
  ASSERT_TRUE(Object("settingsPopupCardsPageContainerCardDecks")->IsVisible());
  ASSERT_NE(DeckCell(2), nullptr);
  EXPECT_TRUE(DeckCell(0)->IsVisible());
  EXPECT_TRUE(DeckCell(1)->IsVisible());
  EXPECT_FALSE(DeckCell(2)->IsVisible()) << "two decks fill two of three cells";
  EXPECT_TRUE(Marked(DeckCell(0)));
  EXPECT_FALSE(Marked(DeckCell(1)));

  libvint::SRect cell;
  DeckCell(1)->GetBounds(nullptr, cell);
  ClickAt(cell.left + 20, cell.top + 20);
  Deliver(*m_page);
  EXPECT_TRUE(m_textures->IsCardDeckLoading());
  EXPECT_FALSE(Backs().IsEnabled()) << "loading";
  WaitForTheDeck();
  Deliver(*m_page);
  EXPECT_EQ(m_textures->GetCardDeckId(), "fourcolour");
  CTndVariant stored;
  ASSERT_TRUE(User()->GetValue("userCardDeckId", stored));
  EXPECT_EQ(stored.ToString(), "fourcolour");
  EXPECT_NE(m_assets->GetTexture("fourcolour/card-ad"), nullptr);
  m_stage->RequestStageLayout();
  Frame();
  EXPECT_TRUE(Marked(DeckCell(1)));
  EXPECT_FALSE(Marked(DeckCell(0)));
  auto* thumbnail = dynamic_cast<libvint::IImage*>(BackCell(0)->GetChildAt(0).get());
  EXPECT_EQ(thumbnail->GetTexture(), m_assets->GetTexture("fourcolour/card-back-red-thumb")) << "the grid refilled";
}

// Rabbit hunt: the stored option (2 when absent) shows without a write; a
// click on another writes it as an int32; the disabling configuration hides it.
TEST_F(CSettingsCardsPageTest, RabbitHuntWritesOnlyAfterAClick) {
  const size_t before = m_harness.poster.Posted().size();
  ShowPage();
  Deliver(*m_page);
  EXPECT_EQ(Radios(), "001");
  EXPECT_TRUE(SettingsPostsSince(before).empty());
  Click("settingsPopupCardsPageRadioButtonRabbitHuntFeature2");
  Deliver(*m_page);
  EXPECT_TRUE(SettingsPostsSince(before).empty()) << "the selected option again";
  Click("settingsPopupCardsPageRabbitHuntFeatureOptionContainer0");
  Deliver(*m_page);
  EXPECT_EQ(Radios(), "100");
  CTndVariant stored;
  ASSERT_TRUE(User()->GetValue("rabbitHuntFeature", stored));
  EXPECT_EQ(stored.GetType(), CTndVariant::TYPE_INT32);
  EXPECT_EQ(stored.ToInt32(), 0);
  m_page->Show(false);
  m_pages->RemoveChildren(0, -1);

  auto* configuration =
      tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(m_store.get(), tndpokerlib::kAppConfigTableGuid);
  ASSERT_TRUE(configuration->Update(R"({"disableRabbitHuntFeature": true})"));
  ShowPage();
  EXPECT_FALSE(Object("settingsPopupCardsPageRabbitHuntFeatureMainContainer")->IsVisible());
}

// A table's page goes with the table, after the table's window destroyed
// the stage the page was shown on: the page leaves the stage alone and still
// takes its providers from the grids, which something else may still hold.
TEST_F(CSettingsCardsPageTest, APageThatOutlivesItsStageDetachesItsGridsWithoutIt) {
  ShowPage();
  const std::shared_ptr<libvint::CListView> decks = std::dynamic_pointer_cast<libvint::CListView>(
      m_stage->FindObjectByNameShared("settingsPopupCardsPageCardDecksListView"));
  ASSERT_TRUE(decks);
  ASSERT_TRUE(decks->GetDataProvider());
  m_stage->Unlock();
  m_stage.reset();
  m_page.reset();
  EXPECT_FALSE(decks->GetDataProvider());
}

}  // namespace
