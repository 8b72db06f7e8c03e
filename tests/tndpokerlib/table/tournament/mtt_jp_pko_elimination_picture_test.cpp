#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "libvint/core/istage.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tests/tndpokerlib/table/variants/table_picture_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/tournament/mtt_jp_pko_elimination_animation_scene.h"
#include "tndpokerlib/table/tournament/mtt_jp_pko_elimination_popup.h"
#include "tndpokerlib/table/tournament/mtt_jp_pko_elimination_scenario.h"

namespace {

using variantstest::kHeight;
using variantstest::kWidth;

constexpr const char* kRecord =
    R"({"winners": [{"alias": "alice", "mpko": {"level": 3, "avg": 3000}}], "loser": {"alias": "carol", "level": 3},
        "value": 3000, "draw": [1800, 3000, 4700, 5200]})";

// The scene's dimming ground (black at 160) and the popup's panel
// (A 230, R 40, G 24, B 64), as the software renderer blends them.
uint8_t Over(int under, int over, int alpha) {
  return static_cast<uint8_t>((under * (255 - alpha) + over * alpha + 127) / 255);
}

// The asset set's tournament table: game and UI-layout stages on one stage
// without a window, the elimination scenario bound to its place, the scene
// and the popup built from the table's records and drawn by the software
// renderer. The steps a window would deliver are handed over directly.
class MttJpPkoEliminationPictureTest : public variantstest::CTablePictureTest {
 protected:
  void SetUp() override {
    CTablePictureTest::SetUp();
    LoadDefinition("mttPokerTable-Desktop.rdf.bin");
    if (HasFatalFailure()) return;
    LoadTexturesAndMakeView();
    if (HasFatalFailure()) return;
    CreateStages({"stageGameLandscape", "stageUILayoutLandscape"});
    if (HasFatalFailure()) return;
    Hide({"playerJpPkoBountyInfoPopup", "mttJpPkoEliminationScene", "mttTableBreakAdvancedPopup"});
    if (HasFatalFailure()) return;
    m_view->Unlock();
    m_scenario = std::make_shared<tndpokerlib::CMttJpPkoEliminationScenario>(nullptr);
    ASSERT_TRUE(m_scenario->Create(m_view->FindObjectByNameShared("mttJpPkoEliminationScene"), m_definitions));
  }
  void TearDown() override {
    m_scenario.reset();
    CTablePictureTest::TearDown();
  }
  void Advance(int64_t ms) {
    m_view->Lock();
    m_view->AdvanceTime(ms);
    m_view->RequestLayout();
    m_view->Unlock();
  }
  std::string Save(const platform::gpu::SRgbaImage& frame, const char* name) {
    const std::string picture =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
    EXPECT_TRUE(platform::gpu::WritePngFile(picture, frame));
    std::cout << name << ": " << picture << "\n";
    return picture;
  }

  std::shared_ptr<tndpokerlib::CMttJpPkoEliminationScenario> m_scenario;
};

TEST_F(MttJpPkoEliminationPictureTest, TheSceneDimsTheTableAndThePopupShowsItsPanel) {
  const platform::gpu::SRgbaImage table = Frame();
  const CTndVariant record = tndpokerlib::testing::ParseJson(kRecord);
  CTndVariant eliminations;
  eliminations.SetType(CTndVariant::TYPE_VECTOR);
  eliminations.PushBack(record);
  ASSERT_TRUE(m_scenario->Start(eliminations));
  libvint::IDisplayObject* root = m_scenario->GetRootObject().get();
  m_scenario->OnMessage(root, tndpokerlib::VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SHOW_NEXT, record);
  ASSERT_NE(m_scenario->GetAnimationScene(), nullptr);
  ASSERT_TRUE(m_scenario->GetAnimationScene()->IsShown());
  Advance(7100);
  const platform::gpu::SRgbaImage scene = Frame();
  Save(scene, "mtt_jp_pko_elimination_scene.png");
  // A corner far from the scene's pictures: the table under black at 160.
  const SPixel under = PixelAt(table, 4, kHeight - 4);
  const SPixel dimmed = PixelAt(scene, 4, kHeight - 4);
  EXPECT_EQ(dimmed.r, Over(under.r, 0, 160));
  EXPECT_EQ(dimmed.g, Over(under.g, 0, 160));
  EXPECT_EQ(dimmed.b, Over(under.b, 0, 160));
  m_scenario->OnMessage(root, tndpokerlib::VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SHOW_POPUP, record);
  ASSERT_NE(m_scenario->GetPopup(), nullptr);
  ASSERT_TRUE(m_scenario->GetPopup()->IsShown());
  Advance(1);
  const platform::gpu::SRgbaImage popup = Frame();
  Save(popup, "mtt_jp_pko_elimination_popup.png");
  // The panel's left edge row, 520 wide, 120 above the bottom: its ground
  // over the dimmed table.
  const int32_t x = (kWidth - 520) / 2 + 2;
  const int32_t y = kHeight - 120 - 4;
  const SPixel before = PixelAt(scene, x, y);
  const SPixel panel = PixelAt(popup, x, y);
  EXPECT_EQ(panel.r, Over(before.r, 40, 230));
  EXPECT_EQ(panel.g, Over(before.g, 24, 230));
  EXPECT_EQ(panel.b, Over(before.b, 64, 230));
}

}  // namespace
