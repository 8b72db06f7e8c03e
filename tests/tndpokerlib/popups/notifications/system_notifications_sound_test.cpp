#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/display/stage.h"
#include "libvint/media/sound.h"
#include "libvint/media/sounds_manager_base.h"
#include "platform/clock.h"
#include "platform/sound_output.h"
#include "platform/sound_output_capture.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/media/media_engine_fixture.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/basic_poker_service_container.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/popups/notifications/poker_system_notifications_popup.h"

namespace {

using tndpokerlib::CTndPokerSoundsManager;

// A container of the engine's fixture that also answers the data store, so
// that the popup finds its helper table beside the sounds manager.
class CSoundsContainer : public tndpokerlib::CTndBasicPokerServiceContainer {
 public:
  CSoundsContainer() : CTndBasicPokerServiceContainer(m_factories) {}
  tndpokerlib::ITndPokerAppDB* GetDataStore() override { return store; }
  tndpokerlib::ITndPokerAppDB* store = nullptr;

 private:
  tndpokerlib::CTndPokerServiceFactories m_factories;
};

// The popup on the engine with the asset set's sounds: the engine's mixer
// writes into a capture output only when the test mixes, on a fake clock.
class SystemNotificationsSoundTest : public mediatest::CMediaEngineTest {
 protected:
  void SetUp() override {
    platform::clock::UseSourceForTests([this] { return m_nowNs.load(); });
    platform::UseSoundOutputForTests([this] { return std::make_unique<platform::CCaptureSoundOutput>(m_capture); });
    m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
    m_container->store = m_store.get();
    tndpokerlib::TndReleasePokerServiceContainer();
    tndpokerlib::TndSetPokerServiceContainerFactory([this] { return m_container; });
    mediatest::CMediaEngineTest::SetUp();
    if (HasFatalFailure()) return;
    m_mixer = dynamic_cast<libvint::CSoundsManagerBase*>(m_boss->GetSoundsManager());
    ASSERT_NE(m_mixer, nullptr);
    m_mixer->StopUpdateThread(true);
    CTndVariant section;
    section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin"));
    section.SetKey("assetPath", AssetFile("media/"));
    CTndVariant configuration;
    configuration.SetKey(CTndPokerSoundsManager::kConfigSection, section);
    m_sounds->SetUserSettings(&m_settings);
    ASSERT_TRUE(m_sounds->Init(configuration));
    ASSERT_TRUE(
        tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTndPokerSoundsManagerGuid, m_sounds));
    ASSERT_TRUE(PassUntil([&] { return Assets()->GetSound("notification") != nullptr && !Assets()->IsLoading(); }));
    m_root = std::make_shared<libvint::CDisplayObject>();
    m_root->SetName("genericServerNotificationsPopup");
    m_stage->Lock();
    m_stage->AddChild(m_root);
    m_stage->Unlock();
    // Not visible: the notification shows at once, without frames.
    m_stage->SetVisible(false);
  }
  void TearDown() override {
    m_popup.reset();
    m_sounds->Shutdown();
    mediatest::CMediaEngineTest::TearDown();
    tndpokerlib::TndSetPokerServiceContainerFactory(nullptr);
    m_store.reset();
    platform::UseSoundOutputForTests({});
    platform::clock::UseSystemSource();
  }
  std::vector<int16_t> Mix(int64_t ms) {
    const size_t before = m_capture->Samples().size();
    m_nowNs += ms * 1000000;
    m_mixer->Update();
    const std::vector<int16_t> all = m_capture->Samples();
    return std::vector<int16_t>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  }
  static bool IsSilent(const std::vector<int16_t>& mix) {
    for (const int16_t sample : mix)
      if (sample != 0) return false;
    return !mix.empty();
  }
  void Show(bool playSound) {
    tndpokerlib::STndServerNotificationData record;
    record.subjectText = "Ding";
    record.playSound = playSound;
    ASSERT_TRUE(m_popup->Enqueue(record));
    ASSERT_TRUE(m_popup->IsShown());
  }

  std::atomic<int64_t> m_nowNs{1000000000};
  std::shared_ptr<platform::CCaptureSoundOutput::SStore> m_capture =
      std::make_shared<platform::CCaptureSoundOutput::SStore>();
  libvint::CSoundsManagerBase* m_mixer = nullptr;
  tndpokerlib::CTndCommonDBUserLocalSettingsTable m_settings{tndpokerlib::STndDataStoreContext{}};
  std::shared_ptr<CTndPokerSoundsManager> m_sounds = std::make_shared<CTndPokerSoundsManager>();
  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store;
  std::shared_ptr<CSoundsContainer> m_container = std::make_shared<CSoundsContainer>();
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<tndpokerlib::CTndPokerSystemNotificationsPopup> m_popup;
};

// A notification coming into view plays the notification sound: its
// decoded samples are in the mixer's capture; one with "playSound" false is
// silent.
TEST_F(SystemNotificationsSoundTest, TheNotificationSoundIsInTheMixersCapture) {
  m_popup = std::make_shared<tndpokerlib::CTndPokerSystemNotificationsPopup>();
  ASSERT_TRUE(m_popup->Create(m_root, tndpokerlib::testing::ParseJson(R"({"any": 1})")));
  EXPECT_TRUE(IsSilent(Mix(100)));
  ASSERT_NO_FATAL_FAILURE(Show(false));
  EXPECT_TRUE(IsSilent(Mix(100))) << "played silently";
  m_popup->Hide(false);
  ASSERT_NO_FATAL_FAILURE(Show(true));
  const std::vector<int16_t> mix = Mix(100);
  const std::shared_ptr<libvint::CSound> sound = Assets()->GetSound("notification");
  ASSERT_NE(sound, nullptr);
  const std::vector<int16_t>& samples = sound->GetSamples();
  ASSERT_FALSE(samples.empty());
  const size_t compared = std::min(samples.size(), mix.size());
  bool audible = false;
  for (size_t i = 0; i < compared; ++i) {
    ASSERT_EQ(mix[i], samples[i]) << "sample " << i;
    audible = audible || samples[i] != 0;
  }
  EXPECT_TRUE(audible);
}

}  // namespace
