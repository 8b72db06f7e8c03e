#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "libvint/display/text_field.h"
#include "libvint/widgets/button.h"
#include "tests/tndpokerlib/table/actions/table_chrome_fixture.h"
#include "tndpokerlib/lobby/generic_slide_menu_data_provider.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/actions/poker_play_table_slide_menu.h"
#include "tndpokerlib/table/actions/poker_table_action_highlight_border.h"
#include "tndpokerlib/table/actions/poker_table_info_ctrl.h"
#include "tndpokerlib/table/actions/poker_table_manual_time_bank_button.h"
#include "tndpokerlib/table/actions/windows_tiling_popup.h"

namespace {

using tndpokerlib::testing::Body;
using tndpokerlib::testing::Compact;

// The asset set's table chrome on a stage of the table's designed size
// (2048 x 1152) drawn into the 800 x 600 test window: the UI-layout stage
// with the information line and the focus border, the game stage's time-bank
// button, the modal stage's tiling popup and, in a second picture, the main
// menu.
class CTableChromeDrawTest : public chrometest::CChromeTest {
 protected:
  CTableChromeDrawTest() { m_withTiling = true; }
  void SetUp() override {
    chrometest::CChromeTest::SetUp();
    if (HasFatalFailure()) return;
    std::vector<std::pair<std::string, std::string>> pictures;
    for (const char* picture : {"timebank_button", "timebank_badge", "info_replayer", "tiling_cell", "exit_button",
                                "menu_button", "sit_in_button"}) {
      pictures.emplace_back(std::string("table/") + picture, picture);
    }
    ASSERT_NO_FATAL_FAILURE(LoadTableDesign(pictures, "startup/language/en_US.txt"));
    m_store.settings.SetValue("tableFeatureActionKeyboardShortcuts", CTndVariant(true));
    m_store.settings.SetValue("tableWindowFocusOnHover", CTndVariant(true));
  }
  static bool Near(const SPixel& pixel, uint32_t argb) {
    const auto close = [](int a, int b) { return a - b < 24 && b - a < 24; };
    return close(pixel.r, (argb >> 16) & 0xFF) && close(pixel.g, (argb >> 8) & 0xFF) && close(pixel.b, argb & 0xFF);
  }
  // Whether the stage rectangle holds a drawn pixel on the black ground.
  static bool HasDrawnPixels(const platform::gpu::SRgbaImage& frame, int32_t left, int32_t top, int32_t right,
                             int32_t bottom) {
    return AnyPixelIn(frame, left, top, right, bottom, [](const SPixel& pixel) {
      return std::max({pixel.r, pixel.g, pixel.b}) > 120;
    });
  }

