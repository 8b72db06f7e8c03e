#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/tndpokerlib/table/variants/table_picture_fixture.h"
#include "tndpokerlib/table/poker_table_replay_ui.h"

namespace {

using tndpokerlib::CTndPokerTableReplayUI;
using variantstest::kHeight;
using variantstest::kWidth;

// The colours the asset scripts draw with (tools/tableart).
constexpr SPixel kGround{14, 20, 30, 255};
constexpr SPixel kFelt{24, 110, 56, 255};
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

}  // namespace
