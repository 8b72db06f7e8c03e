#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "libvint/animation/animation_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "libvint/render/render_support.h"
#include "libvint/widgets/list_view_creators.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/libvint/render/driver_test_support.h"
#include "tests/libvint/widgets/button_test_support.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/popups/buyin/poker_cash_game_buy_in_popup.h"

namespace {

// The software driver's back buffer.
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
// The colours the asset scripts draw with (tools/tableart, tools/popupart).
constexpr SPixel kGround{14, 20, 30, 255};
constexpr SPixel kFelt{24, 110, 56, 255};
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
class CashTablePictureTest : public buttontest::CButtonTest {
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
    const std::vector<uint8_t> bytes = mediatest::ReadFile(root + "assets/table/cashGameTable-Desktop.rdf.bin");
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

    // The seat trees and the popup hold avatars, turn timers and lists.
    tndpokerlib::TndRegisterPokerControlTypes(Creator());
    // The seats' emote bubbles hold packed animations.
    libvint::RegisterAnimationCreators(Creator());
    // The chat popup's pages.
    libvint::RegisterScrollAndPageCreators(Creator());
    libvint::RegisterListViewCreators(Creator());
    m_view = std::make_shared<libvint::CStage>(nullptr);
    m_view->SetSize(kWidth, kHeight);
    m_view->Lock();
    for (const char* key : {"stageGameLandscape", "stageUILayoutLandscape"}) {
      ASSERT_TRUE(Creator().CreateChildren(m_view.get(), *m_definitions.GetOrAdd(key))) << key;
    }
    CTndVariant popup;
    popup.SetType(CTndVariant::TYPE_VECTOR);
    for (const TndVariantPtr& object : m_definitions.GetOrAdd("stageModalLandscape")->GetVector()) {
      CTndVariant* name = nullptr;
      if (object->TryGet("name", &name) && name->ToString() == "cashGameBuyInPopup") popup.PushBack(*object);
    }
    ASSERT_EQ(popup.Count(), 1u) << "the modal stage holds the buy-in popup";
    ASSERT_TRUE(Creator().CreateChildren(m_view.get(), popup));
    // What the table hides once loaded (definitions' "visible" is not read),
    // and the popup the offer shows.
    for (const char* hidden : {"playerHandHistoryPopup", "tableCentredNotificationPanel", "tableActionUI",
                               "tableAllInEquityGraph", "sit_in_button", "tablePlayersWaitingScreen"}) {
      auto* object = dynamic_cast<libvint::CDisplayObject*>(m_view->FindObjectByName(hidden));
      ASSERT_NE(object, nullptr) << hidden;
      object->SetVisible(false);
    }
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

  CTndVariant m_definitions;
  std::shared_ptr<libvint::CStage> m_view;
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
