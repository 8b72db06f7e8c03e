#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "libvint/display/stage.h"
#include "libvint/media/sound.h"
#include "libvint/media/sounds_manager_direct_sound.h"
#include "libvint/media/sounds_manager_xaudio2.h"
#include "platform/clock.h"
#include "platform/sound_output_capture.h"
#include "tests/libvint/media/media_test_files.h"

namespace {

using libvint::CSoundsManagerDirectSound;
using libvint::CSoundsManagerXAudio2;

TEST(CSoundsManagerXAudio2Test, IsNeverReady) {
  CSoundsManagerXAudio2 sounds;
  EXPECT_FALSE(sounds.IsReady());
  sounds.Initialize();
  EXPECT_FALSE(sounds.IsReady());
  sounds.StartUpdateThread();
  EXPECT_FALSE(sounds.IsUpdateThreadRunning());
}

TEST(CSoundsManagerDirectSoundTest, InitializeBringsTheOutputUpOnce) {
  CSoundsManagerDirectSound sounds;
  EXPECT_FALSE(sounds.IsReady());
  EXPECT_FALSE(sounds.IsUpdateThreadRunning());

  sounds.Initialize();
  EXPECT_TRUE(sounds.IsReady());
  EXPECT_TRUE(sounds.IsUpdateThreadRunning());

  sounds.StopUpdateThread(false);
  sounds.Initialize();
  EXPECT_FALSE(sounds.IsUpdateThreadRunning()) << "a second Initialize is a no-op";
}

TEST(CSoundsManagerDirectSoundTest, UpdateThreadStopsAndStartsAroundAPause) {
  CSoundsManagerDirectSound sounds;
  sounds.Initialize();
  for (const bool wait : {false, true, false}) {
    SCOPED_TRACE(wait);
    sounds.StopUpdateThread(wait);
    EXPECT_FALSE(sounds.IsUpdateThreadRunning());
    sounds.StartUpdateThread();
    EXPECT_TRUE(sounds.IsUpdateThreadRunning());
  }
  sounds.StartUpdateThread();
  EXPECT_TRUE(sounds.IsUpdateThreadRunning());
}

TEST(CSoundsManagerDirectSoundTest, StopReleasesTheOutputForGood) {
  CSoundsManagerDirectSound sounds;
  sounds.StartUpdateThread();
  EXPECT_FALSE(sounds.IsUpdateThreadRunning()) << "nothing runs before the output is up";
  sounds.Initialize();
  sounds.Stop();
  EXPECT_FALSE(sounds.IsReady());
  sounds.StartUpdateThread();
  EXPECT_FALSE(sounds.IsUpdateThreadRunning());
}

TEST(CSoundsManagerDirectSoundTest, MasterVolumeKeepsTheLastNumber) {
  CSoundsManagerDirectSound sounds;
  EXPECT_EQ(sounds.GetMasterVolume(), 1.0f);
  sounds.SetMasterVolume(0.25f);
  EXPECT_EQ(sounds.GetMasterVolume(), 0.25f);
  sounds.SetMasterVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(sounds.GetMasterVolume(), 0.25f);
}

}  // namespace

