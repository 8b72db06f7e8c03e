#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"
#include "libvint/media/asset_kind.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/media/sound.h"
#include "libvint/media/sounds_manager_base.h"
#include "libvint/render/texture.h"
#include "libvint/widgets/button.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/clock.h"
#include "platform/sound_output_capture.h"
#include "tests/libvint/core/engine_fixture.h"
#include "tests/libvint/core/test_window.h"
#include "tests/libvint/widgets/widget_test_support.h"

namespace buttontest {

using widgettest::Def;
using widgettest::Exactly;
using widgettest::Unspecified;

// A pointer record at a stage point that is also its window point (the
// fixture's viewport maps the window onto the stage one to one).
inline CTndVariant Pointer(int32_t x, int32_t y) {
  CTndVariant record = widgettest::Pointer(x, y);
  record.SetKey("x", x);
  record.SetKey("y", y);
  return record;
}

// An engine with one running window whose assets hold the button atlas of
// the test data ("button/normal" ... "button/selected_over"), two real Ogg
// tones ("press", 200 ms, and "release", 100 ms) and the monospaced font
// ("mono"); its sound manager mixes into a capture output only when the
// test says, on a fake clock. An 800 x 600 stage on the window, its
// viewport the same size, stays locked during each test.
class CButtonTest : public widgettest::CWidgetStageTest {
 protected:
  void SetUp() override {
    CWidgetStageTest::SetUp();
    platform::clock::UseSourceForTests([this] { return m_nowNs.load(); });
    platform::UseSoundOutputForTests([this] { return std::make_unique<platform::CCaptureSoundOutput>(m_capture); });
    libvint::CDisplayObjectsCreator::AddBuiltInTypesRegistrar(libvint::RegisterWidgetCreators);
    ASSERT_TRUE(m_driver.Init(&m_driverWindow, nullptr));
    libvint::CBoss* boss = StartEngine(m_engineWindows);
    m_sounds = dynamic_cast<libvint::CSoundsManagerBase*>(boss->GetSoundsManager());
    ASSERT_NE(m_sounds, nullptr);
    m_sounds->StopUpdateThread(true);
    m_assets = libvint::TndFindAssetsManager();
    LoadAssets();
    m_stage = std::make_shared<libvint::CStage>(Window(0).Get());
    m_stage->SetSize(800, 600);
    m_stage->SetViewportRect({0, 0, 800, 600});
    m_stage->Lock();
  }
  void TearDown() override {
    CWidgetStageTest::TearDown();
    platform::UseSoundOutputForTests({});
    platform::clock::UseSystemSource();
  }
  std::shared_ptr<libvint::ITexture> Texture(const char* name) const { return m_assets->GetTexture(name); }

  // The running windows; a test of views on several windows sets more
  // before SetUp. The stage is on the first.
  int m_engineWindows = 1;

  // The button of the definition text, made by the engine's creator, on the
  // stage at (x, y) and laid out at its measured size.
  std::shared_ptr<libvint::CButton> Make(const std::string& definition, int32_t x = 100, int32_t y = 100) {
    auto button = std::dynamic_pointer_cast<libvint::CButton>(Creator().CreateFromDefinition(Def(definition)));
    EXPECT_TRUE(button) << definition;
    if (!button) return nullptr;
    m_stage->AddChild(button);
    button->Measure(Unspecified(), Unspecified());
    button->Layout(x, y, x + button->GetMeasuredWidth(), y + button->GetMeasuredHeight());
    return button;
  }

  // What the sound manager mixes over the next `ms` milliseconds.
  std::vector<int16_t> Mix(int64_t ms) {
    const size_t before = m_capture->Samples().size();
    m_nowNs += ms * 1000000;
    m_sounds->Update();
    const std::vector<int16_t> all = m_capture->Samples();
    return std::vector<int16_t>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  }
  // Whether the mix starts with the sound's own first samples (the only
  // voice, at full volume).
  bool MixIsSound(const std::vector<int16_t>& mix, const char* id) const {
    const std::shared_ptr<libvint::CSound> sound = m_assets->GetSound(id);
    if (!sound || mix.size() < 200 || sound->GetSamples().size() < 200) return false;
    bool audible = false;
    for (size_t i = 0; i < 200; ++i) {
      if (mix[i] != sound->GetSamples()[i]) return false;
      audible = audible || mix[i] != 0;
    }
    return audible;
  }
  static bool IsSilent(const std::vector<int16_t>& mix) {
    for (int16_t sample : mix) {
      if (sample != 0) return false;
    }
    return !mix.empty();
  }

  // The ids posted to the window since the assets loaded, once all arrived.
  std::vector<uint32_t> PostedIds() { return widgettest::PostedIds(*m_stage, Window(0), m_baseline); }

  // Records the button's string events by type, in order, with copies of
  // their data.
  void Listen(libvint::CButton& button) {
    for (const char* type : {"button_touch_began", "button_touch_ended", "button_touch_moved"}) {
      auto listener = libvint::CEventListener::Create(type, [this, type](libvint::IEvent* event) {
        m_events.push_back(type);
        // The data lives during the dispatch only.
        m_eventData.push_back(*static_cast<const CTndVariant*>(event->GetData()));
      });
      button.AddEventListener(listener);
      m_listeners.push_back(listener);
    }
  }

  libvint_test::CTestWindow m_driverWindow{nullptr};
  std::atomic<int64_t> m_nowNs{1000000000};
  std::shared_ptr<platform::CCaptureSoundOutput::SStore> m_capture =
      std::make_shared<platform::CCaptureSoundOutput::SStore>();
  libvint::CSoundsManagerBase* m_sounds = nullptr;
  libvint::CAssetsManager* m_assets = nullptr;
  size_t m_baseline = 0;
  std::vector<std::string> m_events;
  std::vector<CTndVariant> m_eventData;
  std::vector<std::shared_ptr<libvint::CEventListener>> m_listeners;

 private:
  void LoadAssets() {
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    const auto queue = [&](libvint::EAssetKind kind, const char* id, const std::string& file) {
      CTndVariant record;
      record.SetKey("id", id);
      record.SetKey("file", (std::string(TND_TEST_DATA_DIR) + "/" + file).c_str());
      ASSERT_TRUE(m_assets->QueueAssetRecord(request, kind, record)) << id;
    };
    queue(libvint::EAssetKind::kAtlas, "button", "widgets/button.xml");
    queue(libvint::EAssetKind::kSound, "press", "media/tone_stereo_44100.ogg");
    queue(libvint::EAssetKind::kSound, "release", "media/tone_mono_22050.ogg");
    queue(libvint::EAssetKind::kFont, "mono", "media/DejaVuSansMono.ttf");
    ASSERT_TRUE(m_assets->StartLoading());
    const auto messages = Window(0).WaitFor(1);
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_EQ(messages.back().id, libvint::VRM_LIBVINT_ASSETS_LOADED);
    m_baseline = messages.size();
    ASSERT_NE(m_assets->GetTexture("button/normal"), nullptr);
    ASSERT_NE(m_assets->GetSound("press"), nullptr);
    ASSERT_NE(m_assets->GetFont("mono"), nullptr);
  }
};

}  // namespace buttontest
