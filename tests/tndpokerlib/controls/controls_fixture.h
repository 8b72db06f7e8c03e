#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/object.h"
#include "libvint/core/boss.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "libvint/render/render_support.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/libvint/render/driver_test_support.h"
#include "tests/libvint/widgets/button_test_support.h"
#include "tndpokerlib/controls/poker_control_programs.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/poker_message_ids.h"

namespace controlstest {

using widgettest::Def;

// The engine on a running test window with its real assets manager, which
// holds the asset set's pictures the controls use: the deck atlas "normal"
// (faces, backs, rabbit), the chips "chip/chip_<value>", the controls'
// pictures "controls/...", the plain shapes "ui/..." and the default avatar
// "avatar_default". An
// 800 x 600 stage on the window, marked locked as a loaded table's stages
// are, stays held by the test thread; frames are drawn by the software
// renderer and read back.
class CControlsTest : public buttontest::CButtonTest {
 protected:
  // The programs, before the engine's driver prepares its own.
  static void SetUpTestSuite() {
    static const bool registered = [] {
      libvint::TndRegisterBuiltInGPUPrograms();
      tndpokerlib::TndRegisterPokerControlPrograms();
      return true;
    }();
    (void)registered;
  }
  void SetUp() override {
    buttontest::CButtonTest::SetUp();
    if (HasFatalFailure()) return;
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    const auto queue = [&](libvint::EAssetKind kind, const char* id, const char* file) {
      CTndVariant record;
      record.SetKey("id", id);
      record.SetKey("file", AssetFile(file).c_str());
      ASSERT_TRUE(m_assets->QueueAssetRecord(request, kind, record)) << id;
    };
    queue(libvint::EAssetKind::kAtlas, "normal", "media/decks/normal.xml");
    queue(libvint::EAssetKind::kAtlas, "chips", "media/chips.xml");
    queue(libvint::EAssetKind::kAtlas, "controls", "media/controls.xml");
    queue(libvint::EAssetKind::kAtlas, "ui", "media/ui.xml");
    queue(libvint::EAssetKind::kTexture, "avatar_default", "media/avatars/default.png");
    ASSERT_TRUE(m_assets->StartLoading());
    const auto messages = Window(0).WaitFor(m_baseline + 1);
    ASSERT_EQ(messages.size(), m_baseline + 1) << "build the assets target first";
    ASSERT_EQ(messages.back().id, libvint::VRM_LIBVINT_ASSETS_LOADED);
    m_baseline = messages.size();
    tndpokerlib::TndRegisterPokerControlTypes(Creator());
    m_stage->SetLocked(true);
  }

