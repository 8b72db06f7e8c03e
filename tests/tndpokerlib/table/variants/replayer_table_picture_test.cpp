#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "libvint/animation/animation_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "libvint/render/render_support.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/libvint/render/driver_test_support.h"
#include "tests/libvint/widgets/button_test_support.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/table/poker_table_replay_ui.h"

namespace {

using tndpokerlib::CTndPokerTableReplayUI;

// The software driver's back buffer.
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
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
class ReplayerTablePictureTest : public buttontest::CButtonTest {
 protected:
  static void SetUpTestSuite() {
    static const bool registered = [] {
      libvint::TndRegisterBuiltInGPUPrograms();
      return true;
    }();
    (void)registered;
  }
  void SetUp() override {
    buttontest::CButtonTest::SetUp();
    const std::string root = platform::folders::ExecutableDirectory() + "/";
    const std::vector<uint8_t> bytes = mediatest::ReadFile(root + "assets/table/replayerTable-Desktop.rdf.bin");
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    CTndVariant lists;
    CTndVariant& textures = *m_definitions.GetOrAdd("textures");
    for (const TndVariantPtr& record : textures.GetVector()) {
      CTndVariant* file = nullptr;
      ASSERT_TRUE(record->TryGet("file", &file));
      record->SetKey("file", (root + file->ToString().substr(5)).c_str());
    }
    lists.SetKey("textures", textures);
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    ASSERT_TRUE(m_assets->QueueAssetLists(request, lists));
    ASSERT_TRUE(m_assets->StartLoading());
    const auto messages = Window(0).WaitFor(m_baseline + 1);
    ASSERT_EQ(messages.size(), m_baseline + 1);
    m_stage->Unlock();

    // The seat trees hold avatars and turn timers.
    tndpokerlib::TndRegisterPokerControlTypes(Creator());
    // The seats' emote bubbles hold packed animations.
    libvint::RegisterAnimationCreators(Creator());
    // The chat popup's pages and lists.
    libvint::RegisterListViewCreators(Creator());
    libvint::RegisterScrollAndPageCreators(Creator());
    m_view = std::make_shared<libvint::CStage>(nullptr);
    m_view->SetSize(kWidth, kHeight);
    m_view->Lock();
    for (const char* key : {"stageGameLandscape", "stageUILayoutLandscape"}) {
      ASSERT_TRUE(Creator().CreateChildren(m_view.get(), *m_definitions.GetOrAdd(key))) << key;
    }
    // What the table hides once loaded (definitions' "visible" is not read).
    for (const char* hidden : {"playerHandHistoryPopup", "tableCentredNotificationPanel", "tableActionUI",
                               "tableAllInEquityGraph", "sit_in_button"}) {
      auto* object = dynamic_cast<libvint::CDisplayObject*>(m_view->FindObjectByName(hidden));
      ASSERT_NE(object, nullptr) << hidden;
      object->SetVisible(false);
    }
    m_view->RequestLayout();
    m_view->Unlock();
    Frame();
  }
  void TearDown() override {
    m_bar.reset();
    m_view.reset();
    m_stage->Lock();
    buttontest::CButtonTest::TearDown();
  }

  platform::gpu::SRgbaImage Frame() {
    libvint::CRenderSupport support(&m_driver);
    m_driver.BeginFrame(true, true, true);
    support.ResetFrame();
    m_view->Lock();
    m_view->Render(&support, 1.0f);
    m_view->Unlock();
    support.FlushBatch();
    return m_driver.GetDevice()->GetBackBuffer().ReadBack();
  }
  SPixel ColourOf(const platform::gpu::SRgbaImage& frame, const char* name) const {
    auto* object = dynamic_cast<libvint::CDisplayObject*>(m_view->FindObjectByName(name));
    if (object == nullptr) return {};
    libvint::SRect bounds;
    object->GetBounds(nullptr, bounds);
    return PixelAt(frame, bounds.left + 4, (bounds.top + bounds.bottom) / 2);
  }

  CTndVariant m_definitions;
  std::shared_ptr<libvint::CStage> m_view;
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