  // Whether the stage rectangle holds a pixel near the colour.
  static bool HasPixelNear(const platform::gpu::SRgbaImage& frame, int32_t left, int32_t top, int32_t right,
                           int32_t bottom, uint32_t argb) {
    return AnyPixelIn(frame, left, top, right, bottom, [argb](const SPixel& pixel) { return Near(pixel, argb); });
  }
};

TEST_F(CTableChromeDrawTest, TheWindowsButtonsShowTheirPicturesAndTheSitInText) {
  for (const char* name : {"tndPokerTableExitButton", "tableMainMenuButton", "sit_in_button"}) {
    Add("stageUILayoutLandscape", name);
  }
  auto* sitIn = dynamic_cast<libvint::CDisplayObject*>(Named("sit_in_button").get());
  ASSERT_NE(sitIn, nullptr);
  sitIn->SetVisible(true);
  m_stage->RequestLayout();
  Frame();
  const auto frame = Frame();
  controlstest::CControlsTest::Keep(frame, "table_window_buttons.png");

  // The exit button (top right): a red disc, a white arrow leaving the door.
  EXPECT_TRUE(Near(At(frame, 2048 - 64 + 10, 32), 0xFFD32F2F)) << "the exit button's disc";
  EXPECT_TRUE(HasPixelNear(frame, 2048 - 64 + 38, 24, 2048 - 64 + 48, 40, 0xFFFFFFFF)) << "the exit arrow";
  // The main-menu button (top left): three dark bars on a light disc.
  EXPECT_TRUE(Near(At(frame, 10, 32), 0xFFE0E6F0)) << "the menu button's disc";
  EXPECT_TRUE(HasPixelNear(frame, 18, 18, 46, 46, 0xFF284678)) << "the menu bars";
  // The sit-in button (bottom middle): a green plate with its English text.
  const int32_t left = 1024 - 80;
  const int32_t top = 1152 - 48;
  EXPECT_TRUE(Near(At(frame, left + 6, top + 24), 0xFF2E7D32)) << "the sit-in plate";
  // The plate's green has little red: the white text has much.
  bool lettered = false;
  for (int32_t x = left + 8; x < left + 152 && !lettered; x += 2) {
    for (int32_t y = top + 8; y < top + 40 && !lettered; y += 2) lettered = At(frame, x, y).r > 120;
  }
  EXPECT_TRUE(lettered) << "the sit-in text";
  auto* text = dynamic_cast<libvint::CButton*>(sitIn);
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(text->GetTextPart());
  EXPECT_EQ(std::string(text->GetTextPart()->GetText().c_str()), "Sit in");
}

TEST_F(CTableChromeDrawTest, TimeBankInformationBorderAndTilingGridDrawnFromTheAssetSet) {
  Add("stageGameLandscape", "manualTimebankContainer");
  Add("stageUILayoutLandscape", "tableInfoLine");
  Add("stageUILayoutLandscape", "tableActionHighlightBorder");
  Add("stageModalLandscape", "tablesTilingPopup");
  m_stage->RequestLayout();
  Frame();

  auto button = std::make_shared<tndpokerlib::CTndPokerTableManualTimeBankButton>(&m_chrome);
  button->SetJuggler(&m_juggler);
  ASSERT_TRUE(button->Create(Named("manualTimebankContainer"), m_definitions));
  button->SetTimeBankSeconds(30);
  m_juggler.AdvanceTime(300);

  auto info = std::make_shared<tndpokerlib::CTndPokerTableInfoCtrl>(&m_chrome);
  ASSERT_TRUE(info->Create(Named("textCurrentHandId"), m_definitions));
  ASSERT_TRUE(m_chrome.Apply(Body("init", "\"hid\":4711001,\"tid\":5,\"p\":[\"inst\",0,0],\"c\":" + Compact(6))));
  ASSERT_TRUE(m_chrome.Apply(Body("init", "\"hid\":4711002,\"tid\":5,\"p\":[\"inst\",0,0],\"c\":" + Compact(6))));
  m_store.RecordHand(4711001);
  info->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED, CTndVariant());
  info->SetStakeText("$1/$2");

  auto border = std::make_shared<tndpokerlib::CTndPokerTableActionHighlightBorder>();
  ASSERT_TRUE(border->Create(Named("tableActionHighlightBorder"), m_definitions));
  ASSERT_TRUE(border->IsShown());

  m_tiling->gridModuleId = 9001;
  m_tiling->grid = {2, 2};
  auto popup = std::make_shared<tndpokerlib::CTndWindowsTilingPopup>(9001);
  // The popup's own pictures, read from the asset set beside the tests.
  auto* popupObject = dynamic_cast<libvint::CDisplayObject*>(Named("tablesTilingPopup").get());
  ASSERT_NE(popupObject, nullptr);
  CTndVariant* pictures = nullptr;
  ASSERT_TRUE(popupObject->GetTag().TryGet("textures", &pictures));
  for (const TndVariantPtr& record : pictures->GetVector()) {
    record->SetKey("file", AssetFile(record->GetOrAdd("file")->ToString().substr(12).c_str()).c_str());
  }
  ASSERT_TRUE(popup->Create(Named("tablesTilingPopup"), m_definitions));
  ASSERT_TRUE(popup->Show(true));
  // Its grid's picture loads as it shows.
  ASSERT_NO_FATAL_FAILURE(HandOverLoadEnd(*popup));
  EXPECT_NE(Texture("table/tiling_grid"), nullptr);
  auto* cell = dynamic_cast<libvint::CDisplayObject*>(Named("tablesTilingPopupCell15").get());
  popup->OnMessage(cell, 514, CTndVariant());
  auto* hover = dynamic_cast<libvint::CDisplayObject*>(Named("tablesTilingPopupCell17").get());
  popup->OnMessage(hover, 2304, CTndVariant());

  m_stage->RequestLayout();
  Frame();
  const auto frame = Frame();
  controlstest::CControlsTest::Keep(frame, "table_chrome.png");