namespace {

using libvint::CSound;
using platform::CCaptureSoundOutput;

constexpr int64_t kTickNs = libvint::CSoundsManagerBase::kUpdateIntervalMs * 1000000;
constexpr size_t kFramesPerTick = 2205;

// A DirectSound manager writing to a capture output, on a fake clock that
// only the test moves, with the 200 ms test tone (8820 frames) loaded.
class CSoundSchedulingTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::clock::UseSourceForTests([this] { return m_nowNs.load(); });
    platform::UseSoundOutputForTests([this] { return std::make_unique<CCaptureSoundOutput>(m_capture); });
    const std::vector<uint8_t> bytes = mediatest::ReadData("tone_stereo_44100.ogg");
    TTndString<char> error;
    m_tone = CSound::LoadFromMemory(bytes.data(), bytes.size(), error);
    ASSERT_NE(m_tone, nullptr) << error;
    m_sounds.Initialize();
    ASSERT_EQ(m_sounds.GetOutputName(), "capture");
  }
  void TearDown() override {
    m_sounds.Stop();
    platform::UseSoundOutputForTests({});
    platform::clock::UseSystemSource();
  }

  void Tick() {
    m_nowNs += kTickNs;
    m_sounds.Update();
  }
  // Captured frames [first, first + count) against the tone's frames from `toneFrame`, scaled.
  void ExpectTone(size_t first, size_t count, size_t toneFrame, float volume = 1.0f) {
    const std::vector<int16_t> captured = m_capture->Samples();
    ASSERT_GE(captured.size(), (first + count) * 2);
    const std::vector<int16_t>& tone = m_tone->GetSamples();
    for (size_t i = 0; i < count * 2; ++i) {
      const float expected = static_cast<float>(tone[toneFrame * 2 + i]) * volume;
      ASSERT_NEAR(captured[first * 2 + i], expected, 0.5f) << "frame " << first + i / 2;
    }
  }
  void ExpectSilence(size_t first, size_t count) {
    const std::vector<int16_t> captured = m_capture->Samples();
    ASSERT_GE(captured.size(), (first + count) * 2);
    for (size_t i = first * 2; i < (first + count) * 2; ++i) ASSERT_EQ(captured[i], 0) << i / 2;
  }

  std::atomic<int64_t> m_nowNs{1000};
  std::shared_ptr<CCaptureSoundOutput::SStore> m_capture = std::make_shared<CCaptureSoundOutput::SStore>();
  std::shared_ptr<CSound> m_tone;
  CSoundsManagerDirectSound m_sounds;
};

TEST_F(CSoundSchedulingTest, ASoundWaitingForAHandleStartsOnTheTickAfterThatSoundEnds) {
  std::vector<int64_t> completed;
  const int64_t first = m_sounds.PlaySound(m_tone, false, 1.0f, -1, [&](int64_t h) { completed.push_back(h); });
  const int64_t second = m_sounds.PlaySound(m_tone, false, 1.0f, first);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, first);

  for (int tick = 0; tick < 3; ++tick) Tick();
  EXPECT_TRUE(m_sounds.HasSound(first));
  EXPECT_TRUE(completed.empty());
  Tick();  // the 200 ms tone has played out
  EXPECT_FALSE(m_sounds.HasSound(first));
  EXPECT_EQ(completed, std::vector<int64_t>{first});
  EXPECT_TRUE(m_sounds.HasSound(second));
  Tick();

  ASSERT_EQ(m_capture->FrameCount(), 5 * kFramesPerTick);
  ExpectTone(0, 4 * kFramesPerTick, 0);
  ExpectTone(4 * kFramesPerTick, kFramesPerTick, 0);
}

TEST_F(CSoundSchedulingTest, PauseHoldsThePlaceAndResumeGoesOn) {
  const int64_t handle = m_sounds.PlaySound(m_tone, false, 1.0f);
  Tick();
  EXPECT_TRUE(m_sounds.Pause(handle));
  Tick();
  EXPECT_TRUE(m_sounds.HasSound(handle));
  EXPECT_TRUE(m_sounds.Resume(handle));
  Tick();
  ExpectTone(0, kFramesPerTick, 0);
  ExpectSilence(kFramesPerTick, kFramesPerTick);
  ExpectTone(2 * kFramesPerTick, kFramesPerTick, kFramesPerTick);

  EXPECT_TRUE(m_sounds.StopSound(handle));
  EXPECT_FALSE(m_sounds.HasSound(handle));
  for (const bool result : {m_sounds.Pause(handle), m_sounds.Resume(handle), m_sounds.StopSound(handle),
                            m_sounds.SetSoundVolume(handle, 1.0f), m_sounds.SetSoundLooping(handle, true)}) {
    EXPECT_FALSE(result);
  }
  Tick();
  ExpectSilence(3 * kFramesPerTick, kFramesPerTick);
}

