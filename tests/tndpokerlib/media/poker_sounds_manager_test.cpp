#include "tndpokerlib/media/poker_sounds_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/display/stage.h"
#include "libvint/media/sound.h"
#include "libvint/media/sounds_manager_base.h"
#include "platform/clock.h"
#include "platform/sound_output.h"
#include "platform/sound_output_capture.h"
#include "tests/tndpokerlib/media/media_engine_fixture.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::CTndPokerSoundsManager;

// The sounds manager on the asset set's sounds; the engine's mixer writes
// into a capture output only when the test mixes, on a fake clock.
class CPokerSoundsManagerTest : public mediatest::CMediaEngineTest {
 protected:
  void SetUp() override {
    platform::clock::UseSourceForTests([this] { return m_nowNs.load(); });
    platform::UseSoundOutputForTests([this] { return std::make_unique<platform::CCaptureSoundOutput>(m_capture); });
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
    m_sounds->SetLocalSettings(&m_local);
    ASSERT_TRUE(m_sounds->Init(configuration));
    m_window->AddMessageCallback(m_sounds);
    ASSERT_TRUE(PassUntil([&] { return Assets()->GetSound("ambient_loop") != nullptr && !Assets()->IsLoading(); }));
  }
  void TearDown() override {
    m_sounds->Shutdown();
    mediatest::CMediaEngineTest::TearDown();
    platform::UseSoundOutputForTests({});
    platform::clock::UseSystemSource();
  }

  // What the engine mixes over the next `ms` milliseconds of the fake clock.
  std::vector<int16_t> Mix(int64_t ms) {
    const size_t before = m_capture->Samples().size();
    m_nowNs += ms * 1000000;
    m_mixer->Update();
    const std::vector<int16_t> all = m_capture->Samples();
    return std::vector<int16_t>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  }
  static bool IsSilent(const std::vector<int16_t>& mix) {
    for (const int16_t sample : mix) {
      if (sample != 0) return false;
    }
    return !mix.empty();
  }
  // The settings change as the data store announces it: 108694 with the changed keys.
  void ChangeSetting(const char* key, bool value) {
    m_settings.SetValue(key, CTndVariant(value));
    CTndVariant changed;
    changed.SetKey(key, value);
    m_boss->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, changed);
  }

  std::atomic<int64_t> m_nowNs{1000000000};
  std::shared_ptr<platform::CCaptureSoundOutput::SStore> m_capture =
      std::make_shared<platform::CCaptureSoundOutput::SStore>();
  libvint::CSoundsManagerBase* m_mixer = nullptr;
  tndpokerlib::CTndCommonDBUserLocalSettingsTable m_settings{tndpokerlib::STndDataStoreContext{}};
  tndpokerlib::CTndCommonDBUserLocalSettingsTable m_local{tndpokerlib::STndDataStoreContext{}};
  std::shared_ptr<CTndPokerSoundsManager> m_sounds = std::make_shared<CTndPokerSoundsManager>();
};

TEST_F(CPokerSoundsManagerTest, TheOggsSamplesStartWhenTheClickPlays) {
  EXPECT_TRUE(IsSilent(Mix(100))) << "nothing plays before";
  const int64_t handle = m_sounds->PlayClick();
  ASSERT_GT(handle, 0);
  const std::vector<int16_t> mix = Mix(100);
  const std::shared_ptr<libvint::CSound> click = Assets()->GetSound("click");
  ASSERT_NE(click, nullptr);
  const std::vector<int16_t>& samples = click->GetSamples();
  ASSERT_GE(mix.size(), samples.size());
  bool audible = false;
  for (size_t i = 0; i < samples.size(); ++i) {
    ASSERT_EQ(mix[i], samples[i]) << "sample " << i << " of the decoded Ogg, from the first frame after the play";
    audible = audible || samples[i] != 0;
  }
  EXPECT_TRUE(audible);
  EXPECT_TRUE(IsSilent(std::vector<int16_t>(mix.begin() + static_cast<std::ptrdiff_t>(samples.size()), mix.end())))
      << "the click ends";
  EXPECT_FALSE(m_sounds->StopSound(handle)) << "it has ended";
}

