#include "platform/sound_mixer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

using platform::CSoundMixer;

CSoundMixer::TSamples Samples(std::vector<int16_t> samples) {
  return std::make_shared<const std::vector<int16_t>>(std::move(samples));
}

TEST(CSoundMixerTest, SumsVoicesAndClipsTheSum) {
  CSoundMixer mixer;
  const uint64_t loud = mixer.Add(Samples({30000, -30000, 30000, -30000}), 1.0f, false);
  const uint64_t quiet = mixer.Add(Samples({1000, 1000, 1000, 1000}), 0.5f, true);
  ASSERT_NE(loud, 0u);
  ASSERT_NE(quiet, loud);
  EXPECT_EQ(mixer.Add(Samples({}), 1.0f, false), 0u);
  EXPECT_EQ(mixer.Add(nullptr, 1.0f, false), 0u);

  std::vector<int16_t> out(6);
  std::vector<uint64_t> ended;
  mixer.SetMasterVolume(2.0f);  // clamped to 1
  mixer.Mix(out.data(), 3, ended);
  EXPECT_EQ(out, (std::vector<int16_t>{30500, -29500, 30500, -29500, 500, 500}));
  EXPECT_EQ(ended, std::vector<uint64_t>{loud});
  EXPECT_FALSE(mixer.Has(loud));

  mixer.Add(Samples({32000, -32000}), 1.0f, false);
  mixer.SetVolume(quiet, 1.0f);
  mixer.Mix(out.data(), 1, ended);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], -31000);
}

TEST(CSoundMixerTest, PausedVoicesKeepTheirPlace) {
  CSoundMixer mixer;
  const uint64_t voice = mixer.Add(Samples({1, 1, 2, 2, 3, 3}), 1.0f, false);
  std::vector<int16_t> out(2);
  std::vector<uint64_t> ended;
  mixer.Mix(out.data(), 1, ended);
  EXPECT_EQ(out[0], 1);
  EXPECT_TRUE(mixer.SetPaused(voice, true));
  EXPECT_TRUE(mixer.IsPaused(voice));
  mixer.Mix(out.data(), 1, ended);
  EXPECT_EQ(out[0], 0);
  mixer.SetPaused(voice, false);
  mixer.SetVolume(voice, std::numeric_limits<float>::quiet_NaN());
  mixer.Mix(out.data(), 1, ended);
  EXPECT_EQ(out[0], 0) << "NaN volume is silence";
  mixer.SetVolume(voice, 1.0f);
  mixer.Mix(out.data(), 1, ended);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(ended, std::vector<uint64_t>{voice});
  EXPECT_FALSE(mixer.SetPaused(voice, true));
}

}  // namespace

namespace {

// A group's volume multiplies its voices' own, for voices of the group only,
// whether they were added before or after it was set.
TEST(CSoundMixerTest, AGroupsVolumeScalesOnlyItsVoices) {
  CSoundMixer mixer;
  EXPECT_EQ(mixer.GetGroupVolume("deal"), 1.0f) << "a group never set plays at full volume";
  mixer.Add(Samples({1000, 1000}), 0.5f, true, "deal");
  mixer.Add(Samples({10, 10}), 1.0f, true);
  std::vector<int16_t> out(2);
  std::vector<uint64_t> ended;
  struct SCase {
    float groupVolume;
    int16_t expected;
  };
  for (const SCase& level : {SCase{0.5f, 260}, SCase{0.0f, 10}, SCase{1.0f, 510}, SCase{-1.0f, 10}}) {
    mixer.SetGroupVolume("deal", level.groupVolume);
    mixer.Mix(out.data(), 1, ended);
    EXPECT_EQ(out[0], level.expected) << level.groupVolume;
  }
  mixer.Add(Samples({1000, 1000}), 1.0f, true, "deal");
  mixer.Mix(out.data(), 1, ended);
  EXPECT_EQ(out[0], 10) << "a voice added later joins its group's volume";
}

}  // namespace
