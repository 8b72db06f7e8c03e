#include "tndpokerlib/table/promowidgets/bingo_promo_table_bingo_board_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/display_helpers.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "tests/tndpokerlib/controls/avatar_services_double.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tests/tndpokerlib/table/promowidgets/promotion_doubles.h"
#include "tndpokerlib/data/ipoker_bingo_promo_table.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"

namespace {

using tndpokerlib::CBingoPromoTableBingoBoardPopup;
using tndpokerlib::testing::ParseJson;

constexpr uint32_t kMouseMove = 512;
constexpr uint32_t kMouseLeave = 675;
constexpr uint32_t kMouseEnter = 2304;
constexpr const char* kName = "bingoPromoTableBingoBoardPopup";
// The double's board: a 3 x 3 board with the ace and the queen collected,
// the top row for 500 and the diagonal for ten billion (no format of its
// own: the whole number).
constexpr const char* kPush = R"({"tags": ["bingopromo"], "payLoad": {"startingTime": 1, "endingTime": 4102444800,
    "tiers": [{"boardId": 101, "maxhands": 50, "dailycap": 3,
               "board": ["As", "Kd", "Qh", "Jc", "Ts", "9d", "8h", "7c", "6s"], "cashgames": [101],
               "patterns": [{"pattern": 7, "prize": [{"type": 2, "value": "500"}]},
                            {"pattern": 273, "prize": [{"type": 3, "value": "10000000000"}]}]}],
    "update": {"tiers": [{"activeBoard": 1, "handsPlayed": 12, "collectedCards": 5, "timestamp": 2}]}}})";