TEST_F(CPokerSoundsManagerTest, PlaysAreGatedBySettingsGroupsAndReadiness) {
  CTndPokerSoundsManager uninitialised;
  struct SCase {
    const char* why;
    const char* setting;
    bool value;
    std::function<int64_t()> play;
    bool plays;
  };
  const std::vector<SCase> cases = {
      {"click", nullptr, false, [&] { return m_sounds->PlayClick(); }, true},
      {"muted", "soundsMuted", true, [&] { return m_sounds->PlayClick(); }, false},
      {"click group off", "buttonClickSounds", false, [&] { return m_sounds->PlayClick(); }, false},
      {"other groups stay on", "buttonClickSounds", false, [&] { return m_sounds->PlayDealSound(nullptr); }, true},
      {"alerts off", "alertSounds", false, [&] { return m_sounds->PlayAlertShort(); }, false},
      {"unknown group", nullptr, false,
       [&] { return m_sounds->PlayInGroup("lumora20", "click", nullptr, false, -1, 1.0f, false); }, false},
      {"sound outside its group", nullptr, false,
       [&] { return m_sounds->PlayGroupSound("deal", "click", nullptr, false, -1, 1.0f, false); }, false},
      {"unknown sound", nullptr, false, [&] { return m_sounds->Play("fanfare", nullptr, false, -1, 1.0f, false); },
       false},
      {"known feature", nullptr, false,
       [&] { return m_sounds->PlayFeatureSound("1", "ambient_loop", nullptr, true, -1, 1.0f, false); }, true},
      {"unknown feature", nullptr, false,
       [&] { return m_sounds->PlayFeatureSound("2", "ambient_loop", nullptr, true, -1, 1.0f, false); }, false},
      {"table sounds off", "soundsTable", false,
       [&] { return m_sounds->PlayTableSound("chipsmove", nullptr, false, -1, 1.0f, false); }, false},
      {"jackpot-format sounds off", "tridoraSounds", false,
       [&] { return m_sounds->PlayTriDoraSound("ambient_loop", nullptr, true, -1, 1.0f, false); }, false},
      {"not initialised", nullptr, false, [&] { return uninitialised.PlayClick(); }, false},
  };
  for (const SCase& gate : cases) {
    SCOPED_TRACE(gate.why);
    for (const char* key : {"soundsMuted", "buttonClickSounds", "alertSounds", "soundsTable", "tridoraSounds"}) {
      m_settings.RemoveValue(key);
    }
    if (gate.setting != nullptr) m_settings.SetValue(gate.setting, CTndVariant(gate.value));
    m_sounds->Start();
    const int64_t handle = gate.play();
    if (gate.plays) {
      EXPECT_GT(handle, 0);
      EXPECT_TRUE(m_sounds->StopSound(handle));
    } else {
      EXPECT_EQ(handle, -1);
    }
  }
  m_mixer->Stop();
  m_sounds->Start();
  EXPECT_EQ(m_sounds->PlayClick(), -1) << "the engine's sound is not ready";
}