  // A compiled definition file of the asset set read into `definitions`,
  // and the records of its asset lists loaded through one request, their
  // "app:/assets/" files taken from the asset set: each of `lists` is
  // {kind, list}, the list's records loaded as assets of that kind. Lists
  // the definition lacks are passed over. Call from SetUp; check with
  // ASSERT_NO_FATAL_FAILURE.
  void LoadDefinitionAssets(const std::string& file, CTndVariant& definitions,
                            const std::vector<std::pair<const char*, const char*>>& lists) {
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetFile(file));
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    definitions = CTndVariant(definition.GetEntries());
    CTndVariant assets;
    for (const auto& [kind, name] : lists) {
      if (!definitions.HasKey(name)) continue;
      CTndVariant list = *definitions.GetOrAdd(name);
      CTndVariant* into = assets.GetOrAdd(kind);
      if (into->GetType() != CTndVariant::TYPE_VECTOR) into->SetType(CTndVariant::TYPE_VECTOR, true);
      for (const TndVariantPtr& record : list.GetVector()) {
        CTndVariant* path = nullptr;
        ASSERT_TRUE(record->TryGet("file", &path));
        record->SetKey("file", AssetFile(path->ToString().substr(12).c_str()).c_str());
        into->PushBack(*record);
      }
    }
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    ASSERT_TRUE(m_assets->QueueAssetLists(request, assets));
    ASSERT_TRUE(m_assets->StartLoading());
    const auto messages = Window(0).WaitFor(m_baseline + 1);
    ASSERT_EQ(messages.size(), m_baseline + 1);
    m_baseline = messages.size();
  }
  static std::string AssetFile(const std::string& relative) {
    return platform::folders::ExecutableDirectory() + "/assets/" + relative;
  }
  // A control of the definition text on the stage, laid out at (x, y) in
  // the size it measures to under exact specs of width x height.
  template <class T>
  std::shared_ptr<T> Place(const std::string& definition, int32_t x, int32_t y, int32_t width, int32_t height) {
    auto object = std::dynamic_pointer_cast<T>(Creator().CreateFromDefinition(Def(definition)));
    EXPECT_TRUE(object) << definition;
    if (!object) return nullptr;
    m_stage->AddChild(object);
    object->Measure(widgettest::Exactly(width), widgettest::Exactly(height));
    object->Layout(x, y, x + width, y + height);
    return object;
  }
  platform::gpu::SRgbaImage Frame() { return FrameOn(m_driver); }
  // The stage drawn by another driver, as a second window's would draw it.
  platform::gpu::SRgbaImage FrameOn(libvint::CVideoDriverDirectX11& driver) {
    libvint::CRenderSupport support(&driver);
    driver.BeginFrame(true, true, true);
    support.ResetFrame();
    m_stage->Render(&support, 1.0f);
    support.FlushBatch();
    m_drawCalls = support.GetDrawCount();
    return driver.GetDevice()->GetBackBuffer().ReadBack();
  }
  // A window's own driver, made and let go by the test: the controls drawn
  // by it keep its pointer after it has gone.
  std::unique_ptr<libvint::CVideoDriverDirectX11> MakeWindowDriver() {
    auto driver = std::make_unique<libvint::CVideoDriverDirectX11>();
    EXPECT_TRUE(driver->Init(&m_driverWindow, nullptr));
    return driver;
  }
  // The frame written into the build folder, for a look.
  static void Keep(const platform::gpu::SRgbaImage& frame, const std::string& name) {
    EXPECT_TRUE(platform::gpu::WritePngFile(platform::folders::ExecutableDirectory() + "/" + name, frame));
  }
  static bool IsBlack(const SPixel& pixel) { return pixel.r == 0 && pixel.g == 0 && pixel.b == 0; }
  // The smallest rectangle holding every pixel that is not opaque black.
  static libvint::SRect Drawn(const platform::gpu::SRgbaImage& frame) {
    libvint::SRect box{frame.width, frame.height, -1, -1};
    for (int32_t y = 0; y < frame.height; ++y) {
      for (int32_t x = 0; x < frame.width; ++x) {
        if (IsBlack(PixelAt(frame, x, y))) continue;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
      }
    }
    return box;
  }

  // The messages posted to the window since the last call (or the assets'
  // arrival), once all have arrived.
  std::vector<libvint_test::CMessageRecorder::SMessage> PostedMessages() {
    constexpr uint32_t kEnd = 60000;
    m_stage->PostMessage(kEnd, CTndVariant());
    return Window(0).TakeUntil(kEnd, m_baseline);
  }

  // Runs the main loop's "next_frame" (the test thread is the main thread;
  // a cached-assets load ends there) and hands the window's ends of such
  // loads to the view, as its window would, until the view takes one.
  void HandOverLoadEnd(libvint::IWindowMessageCallback& view) {
    const auto deadline = std::chrono::steady_clock::now() + libvint_test::kGuard;
    for (;;) {
      const auto messages = Window(0).Messages();
      for (; m_baseline < messages.size(); ++m_baseline) {
        const auto& message = messages[m_baseline];
        if (message.id != tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_READY &&
            message.id != tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_COMPLETE &&
            message.id != tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED) {
          continue;
        }
        if (view.OnMessage(&m_stage->GetStageObject(), message.id, message.data) != 0) continue;
        ++m_baseline;
        return;
      }
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the load never ended";
      libvint::CBoss::GetInstance()->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr);
      std::this_thread::yield();
    }
  }

  int64_t m_drawCalls = 0;
};

}  // namespace controlstest