// The cash table definition's bingo board on the views' 800 x 600 stage,
// made through the factory entry the start-up fills, over the store's real
// bingo table fed by the server's push; the window hands it its messages.
class CBingoBoardTest : public jackpottest::CJackpotViewsTest {
 protected:
  std::string DefinitionFile() const override { return "table/cashGameTable-Desktop.rdf.bin"; }
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(LoadClientFont());
    ASSERT_NO_FATAL_FAILURE(LoadDeck("normal-fr"));
    tndpokerlib::TndRegisterTablePromotionWidgets(m_factories);
    ASSERT_TRUE(m_factories.bingoBoard);
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                       ParseJson(R"({"promoeligibility": {"bingopromo": {}}})"));
    ASSERT_NO_FATAL_FAILURE(Receive(kPush));
    void* found = nullptr;
    ASSERT_TRUE(m_store->QueryTable(tndpokerlib::kBingoPromoTableGuid, &found));
    m_item = std::make_unique<promotest::CBingoItemDouble>(static_cast<tndpokerlib::ITndPokerBingoPromoTable*>(found));
    m_hub->items.push_back(m_item.get());
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, m_hub));
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kTndPokerTextureServicesGuid, m_textures));
    m_textures->SetDeck("normal");
    m_stage->Lock();
    m_root = PlaceList("bingoBoardUIObjects", 800, 600);
    m_stage->Unlock();
    ASSERT_TRUE(m_root);
    Posted();
  }
  void TearDown() override {
    if (m_popup) Window(0).Get()->RemoveMessageCallback(m_popup);
    jackpottest::CJackpotViewsTest::TearDown();
  }
  // A second deck atlas of the asset set, for the deck change.
  void LoadDeck(const char* deck) {
    CTndVariant lists = ParseJson(R"({"atlases": [{"id": "", "file": ""}]})");
    const TndVariantPtr& record = lists.GetOrAdd("atlases")->GetVector()[0];
    record->SetKey("id", deck);
    record->SetKey("file", AssetFile(std::string("media/decks/") + deck + ".xml").c_str());
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    ASSERT_TRUE(m_assets->QueueAssetLists(request, lists));
    ASSERT_TRUE(m_assets->StartLoading());
    for (size_t count = m_baseline + 1;; ++count) {
      const auto messages = Window(0).WaitFor(count);
      ASSERT_GE(messages.size(), count);
      if (messages[count - 1].id == 4099 || messages[count - 1].id == 4100) break;
    }
  }
  void MakePopup() {
    m_popup = std::dynamic_pointer_cast<CBingoPromoTableBingoBoardPopup>(m_factories.bingoBoard(m_table));
    ASSERT_TRUE(m_popup);
    ASSERT_TRUE(m_popup->Create(m_root, m_definitions));
    Window(0).Get()->AddMessageCallback(m_popup);
  }
  // Shown or hidden on the window's thread, as the table does.
  bool Show(bool show) {
    bool result = false;
    OnWindow([&] { result = m_popup->Show(show); });
    return result;
  }
  void SetDesktop(bool desktop) {
    OnWindow([&] { m_popup->SetDesktop(desktop); });
  }
  libvint::CDisplayObject* Child(const std::string& path) {
    return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(m_root.get(), path.c_str()).get());
  }
  libvint::CImage* Card(int index) { return dynamic_cast<libvint::CImage*>(Child("6/" + std::to_string(index))); }
  libvint::CDisplayObject* Pattern(int index) { return Child("7/" + std::to_string(index)); }
  std::string Text(const std::string& path) {
    auto* text = dynamic_cast<libvint::CTextField*>(Child(path));
    return text ? std::string(text->GetText().c_str()) : "(none)";
  }
  std::vector<bool> VisibleCards() {
    std::vector<bool> visible;
    for (int i = 0; i < 9; ++i) visible.push_back(Card(i)->IsVisible());
    return visible;
  }
  // A message from one of the board's objects through the window, once handled.
  void Send(libvint::CDisplayObject* from, uint32_t id, int32_t x = 0, int32_t y = 0) {
    CTndVariant data;
    data.SetKey("xstage", x);
    data.SetKey("ystage", y);
    Window(0).Get()->PostMessage(from != nullptr ? from->GetSharedPtr() : nullptr, id, data);
    Delivered();
  }
  platform::gpu::SRgbaImage Drawn() {
    m_stage->Lock();
    m_root->Measure(widgettest::Exactly(380), widgettest::Exactly(340));
    const libvint::CLayoutParams* params = m_root->GetLayoutParams();
    const int32_t left = static_cast<int32_t>(params->m_leftMarginValue * 800);
    const int32_t top = static_cast<int32_t>(params->m_topMarginValue * 600);
    m_root->Layout(left, top, left + 380, top + 340);
    platform::gpu::SRgbaImage frame = Frame();
    m_stage->Unlock();
    return frame;
  }
  template <class TTest>
  static int32_t Count(const platform::gpu::SRgbaImage& frame, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       TTest test) {
    int32_t count = 0;
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = left; x < right; ++x) count += test(PixelAt(frame, x, y)) ? 1 : 0;
    }
    return count;
  }
  static bool Red(const SPixel& p) { return p.r > 150 && p.g < 90 && p.b < 90; }
  static bool White(const SPixel& p) { return p.r > 220 && p.g > 220 && p.b > 220; }
  static bool Gold(const SPixel& p) { return p.r > 200 && p.g > 150 && p.b < 80; }

  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<promotest::CPromotionsHubDouble> m_hub = std::make_shared<promotest::CPromotionsHubDouble>();
  std::unique_ptr<promotest::CBingoItemDouble> m_item;
  std::shared_ptr<controlstest::CAvatarServicesDouble> m_textures =
      std::make_shared<controlstest::CAvatarServicesDouble>();
  std::shared_ptr<CBingoPromoTableBingoBoardPopup> m_popup;
};

TEST_F(CBingoBoardTest, CreateNeedsTheBingoItemAndTheContainersConfiguration) {
  CBingoPromoTableBingoBoardPopup popup(m_table);
  EXPECT_FALSE(popup.Create(nullptr, m_definitions));
  CTndVariant without = ParseJson("{}");
  EXPECT_FALSE(popup.Create(m_root, without)) << "the configuration its tag names is missing";
  m_hub->items.clear();
  EXPECT_FALSE(popup.Create(m_root, m_definitions)) << "no bingo promotion";
  m_hub->items.push_back(m_item.get());
  ASSERT_TRUE(popup.Create(m_root, m_definitions));
  m_item->cashGame = 999;
  EXPECT_FALSE(popup.Show(true)) << "the table plays for no board";
  EXPECT_FALSE(popup.IsShown());
  EXPECT_TRUE(PostedOf({tndpokerlib::VRM_TNDPOKERLIB_BINGO_BOARD_POPUP_SHOWN,
                        tndpokerlib::VRM_TNDPOKERLIB_BINGO_BOARD_POPUP_HIDDEN})
                  .empty());
}