TEST_F(CPokerSoundsManagerTest, SettingsChangesPostMutedAndJackpotSoundMessages) {
  ChangeSetting("soundsMuted", true);
  ASSERT_TRUE(PassUntilMessage(tndpokerlib::VRM_TNDPOKERLIB_SOUNDS_MUTED_CHANGED));
  const auto muted = m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_SOUNDS_MUTED_CHANGED)[0];
  EXPECT_TRUE(muted.data.ToBool());
  EXPECT_EQ(muted.sender, nullptr);
  EXPECT_TRUE(m_sounds->IsMuted());
  EXPECT_EQ(m_sounds->PlayNotificationSound(nullptr), -1);

  ChangeSetting("soundsMuted", true);
  ChangeSetting("tridoraSounds", false);
  ASSERT_TRUE(PassUntilMessage(tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_SOUNDS_CHANGED));
  EXPECT_FALSE(m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_SOUNDS_CHANGED)[0].data.ToBool());
  EXPECT_EQ(m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_SOUNDS_MUTED_CHANGED).size(), 1u)
      << "an unchanged mute posts nothing";

  ChangeSetting("soundsMuted", false);
  ASSERT_TRUE(PassUntilMessage(tndpokerlib::VRM_TNDPOKERLIB_SOUNDS_MUTED_CHANGED, 2));
  EXPECT_FALSE(m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_SOUNDS_MUTED_CHANGED)[1].data.ToBool());
  const int64_t ambient = m_sounds->PlayGroupSound("ambient", "ambient_loop", nullptr, true, -1, 0.5f, false);
  ASSERT_GT(ambient, 0);
  EXPECT_TRUE(m_sounds->SetSoundLooping(ambient, false));
  EXPECT_TRUE(m_sounds->SetSoundStage(ambient, m_stage));
  EXPECT_TRUE(m_sounds->MoveSoundToStage(ambient, m_stage));
  ChangeSetting("soundsMuted", true);
  ASSERT_TRUE(PassUntilMessage(tndpokerlib::VRM_TNDPOKERLIB_SOUNDS_MUTED_CHANGED, 3));
  EXPECT_FALSE(m_sounds->SetSoundVolume(ambient, 0.8f)) << "a volume above 0 is ignored while muted";
  EXPECT_TRUE(m_sounds->SetSoundVolume(ambient, 0.0f));
  EXPECT_TRUE(m_sounds->StopSound(ambient));
  for (const int64_t bad : {int64_t{0}, int64_t{-1}, ambient}) {
    EXPECT_FALSE(m_sounds->StopSound(bad)) << bad;
    EXPECT_FALSE(m_sounds->SetSoundStage(bad, m_stage)) << bad;
  }
}

}  // namespace

namespace {

// A looping sound follows the stage it was last bound to, and ends with it.
TEST_F(CPokerSoundsManagerTest, ASoundEndsWithTheStageItFollows) {
  auto lobby = std::make_unique<libvint::CStage>(m_window);
  auto table = std::make_unique<libvint::CStage>(m_window);
  const int64_t ambient = m_sounds->Play("ambient_loop", lobby.get(), true, -1, 1.0f, false);
  ASSERT_GT(ambient, 0);
  const int64_t unbound = m_sounds->Play("ambient_loop", nullptr, true, -1, 1.0f, false);
  ASSERT_GT(unbound, 0);
  ASSERT_TRUE(m_sounds->SetSoundStage(ambient, table.get()));

  lobby.reset();
  EXPECT_TRUE(m_mixer->HasSound(ambient)) << "it was moved off the destroyed stage";
  table.reset();
  EXPECT_FALSE(m_mixer->HasSound(ambient));
  EXPECT_FALSE(m_sounds->SetSoundStage(ambient, m_stage)) << "an ended sound binds to nothing";
  EXPECT_TRUE(m_mixer->HasSound(unbound)) << "a sound without a stage plays on";
  EXPECT_TRUE(m_sounds->StopSound(unbound));
  EXPECT_TRUE(IsSilent(Mix(100)));
}

}  // namespace