TEST_F(CSoundSchedulingTest, StoppingAStagesSoundsEndsOnlyThoseBoundToIt) {
  const libvint::CStage lobby(nullptr);
  const libvint::CStage table(nullptr);
  const libvint::IStage* lobbyStage = &lobby;
  const libvint::IStage* tableStage = &table;
  const int64_t first = m_sounds.PlaySound(m_tone, true, 1.0f);
  const int64_t moved = m_sounds.PlaySound(m_tone, true, 1.0f);
  const int64_t unbound = m_sounds.PlaySound(m_tone, true, 1.0f);
  ASSERT_TRUE(m_sounds.SetSoundStage(first, lobbyStage));
  ASSERT_TRUE(m_sounds.SetSoundStage(moved, lobbyStage));
  ASSERT_TRUE(m_sounds.SetSoundStage(moved, tableStage));
  ASSERT_TRUE(m_sounds.SetSoundStage(unbound, lobbyStage));
  ASSERT_TRUE(m_sounds.SetSoundStage(unbound, nullptr));
  EXPECT_FALSE(m_sounds.SetSoundStage(unbound + 1, lobbyStage)) << "no such sound";

  m_sounds.StopStageSounds(lobbyStage);
  EXPECT_FALSE(m_sounds.HasSound(first));
  EXPECT_TRUE(m_sounds.HasSound(moved));
  EXPECT_TRUE(m_sounds.HasSound(unbound));
  m_sounds.StopStageSounds(nullptr);
  EXPECT_TRUE(m_sounds.HasSound(unbound)) << "null names no stage";
  m_sounds.StopStageSounds(tableStage);
  EXPECT_FALSE(m_sounds.HasSound(moved));
  EXPECT_TRUE(m_sounds.StopSound(unbound));
  Tick();
  ExpectSilence(0, kFramesPerTick);
}

TEST_F(CSoundSchedulingTest, LoopsAtItsVolumeUnderTheMasterVolume) {
  m_sounds.SetMasterVolume(0.5f);
  const int64_t handle = m_sounds.PlaySound(m_tone, true, 0.5f);
  for (int tick = 0; tick < 5; ++tick) Tick();
  EXPECT_TRUE(m_sounds.HasSound(handle));
  ExpectTone(0, 4 * kFramesPerTick, 0, 0.25f);
  ExpectTone(4 * kFramesPerTick, kFramesPerTick, 0, 0.25f);

  EXPECT_TRUE(m_sounds.SetSoundLooping(handle, false));
  for (int tick = 0; tick < 3; ++tick) Tick();
  EXPECT_FALSE(m_sounds.HasSound(handle)) << "the second pass ends the sound";
}

TEST_F(CSoundSchedulingTest, MixesOnlyTheTimeThatPassedAndSkipsLongStalls) {
  m_sounds.PlaySound(m_tone, true, 1.0f);
  m_sounds.Update();
  EXPECT_EQ(m_capture->FrameCount(), 0u) << "no time has passed";
  m_nowNs += 10 * 1000000000LL;
  m_sounds.Update();
  EXPECT_EQ(m_capture->FrameCount(), 22050u) << "half a second at most";
  Tick();
  EXPECT_EQ(m_capture->FrameCount(), 22050u + kFramesPerTick);
}

TEST_F(CSoundSchedulingTest, RefusesToPlayWhatItCannot) {
  EXPECT_EQ(m_sounds.PlaySound(std::shared_ptr<const CSound>(), false, 1.0f), -1);
  EXPECT_EQ(m_sounds.PlaySound("no such sound", false, 1.0f), -1) << "no engine, so no assets manager";
  CSoundsManagerXAudio2 notReady;
  notReady.Initialize();
  EXPECT_EQ(notReady.PlaySound(m_tone, false, 1.0f), -1);
}

TEST(SoundOutputTest, FallsBackQuietlyWhenNoDeviceOpens) {
  testing::internal::CaptureStderr();
  const std::unique_ptr<platform::ISoundOutput> output = platform::OpenSoundOutput();
  const std::string printed = testing::internal::GetCapturedStderr();
  ASSERT_NE(output, nullptr);
  const std::string name = output->GetName();
  EXPECT_TRUE(name == "alsa" || name == "null") << name;
  EXPECT_EQ(printed, "");
  const int16_t frames[4] = {1, 2, 3, 4};
  EXPECT_TRUE(output->Write(frames, 2));
}

}  // namespace
