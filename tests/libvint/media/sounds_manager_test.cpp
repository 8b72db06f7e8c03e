#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "libvint/media/sounds_manager_direct_sound.h"
#include "libvint/media/sounds_manager_xaudio2.h"

namespace {

using libvint::CSoundsManagerDirectSound;
using libvint::CSoundsManagerXAudio2;

TEST(CSoundsManagerXAudio2Test, IsNeverReadyWithoutThePlatformMixer) {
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