namespace {

// The groups' volumes and switches as the engine's mixer applies them, on a
// definition whose groups carry their own volumes.
TEST_F(CPokerSoundsManagerTest, GroupVolumesAndSwitchesScaleWhatTheMixerPlays) {
  m_sounds->Shutdown();
  CTndVariant groups;
  for (const auto& [name, setting, volume] :
       {std::tuple{"full", "fullSounds", 1.0}, std::tuple{"half", "halfSounds", 0.5},
        std::tuple{"silent", "silentSounds", 0.0}, std::tuple{"other", "otherSounds", 1.0}}) {
    CTndVariant group;
    group.SetKey("setting", setting);
    group.SetKey("volume", CTndVariant().SetDouble(volume));
    CTndVariant sounds;
    sounds.PushBack(CTndVariant(name == std::string("other") ? "click" : "ambient_loop"));
    group.SetKey("sounds", sounds);
    groups.SetKey(name, group);
  }
  CTndVariant section;
  section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin"));
  section.SetKey("assetPath", AssetFile("media/"));
  section.SetKey("groups", groups);
  CTndVariant configuration;
  configuration.SetKey(CTndPokerSoundsManager::kConfigSection, section);
  ASSERT_TRUE(m_sounds->Init(configuration));
  const std::vector<int16_t>& loop = Assets()->GetSound("ambient_loop")->GetSamples();

  struct SCase {
    const char* group;
    float scale;
  };
  for (const SCase& level : {SCase{"full", 1.0f}, SCase{"half", 0.5f}, SCase{"silent", 0.0f}}) {
    SCOPED_TRACE(level.group);
    const int64_t handle = m_sounds->PlayGroupSound(level.group, "ambient_loop", nullptr, true, -1, 1.0f, false);
    ASSERT_GT(handle, 0) << "a group at volume 0 still plays";
    const std::vector<int16_t> mix = Mix(50);
    ASSERT_GE(loop.size(), mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
      ASSERT_EQ(mix[i], static_cast<int16_t>(std::lround(loop[i] * level.scale))) << "sample " << i;
    }
    EXPECT_TRUE(m_sounds->StopSound(handle));
  }

  // Settings that change while the sounds play reach the mixer at once.
  const int64_t full = m_sounds->PlayGroupSound("full", "ambient_loop", nullptr, true, -1, 1.0f, false);
  ASSERT_GT(full, 0);
  EXPECT_FALSE(IsSilent(Mix(50)));
  ChangeSetting("fullSounds", false);
  EXPECT_TRUE(PassUntil([&] { return IsSilent(Mix(20)); })) << "a group switched off plays nothing";
  EXPECT_EQ(m_sounds->PlayGroupSound("full", "ambient_loop", nullptr, true, -1, 1.0f, false), -1);
  EXPECT_GT(m_sounds->PlayGroupSound("other", "click", nullptr, false, -1, 1.0f, false), 0);
  EXPECT_FALSE(IsSilent(Mix(50))) << "the other groups play on";
  ChangeSetting("fullSounds", true);
  EXPECT_TRUE(PassUntil([&] { return !IsSilent(Mix(20)); })) << "the looping sound comes back";

  ChangeSetting("soundsMuted", true);
  ASSERT_TRUE(PassUntilMessage(tndpokerlib::VRM_TNDPOKERLIB_SOUNDS_MUTED_CHANGED));
  EXPECT_TRUE(IsSilent(Mix(50))) << "muting silences what plays";
  ChangeSetting("soundsMuted", false);
  ASSERT_TRUE(PassUntilMessage(tndpokerlib::VRM_TNDPOKERLIB_SOUNDS_MUTED_CHANGED, 2));
  EXPECT_FALSE(IsSilent(Mix(50)));
  EXPECT_TRUE(m_sounds->StopSound(full));
}

}  // namespace

namespace {

// The master volume of this machine's settings (0 to 100) scales the whole
// mix, the sounds that play as it changes included.
TEST_F(CPokerSoundsManagerTest, TheMasterVolumeSettingScalesThePlayingMix) {
  const std::vector<int16_t>& loop = Assets()->GetSound("ambient_loop")->GetSamples();
  const int64_t ambient = m_sounds->PlayGroupSound("ambient", "ambient_loop", nullptr, true, -1, 1.0f, false);
  ASSERT_GT(ambient, 0);
  size_t played = Mix(20).size();
  struct SCase {
    int32_t setting;
    float scale;
  };
  for (const SCase& level : {SCase{50, 0.5f}, SCase{0, 0.0f}, SCase{100, 1.0f}, SCase{250, 1.0f}}) {
    SCOPED_TRACE(level.setting);
    m_local.SetValue("masterVolume", CTndVariant().SetInt64(level.setting));
    CTndVariant changed;
    changed.SetKey("masterVolume", level.setting);
    m_boss->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_LOCAL_SETTINGS_UPDATED, changed);
    ASSERT_TRUE(PassUntil([&] { return m_mixer->GetMasterVolume() == level.scale; }));
    const std::vector<int16_t> mix = Mix(20);
    ASSERT_GE(loop.size(), played + mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
      ASSERT_EQ(mix[i], static_cast<int16_t>(std::lround(loop[played + i] * level.scale))) << "sample " << i;
    }
    played += mix.size();
  }
  EXPECT_TRUE(m_sounds->StopSound(ambient));
}

}  // namespace

