#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/tndpokerlib/table/variants/table_picture_fixture.h"
#include "tndpokerlib/table/formats/tridora_table_background_labels.h"
#include "tndpokerlib/table/poker_table_replay_ui.h"

namespace {

using tndpokerlib::CTndPokerTableReplayUI;
using variantstest::kFelt;
using variantstest::kGround;
using variantstest::kHeight;
using variantstest::kWidth;

// The colours the table art script draws the replay buttons with (tools/tableart).
constexpr SPixel kPlay{40, 180, 80, 255};
constexpr SPixel kStop{200, 50, 50, 255};
constexpr SPixel kDisabled{58, 62, 68, 191};
constexpr SPixel kStrip{20, 28, 40, 255};

// The asset set's replayer definition: its game stage and its UI-layout
// stage (the base table's records with the replay bar) on one stage without
// a window, its pictures loaded by the engine, drawn by the software
// renderer as the replayer shows a hand's end state.
class ReplayerTablePictureTest : public variantstest::CTablePictureTest {
 protected:
  void SetUp() override {
    CTablePictureTest::SetUp();
    LoadDefinition("replayerTable-Desktop.rdf.bin");
    if (HasFatalFailure()) return;
    LoadTexturesAndMakeView();
    if (HasFatalFailure()) return;
    CreateStages({"stageGameLandscape", "stageUILayoutLandscape"});
    if (HasFatalFailure()) return;
    Hide({"playerHandHistoryPopup", "tableCentredNotificationPanel", "tableActionUI", "tableAllInEquityGraph",
          "sit_in_button"});
    if (HasFatalFailure()) return;
    m_view->RequestLayout();
    m_view->Unlock();
    Frame();
  }
  void TearDown() override {
    m_bar.reset();
    CTablePictureTest::TearDown();
  }

  SPixel ColourOf(const platform::gpu::SRgbaImage& frame, const char* name) const {
    auto* object = dynamic_cast<libvint::CDisplayObject*>(m_view->FindObjectByName(name));
    if (object == nullptr) return {};
    libvint::SRect bounds;
    object->GetBounds(nullptr, bounds);
    return PixelAt(frame, bounds.left + 4, (bounds.top + bounds.bottom) / 2);
  }

  std::shared_ptr<CTndPokerTableReplayUI> m_bar;
};

TEST_F(ReplayerTablePictureTest, EndStateShowsTheFeltAndTheStoppedBarAlongTheBottom) {
  m_bar = std::make_shared<CTndPokerTableReplayUI>();
  ASSERT_TRUE(m_bar->Create(m_view->FindObjectByNameShared("tableReplayUI"), CTndVariant()));
  m_bar->Resize(2, m_view.get());
  m_bar->SetStopped(true);
  // The end of a hand with a hand before it and none after.
  m_bar->SetButtonsState(false, true, true, false, true, true, true);
  m_view->RequestLayout();
  const platform::gpu::SRgbaImage frame = Frame();
  const std::string picture =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "replayer_table.png").string();
  ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
  std::cout << "replayer table: " << picture << "\n";

  EXPECT_EQ(PixelAt(frame, kWidth / 2, kHeight / 2), kFelt) << "the table's felt in the middle";
  EXPECT_EQ(PixelAt(frame, kWidth / 2, 40), kGround) << "the ground above the table";
  EXPECT_EQ(PixelAt(frame, kWidth / 2, kHeight - 4), kStrip) << "the bar along the bottom";
  EXPECT_EQ(ColourOf(frame, "tableReplayUIButtonPlay"), kPlay) << "stopped: play is offered";
  EXPECT_NE(ColourOf(frame, "tableReplayUIButtonPlay"), kStop);
  EXPECT_EQ(ColourOf(frame, "tableReplayUIButtonNextStep"), kDisabled) << "at the end";
  EXPECT_EQ(ColourOf(frame, "tableReplayUIButtonGotoEnd"), kDisabled);
  EXPECT_NE(ColourOf(frame, "tableReplayUIButtonPrevStep"), kDisabled);
  EXPECT_NE(ColourOf(frame, "tableReplayUIButtonGotoFlop"), kDisabled);
}

// A jackpot hand's end: the replayer prints the hand's prize on the felt, as
// its table did, in the hand's text colour; the count of main prizes dimmer.
TEST_F(ReplayerTablePictureTest, AJackpotHandsPrizeIsPrintedOnTheFeltInItsTextColour) {
  // The texts' font, which the client loads at its start.
  CTndVariant font(TndVariantMap{});
  font.SetKey("id", "DejaVuSans");
  font.SetKey("file", (Root() + "assets/fonts/DejaVuSans.ttf").c_str());
  CTndVariant fonts;
  fonts.PushBack(font);
  CTndVariant lists;
  lists.SetKey("fonts", fonts);
  int64_t request = 0;
  ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
  ASSERT_TRUE(m_assets->QueueAssetLists(request, lists));
  ASSERT_TRUE(m_assets->StartLoading());
  ASSERT_EQ(Window(0).WaitFor(m_baseline + 2).size(), m_baseline + 2);

  auto labels = std::make_shared<tndpokerlib::CTridoraTableBackgroundLabels>();
  ASSERT_TRUE(labels->Create(m_view->FindObjectByNameShared("3dscene_table_background_texts"), m_definitions))
      << "the replayer's game stage holds the felt's texts";
  const uint32_t gold = 0xFFFFC000;
  labels->SetTextColor(&gold);
  labels->SetTexts("$300.00", "1st $200.00 2nd $100.00", "3", false);
  ASSERT_TRUE(labels->Show(true));
  // The frame step that places the texts on the felt.
  labels->Update();
  m_view->RequestLayout();
  const platform::gpu::SRgbaImage frame = Frame();
  const std::string picture =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "replayer_table_jackpot.png")
          .string();
  ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
  std::cout << "replayer table, jackpot hand: " << picture << "\n";

  // Gold glyph pixels and the brightest red (the felt's is 24) in a band of
  // rows across the middle of the felt, where the texts are centred.
  const auto band = [](const platform::gpu::SRgbaImage& image, int32_t top, int32_t bottom, int32_t& brightest) {
    int32_t gilded = 0;
    brightest = 0;
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = 250; x < 550; ++x) {
        const SPixel pixel = PixelAt(image, x, y);
        brightest = std::max<int32_t>(brightest, pixel.r);
        gilded += pixel.r > 200 && pixel.g > 140 && pixel.b < 100 ? 1 : 0;
      }
    }
    return gilded;
  };
  int32_t mainBrightest = 0;
  int32_t subBrightest = 0;
  int32_t countBrightest = 0;
  EXPECT_GT(band(frame, 220, 284, mainBrightest), 200) << "the prize";
  EXPECT_GT(band(frame, 296, 326, subBrightest), 100) << "the places";
  band(frame, 170, 210, countBrightest);
  EXPECT_GT(countBrightest, 40) << "the count is drawn";
  EXPECT_LT(countBrightest, mainBrightest * 6 / 10) << "the count at the definition's opacity";
  EXPECT_EQ(PixelAt(frame, 400, 440), kFelt) << "the felt below the prize";
  labels->Show(false);
  labels->Update();
  m_view->RequestLayout();
  const platform::gpu::SRgbaImage hidden = Frame();
  int32_t none = 0;
  EXPECT_EQ(band(hidden, 220, 284, none), 0) << "hidden, the felt shows no prize";
}

}  // namespace