TEST_F(CBingoBoardTest, ThePushedBoardShowsItsCardsPatternsAndWholePrizesAndTheDeckChangeRedraws) {
  ASSERT_NO_FATAL_FAILURE(MakePopup());
  ASSERT_TRUE(Show(true));
  EXPECT_EQ(PostedOf({tndpokerlib::VRM_TNDPOKERLIB_BINGO_BOARD_POPUP_SHOWN,
                      tndpokerlib::VRM_TNDPOKERLIB_BINGO_BOARD_POPUP_HIDDEN}),
            std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_BINGO_BOARD_POPUP_SHOWN});
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_EQ(Text("2"), "38") << "50 hands, 12 played";
  EXPECT_EQ(std::string(Card(0)->GetTextureName().c_str()), "normal/card-as");
  EXPECT_EQ(std::string(Card(8)->GetTextureName().c_str()), "normal/card-6s");
  EXPECT_FLOAT_EQ(Card(0)->GetAlpha(), 0.6f) << "collected";
  EXPECT_FLOAT_EQ(Card(1)->GetAlpha(), 1.0f);
  EXPECT_EQ(Child("5/2")->GetColor(), 0xFFF8B91Fu) << "the collected queen's background";
  EXPECT_EQ(Child("5/1")->GetColor(), 0xFF2A3344u);
  EXPECT_EQ(Text("7/0/2"), std::string(m_formatter->FormatMoney(500, 0).c_str())) << "type 2 is formatted as money";
  EXPECT_EQ(Text("7/1/2"), "10000000000") << "no format: the whole amount, beyond 32 bits";
  EXPECT_TRUE(Child("7/0/1")->IsVisible()) << "type 2's picture";
  EXPECT_FALSE(Child("7/1/1")->IsVisible()) << "type 3 has none";
  EXPECT_FALSE(Pattern(2)->IsVisible()) << "the board has two patterns";
  EXPECT_EQ(Child("7/1/0/4")->GetColor(), 0xFFF8B91Fu) << "the diagonal's middle cell";
  EXPECT_EQ(Child("7/1/0/1")->GetColor(), 0xFF555B66u);
  const platform::gpu::SRgbaImage all = Drawn();
  Keep(all, "table_bingo_board_view.png");
  // The red king of the first row, the jack's white face below the ace, and
  // the collected ace and queen paler over the gold background.
  const int32_t left = 16 + 12, top = 96 + 44;
  EXPECT_GT(Count(all, left + 76, top + 4, left + 136, top + 88, Red), 80) << "the king of diamonds' red";
  EXPECT_GT(Count(all, left + 4, top + 100, left + 64, top + 184, White), 2000) << "the jack's white face";
  const auto pale = [](const SPixel& p) { return p.r > 230 && p.g > 190 && p.b > 120 && p.b < 210; };
  EXPECT_GT(Count(all, left + 4, top + 4, left + 64, top + 88, pale), 2000) << "the collected ace";
  EXPECT_EQ(Count(all, left + 4, top + 100, left + 64, top + 184, pale), 0);

  m_textures->SetDeck("normal-fr");
  Send(nullptr, tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED);
  EXPECT_EQ(std::string(Card(0)->GetTextureName().c_str()), "normal-fr/card-as") << "the new deck's faces";
  EXPECT_EQ(std::string(Card(4)->GetTextureName().c_str()), "normal-fr/card-ts");
}

TEST_F(CBingoBoardTest, OnTheDesktopThePatternUnderThePointerShowsOnlyItsCards) {
  ASSERT_NO_FATAL_FAILURE(MakePopup());
  SetDesktop(true);
  ASSERT_TRUE(Show(true));
  EXPECT_EQ(VisibleCards(), std::vector<bool>(9, true)) << "nothing selected: every card";
  Send(Pattern(1), kMouseEnter);
  EXPECT_EQ(m_popup->GetSelectedPattern(), 1);
  EXPECT_EQ(VisibleCards(), (std::vector<bool>{true, false, false, false, true, false, false, false, true}));
  EXPECT_EQ(Child("5/0")->GetColor(), 0xFFF8B91Fu) << "the shown collected ace's background";
  EXPECT_TRUE(Child("5/2")->IsVisible()) << "backgrounds stay";
  EXPECT_EQ(Child("5/2")->GetColor(), 0xFF2A3344u) << "the hidden queen's in the plain colour";
  Send(Pattern(0), kMouseEnter);
  EXPECT_EQ(m_popup->GetSelectedPattern(), 1) << "one at a time";
  Send(Pattern(1), platform::kMsgLeftButtonUp);
  EXPECT_EQ(m_popup->GetSelectedPattern(), 1) << "clicks select nothing on the desktop";
  Send(Pattern(1), kMouseLeave);
  EXPECT_EQ(m_popup->GetSelectedPattern(), -1);
  EXPECT_EQ(VisibleCards(), std::vector<bool>(9, true));

  // On a touch platform a tap toggles the pattern.
  SetDesktop(false);
  Send(Pattern(0), platform::kMsgLeftButtonUp);
  EXPECT_EQ(VisibleCards(), (std::vector<bool>{true, true, true, false, false, false, false, false, false}));
  Send(Pattern(0), platform::kMsgLeftButtonUp);
  EXPECT_EQ(m_popup->GetSelectedPattern(), -1);
  Send(Child("3"), platform::kMsgLeftButtonUp);
  EXPECT_FALSE(m_popup->IsShown()) << "the close button";
  EXPECT_FALSE(m_root->IsVisible());
}