  // The time-bank button's amber disc, its red badge and the countdown, left of the hero's seat.
  constexpr int32_t kLeft = 620;
  constexpr int32_t kTop = 1010;
  EXPECT_TRUE(Near(At(frame, kLeft + 32, kTop + 4 + 8), 0xFFFFB300)) << "the button's ring";
  EXPECT_TRUE(Near(At(frame, kLeft + 56, kTop + 8), 0xFFD32F2F)) << "the badge";
  EXPECT_TRUE(HasDrawnPixels(frame, kLeft + 74, kTop + 16, kLeft + 174, kTop + 56)) << "the countdown";
  // The information line's texts and the replayer button's light disc.
  EXPECT_TRUE(HasDrawnPixels(frame, 16, 84, 240, 104)) << "this hand";
  EXPECT_TRUE(HasDrawnPixels(frame, 16, 104, 214, 124)) << "the last hand";
  EXPECT_TRUE(Near(At(frame, 16 + 202 + 4, 104 + 10), 0xFFE0E6F0)) << "the replayer button";
  EXPECT_TRUE(HasDrawnPixels(frame, 16, 124, 240, 144)) << "the game type";
  EXPECT_TRUE(HasDrawnPixels(frame, 16, 144, 240, 164)) << "the stake";
  // The focus frame along the window's top and left edges.
  EXPECT_TRUE(Near(At(frame, 1024, 2), 0xFFFFC107));
  EXPECT_TRUE(Near(At(frame, 2, 600), 0xFFFFC107));
  // The tiling grid: selected 4 x 3 (cell 15), the pointer on cell 17 of
  // row 2 previews 6 x 3; row 3 stays hidden.
  const int32_t left = 1024 - 210;
  const int32_t top = 576 - 220;
  const auto cellAt = [&](int32_t i) { return At(frame, left + 42 + (i % 6) * 56 + 24, top + 72 + (i / 6) * 56 + 24); };
  EXPECT_TRUE(Near(cellAt(0), 0xFF43A047)) << "inside the selection";
  EXPECT_TRUE(Near(cellAt(15), 0xFF43A047));
  EXPECT_TRUE(Near(cellAt(5), 0xFF90CAF9)) << "previewed, outside the selection";
  EXPECT_TRUE(Near(cellAt(17), 0xFF90CAF9));
  EXPECT_TRUE(Near(cellAt(18), 0xFF243044)) << "beyond the preview: the grid's picture";
}

TEST_F(CTableChromeDrawTest, TheMainMenuDrawsTheEntriesItsFiltersLetThrough) {
  Add("stageModalLandscape", "tableMainSlideMenuContainer");
  m_stage->RequestLayout();
  Frame();
  ASSERT_TRUE(m_chrome.Apply(Body("init", "\"hid\":1,\"tid\":5,\"p\":[\"inst\",0,0],\"c\":" + Compact(6))));
  auto menu = std::make_shared<tndpokerlib::CTndPokerPlayTableSlideMenu>(&m_chrome, &m_store.session);
  menu->SetJuggler(&m_juggler);
  ASSERT_TRUE(menu->Create(Named("tableMainSlideMenuContainer"), m_definitions));
  ASSERT_TRUE(menu->Show(true));
  m_juggler.AdvanceTime(1000);
  ASSERT_TRUE(menu->IsShown());
  EXPECT_EQ(menu->GetDataProvider()->GetCount(), 4) << "rankings, tiling, settings and full screen";
  m_stage->RequestLayout();
  Frame();
  const auto frame = Frame();
  controlstest::CControlsTest::Keep(frame, "table_menu.png");
  EXPECT_TRUE(Near(At(frame, 400, 60), 0xFF141C28)) << "the menu's panel at the left edge";
  for (int32_t row = 0; row < 4; ++row) {
    EXPECT_TRUE(HasDrawnPixels(frame, 24, 96 + row * 60 + 10, 400, 96 + row * 60 + 50)) << "entry " << row;
  }
  EXPECT_FALSE(HasDrawnPixels(frame, 24, 96 + 4 * 60 + 10, 400, 96 + 4 * 60 + 50)) << "no fifth entry";
  EXPECT_FALSE(Near(At(frame, 600, 60), 0xFF141C28)) << "the table beside the menu";
}

}  // namespace
