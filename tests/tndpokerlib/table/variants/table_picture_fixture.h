#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "libvint/animation/animation_creators.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "libvint/render/render_support.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "platform/folders.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/libvint/render/driver_test_support.h"
#include "tests/libvint/widgets/button_test_support.h"
#include "tndpokerlib/controls/poker_control_types.h"

namespace variantstest {

// The software driver's back buffer.
inline constexpr int32_t kWidth = 800;
inline constexpr int32_t kHeight = 600;

// The colours the table art script draws the ground and the felt with
// (tools/tableart).
inline constexpr SPixel kGround{14, 20, 30, 255};
inline constexpr SPixel kFelt{24, 110, 56, 255};

// An asset set's table definition drawn by the software renderer on one
// stage without a window (the view), its pictures loaded by the engine.
// Each test loads its definition, adds what it draws to the view and
// hides what the table would hide once loaded.
class CTablePictureTest : public buttontest::CButtonTest {
 protected:
  static void SetUpTestSuite() {
    static const bool registered = [] {
      libvint::TndRegisterBuiltInGPUPrograms();
      return true;
    }();
    (void)registered;
  }
  void TearDown() override {
    m_view.reset();
    m_stage->Lock();
    buttontest::CButtonTest::TearDown();
  }

  static std::string Root() { return platform::folders::ExecutableDirectory() + "/"; }
  // The compiled definition of assets/table/<file>, with its textures' files
  // under the program's folder.
  void LoadDefinition(const std::string& file) {
    const std::vector<uint8_t> bytes = mediatest::ReadFile(Root() + "assets/table/" + file);
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    for (const TndVariantPtr& record : m_definitions.GetOrAdd("textures")->GetVector()) {
      CTndVariant* path = nullptr;
      ASSERT_TRUE(record->TryGet("file", &path));
      record->SetKey("file", (Root() + path->ToString().substr(5)).c_str());
    }
  }
  // Loads the definition's textures and then unlocks the button stage; the
  // tables' creators are registered and the view is made, locked.
  void LoadTexturesAndMakeView() {
    CTndVariant lists;
    lists.SetKey("textures", *m_definitions.GetOrAdd("textures"));
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    ASSERT_TRUE(m_assets->QueueAssetLists(request, lists));
    ASSERT_TRUE(m_assets->StartLoading());
    ASSERT_EQ(Window(0).WaitFor(m_baseline + 1).size(), m_baseline + 1);
    m_stage->Unlock();
    // Seats hold avatars, turn timers and packed emote animations; the chat
    // popup its pages and lists.
    tndpokerlib::TndRegisterPokerControlTypes(Creator());
    libvint::RegisterAnimationCreators(Creator());
    libvint::RegisterKeyFrameAnimationCreators(Creator());
    libvint::RegisterScrollAndPageCreators(Creator());
    libvint::RegisterListViewCreators(Creator());
    m_view = std::make_shared<libvint::CStage>(nullptr);
    m_view->SetSize(kWidth, kHeight);
    m_view->Lock();
  }
  // The definition's stages of these keys, made under `parent` (the view),
  // the game stage's container shown as the table shows it once loaded.
  void CreateStages(std::initializer_list<const char*> keys, libvint::CDisplayObject* parent = nullptr) {
    for (const char* key : keys) {
      ASSERT_TRUE(Creator().CreateChildren(parent != nullptr ? parent : m_view.get(), *m_definitions.GetOrAdd(key)))
          << key;
    }
    if (auto* game =
            dynamic_cast<libvint::CDisplayObject*>(m_view->FindObjectByName("pokerTableGameStageMainContainer")))
      game->SetVisible(true);
  }
  // Hides these objects, as the table's views do once made.
  void Hide(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      auto* object = dynamic_cast<libvint::CDisplayObject*>(m_view->FindObjectByName(name));
      ASSERT_NE(object, nullptr) << name;
      object->SetVisible(false);
    }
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
};

}  // namespace variantstest