TEST_F(CBingoBoardTest, APinnedBoardDragsWithinTheStageAndHidingEndsTheDrag) {
  ASSERT_NO_FATAL_FAILURE(MakePopup());
  ASSERT_TRUE(Show(true));
  Drawn();
  libvint::CDisplayObject* pin = Child("4");
  libvint::CDisplayObject* indicators = Child("8");
  Send(m_root.get(), platform::kMsgLeftButtonDown, 100, 200);
  EXPECT_FALSE(m_popup->IsDragging()) << "not pinned";
  Send(pin, platform::kMsgLeftButtonUp);
  ASSERT_TRUE(pin->IsSelected());
  const libvint::CLayoutParams* params = m_root->GetLayoutParams();
  EXPECT_FLOAT_EQ(params->m_leftMarginValue, 0.02f);
  EXPECT_FLOAT_EQ(params->m_topMarginValue, 0.16f);

  // Rows: where the pointer goes from (100, 200), and the margins it gives.
  const struct {
    int32_t x, y;
    float left, top;
  } rows[] = {
      {180, 260, 0.12f, 0.26f},                                              // 80 px of 800, 60 of 600 further
      {2000, 2000, (800.0f - 380.0f) / 800.0f, (600.0f - 340.0f) / 600.0f},  // flush with the right and bottom
      {-500, -500, 0.0f, 0.0f},                                              // stopped at the left and top
  };
  Send(m_root.get(), platform::kMsgLeftButtonDown, 100, 200);
  ASSERT_TRUE(m_popup->IsDragging());
  EXPECT_TRUE(indicators->IsVisible());
  for (const auto& row : rows) {
    Send(m_root.get(), kMouseMove, row.x, row.y);
    EXPECT_NEAR(params->m_leftMarginValue, row.left, 1e-5) << row.x;
    EXPECT_NEAR(params->m_topMarginValue, row.top, 1e-5) << row.y;
  }
  Send(m_root.get(), kMouseMove, 2000, 2000);
  const platform::gpu::SRgbaImage frame = Drawn();
  Keep(frame, "table_bingo_board_dragged.png");
  // The board's bottom-right corner sits on the stage's: its close button's red at the right edge.
  EXPECT_GT(Count(frame, 764, 270, 800, 300, Red), 300);
  EXPECT_GT(Count(frame, 796, 260, 800, 600, Gold), 100) << "the drag indicator at the right edge";
  Send(m_root.get(), platform::kMsgLeftButtonUp, 2000, 2000);
  EXPECT_FALSE(m_popup->IsDragging());
  EXPECT_FALSE(indicators->IsVisible());

  Send(m_root.get(), platform::kMsgLeftButtonDown, 700, 500);
  ASSERT_TRUE(m_popup->IsDragging());
  ASSERT_TRUE(Show(false));
  EXPECT_FALSE(m_popup->IsDragging()) << "hiding ends the drag";
  EXPECT_FALSE(indicators->IsVisible());
  EXPECT_FALSE(pin->IsSelected()) << "and unpins the board";
}

TEST_F(CBingoBoardTest, ACardCodeThatIsNoCardNamesNoPicture) {
  ASSERT_NO_FATAL_FAILURE(Receive(R"({"tags": ["bingopromo"], "payLoad": {"startingTime": 1, "endingTime": 4102444800,
      "tiers": [{"boardId": 102, "maxhands": 5, "board": ["As", "../x", "Q", "k!", "Ts", "9d", "8h", "7c", "6s"],
                 "cashgames": [101], "patterns": []}]}})"));
  ASSERT_NO_FATAL_FAILURE(MakePopup());
  ASSERT_TRUE(Show(true));
  const char* expected[] = {"normal/card-as", "", "", "", "normal/card-ts"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(std::string(Card(i)->GetTextureName().c_str()), expected[i]) << i;
  EXPECT_FALSE(Pattern(0)->IsVisible());
}

}  // namespace
