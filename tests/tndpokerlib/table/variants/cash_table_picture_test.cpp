#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/tndpokerlib/table/variants/table_picture_fixture.h"
#include "tndpokerlib/popups/buyin/poker_cash_game_buy_in_popup.h"

namespace {

using variantstest::kFelt;
using variantstest::kGround;
using variantstest::kHeight;
using variantstest::kWidth;
// The colours the popup art script draws with (tools/popupart).
constexpr SPixel kPanelEdge{212, 175, 55, 255};
// The panel's shade 230 rows down its 460.
constexpr SPixel kPanelMiddle{28, 48, 56, 255};
// A colour under the popup's outside area: 0x99 of black over it, as the
// software renderer blends (the back buffer's alpha takes the blend too).
constexpr SPixel Dimmed(const SPixel& under) {
  const auto blend = [](int channel) { return static_cast<uint8_t>((channel * (255 - 0x99) + 127) / 255); };
  return {blend(under.r), blend(under.g), blend(under.b), 194};
}
// The popup's 520 x 460 panel in the middle of the stage.
constexpr int32_t kPanelLeft = (kWidth - 520) / 2;

// The asset set's cash table definition: its game and UI-layout stages with
// the cash buy-in popup of its modal stage over them, as the one-step offer
// shows it, on one stage without a window; its pictures loaded by the
// engine, drawn by the software renderer.
class CashTablePictureTest : public variantstest::CTablePictureTest {
 protected:
  void SetUp() override {
    CTablePictureTest::SetUp();
    LoadDefinition("cashGameTable-Desktop.rdf.bin");
    if (HasFatalFailure()) return;
    LoadTexturesAndMakeView();
    if (HasFatalFailure()) return;
    CreateStages({"stageGameLandscape", "stageUILayoutLandscape"});
    if (HasFatalFailure()) return;
    CTndVariant popup;
    popup.SetType(CTndVariant::TYPE_VECTOR);
    for (const TndVariantPtr& object : m_definitions.GetOrAdd("stageModalLandscape")->GetVector()) {
      CTndVariant* name = nullptr;
      if (object->TryGet("name", &name) && name->ToString() == "cashGameBuyInPopup") popup.PushBack(*object);
    }
    ASSERT_EQ(popup.Count(), 1u) << "the modal stage holds the buy-in popup";
    ASSERT_TRUE(Creator().CreateChildren(m_view.get(), popup));
    // What the table hides once loaded, and the popup the offer shows.
    Hide({"playerHandHistoryPopup", "tableCentredNotificationPanel", "tableActionUI", "tableAllInEquityGraph",
          "sit_in_button", "tablePlayersWaitingScreen"});
    if (HasFatalFailure()) return;
    m_view->Unlock();
    // The popup hides what it opens on demand (its lists) when it is made.
    m_popup = std::make_shared<tndpokerlib::CTndPokerCashGameBuyInPopup>(nullptr);
    ASSERT_TRUE(m_popup->Create(m_view->FindObjectByNameShared("cashGameBuyInPopup"), m_definitions));
    m_popup->Show(true);
    m_view->Lock();
    m_view->RequestLayout();
    m_view->Unlock();
    Frame();
  }
  void TearDown() override {
    m_popup.reset();
    CTablePictureTest::TearDown();
  }

  std::shared_ptr<tndpokerlib::CTndPokerCashGameBuyInPopup> m_popup;
};

TEST_F(CashTablePictureTest, TheOneStepOfferShowsTheBuyInPanelOverTheDimmedTable) {
  const platform::gpu::SRgbaImage frame = Frame();
  const std::string picture =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "cash_table.png").string();
  ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
  std::cout << "cash table: " << picture << "\n";

  EXPECT_EQ(PixelAt(frame, kPanelLeft + 1, kHeight / 2), kPanelEdge) << "the panel's gold edge";
  EXPECT_EQ(PixelAt(frame, kPanelLeft + 5, kHeight / 2), kPanelMiddle) << "the panel's ground";
  // The popup's outside area (black at 0x99) dims the whole table.
  EXPECT_EQ(PixelAt(frame, kWidth / 2, 40), Dimmed(kGround)) << "the ground above the table";
  EXPECT_EQ(PixelAt(frame, kWidth - kPanelLeft + 8, kHeight / 2), Dimmed(kFelt)) << "the felt beside the panel";
}

}  // namespace