namespace {

// The sound modes as the settings page stores them: one merge of every
// category, "soundsMuted" and "onlyPlayAlerts", announced as one change. What
// the mixer then plays is what the player hears.
TEST_F(CPokerSoundsManagerTest, MuteAndAlertsOnlyDecideWhatTheMixerPlays) {
  const char* const categories[] = {
      "buttonClickSounds", "chipMovementSounds", "cardMovementSounds", "tableActionSounds",
      "lumoraSounds",      "notificationSounds", "tridoraSounds",      "mttITMBubbleAndCoinRainSounds"};
  const auto store = [&](bool muted, bool onlyAlerts, bool alerts, bool others) {
    CTndVariant record;
    for (const char* key : categories) record.SetKey(key, others);
    record.SetKey("alertSounds", alerts);
    record.SetKey("soundsMuted", muted);
    record.SetKey("onlyPlayAlerts", onlyAlerts);
    m_settings.SetValues(record, false);
    m_boss->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, record);
  };
  const int64_t ambient = m_sounds->PlayGroupSound("ambient", "ambient_loop", nullptr, true, -1, 1.0f, false);
  ASSERT_GT(ambient, 0);
  ASSERT_FALSE(IsSilent(Mix(20)));

  struct SCase {
    const char* why;
    bool muted;
    bool onlyAlerts;
    bool alerts;
    bool others;
    bool alertPlays;
    bool othersPlay;
  };
  // "restored" comes last: it stops the ambient loop.
  const SCase cases[] = {
      {"muted", true, false, false, false, false, false},
      {"alerts only", false, true, true, false, true, false},
      {"alerts only with every category left on", false, true, true, true, true, false},
      {"muted with the alert switch left on", true, false, true, true, false, false},
      {"restored", false, false, true, true, true, true},
  };
  for (const SCase& mode : cases) {
    SCOPED_TRACE(mode.why);
    store(mode.muted, mode.onlyAlerts, mode.alerts, mode.others);
    ASSERT_TRUE(PassUntil(
        [&] { return m_sounds->IsMuted() == mode.muted && m_sounds->IsOnlyPlayingAlerts() == mode.onlyAlerts; }));
    EXPECT_EQ(IsSilent(Mix(20)), !mode.othersPlay) << "the ambient loop that already plays";
    const int64_t click = m_sounds->PlayClick();
    const int64_t jackpot = m_sounds->PlayTriDoraSound("ambient_loop", nullptr, true, -1, 1.0f, false);
    EXPECT_EQ(click > 0, mode.othersPlay);
    EXPECT_EQ(jackpot > 0, mode.othersPlay);
    m_sounds->StopSound(click);
    m_sounds->StopSound(jackpot);

    if (mode.othersPlay) {
      ASSERT_TRUE(m_sounds->StopSound(ambient)) << "so that the alert is heard alone";
    }
    const int64_t alert = m_sounds->PlayTurnAlert();
    EXPECT_EQ(alert > 0, mode.alertPlays);
    const std::vector<int16_t> mix = Mix(100);
    if (!mode.alertPlays) {
      EXPECT_TRUE(IsSilent(mix)) << "nothing is heard";
      continue;
    }
    const std::vector<int16_t>& samples = Assets()->GetSound("alert")->GetSamples();
    ASSERT_FALSE(samples.empty());
    const size_t compared = std::min(mix.size(), samples.size());
    for (size_t i = 0; i < compared; ++i) ASSERT_EQ(mix[i], samples[i]) << "sample " << i << ": the alert alone";
    m_sounds->StopSound(alert);
  }
}

}  // namespace
