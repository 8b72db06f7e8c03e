#include "libvint/media/sound.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/libvint/media/media_test_files.h"

namespace {

using libvint::CSound;
using mediatest::DataPath;
using mediatest::ReadData;

// What oggdec from vorbis-tools decoded from the file (16-bit little-endian raw).
std::vector<int16_t> OggdecSamples(const char* file) {
  const std::vector<uint8_t> raw = ReadData(std::string(file) + ".raw");
  std::vector<int16_t> samples(raw.size() / 2);
  std::memcpy(samples.data(), raw.data(), samples.size() * 2);
  return samples;
}

TEST(CSoundTest, DecodesStereoAsOggdecDoesFromMemoryAndFile) {
  const std::vector<uint8_t> bytes = ReadData("tone_stereo_44100.ogg");
  const std::vector<int16_t> expected = OggdecSamples("tone_stereo_44100.ogg");
  ASSERT_EQ(expected.size(), 8820u * 2);
  TTndString<char> error;
  const auto fromMemory = CSound::LoadFromMemory(bytes.data(), bytes.size(), error);
  ASSERT_NE(fromMemory, nullptr) << error;
  EXPECT_EQ(fromMemory->GetSamples(), expected);
  EXPECT_EQ(fromMemory->GetSourceRate(), 44100);
  EXPECT_EQ(fromMemory->GetSourceChannels(), 2);

  const auto fromFile = CSound::LoadFromFile(DataPath("tone_stereo_44100.ogg").c_str(), error);
  ASSERT_NE(fromFile, nullptr) << error;
  EXPECT_EQ(fromFile->GetSamples(), expected);
}

TEST(CSoundTest, SpreadsMonoAndResamplesToTheMixerRate) {
  const std::vector<uint8_t> bytes = ReadData("tone_mono_22050.ogg");
  const std::vector<int16_t> source = OggdecSamples("tone_mono_22050.ogg");
  TTndString<char> error;
  const auto sound = CSound::LoadFromMemory(bytes.data(), bytes.size(), error);
  ASSERT_NE(sound, nullptr) << error;
  EXPECT_EQ(sound->GetSourceRate(), 22050);
  EXPECT_EQ(sound->GetSourceChannels(), 1);
  ASSERT_EQ(sound->GetFrameCount(), source.size() * 2);
  const std::vector<int16_t>& samples = sound->GetSamples();
  for (size_t frame = 0; frame + 2 < sound->GetFrameCount(); ++frame) {
    ASSERT_EQ(samples[frame * 2], samples[frame * 2 + 1]) << frame;
    const size_t sourceFrame = frame / 2;
    if (frame % 2 == 0) {
      ASSERT_EQ(samples[frame * 2], source[sourceFrame]) << frame;
    } else {
      // Halfway between two source samples.
      const int midpoint = (source[sourceFrame] + source[sourceFrame + 1]) / 2;
      ASSERT_NEAR(samples[frame * 2], midpoint, 1) << frame;
    }
  }
}

TEST(CSoundTest, RefusesTruncatedCorruptAndForeignData) {
  const std::vector<uint8_t> bytes = ReadData("tone_stereo_44100.ogg");
  for (size_t size = 0; size < bytes.size(); size += 7) {
    std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    TTndString<char> error;
    EXPECT_EQ(CSound::LoadFromMemory(prefix.data(), prefix.size(), error), nullptr) << size;
  }
  std::vector<uint8_t> corrupt = bytes;
  for (size_t at = corrupt.size() / 2; at < corrupt.size() / 2 + 64; ++at) corrupt[at] ^= 0xa5;
  std::vector<uint8_t> png = ReadData("rgba_5x3.png");
  for (const auto* data : {&corrupt, &png}) {
    TTndString<char> error;
    EXPECT_EQ(CSound::LoadFromMemory(data->data(), data->size(), error), nullptr);
    EXPECT_FALSE(error.empty());
  }
  TTndString<char> error;
  EXPECT_EQ(CSound::LoadFromFile("missing.ogg", error), nullptr);
}

}  // namespace
