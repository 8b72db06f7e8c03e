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

// What the mpg123 program decoded from the file (16-bit native raw).
std::vector<int16_t> Mpg123Samples(const char* file) { return OggdecSamples(file); }

TEST(CSoundTest, DecodesMp3AsTheMpg123ProgramDoesFromMemoryAndFile) {
  struct SCase {
    const char* file;
    int32_t rate;
    int32_t channels;
  };
  for (const SCase& c : {SCase{"tone_stereo_44100.mp3", 44100, 2}, SCase{"tone_mono_22050.mp3", 22050, 1}}) {
    SCOPED_TRACE(c.file);
    const std::vector<uint8_t> bytes = ReadData(c.file);
    const std::vector<int16_t> reference = Mpg123Samples(c.file);
    ASSERT_FALSE(reference.empty());
    TTndString<char> error;
    const auto fromMemory = CSound::LoadFromMemory(bytes.data(), bytes.size(), error);
    ASSERT_NE(fromMemory, nullptr) << error;
    EXPECT_EQ(fromMemory->GetSourceRate(), c.rate);
    EXPECT_EQ(fromMemory->GetSourceChannels(), c.channels);
    if (c.channels == 2) {
      EXPECT_EQ(fromMemory->GetSamples(), reference);
    } else {
      // Spread to both sides and doubled in rate: every other frame is the file's own sample.
      ASSERT_EQ(fromMemory->GetFrameCount(), reference.size() * 2);
      for (size_t frame = 0; frame < reference.size(); ++frame) {
        ASSERT_EQ(fromMemory->GetSamples()[frame * 4], reference[frame]) << frame;
        ASSERT_EQ(fromMemory->GetSamples()[frame * 4 + 1], reference[frame]) << frame;
      }
    }
    const auto fromFile = CSound::LoadFromFile(DataPath(c.file).c_str(), error);
    ASSERT_NE(fromFile, nullptr) << error;
    EXPECT_EQ(fromFile->GetSamples(), fromMemory->GetSamples());
  }
}

TEST(CSoundTest, RefusesMp3DataCutShortOrForeign) {
  const std::vector<uint8_t> bytes = ReadData("tone_stereo_44100.mp3");
  // The encoder's header counts the frames: a file cut anywhere is refused.
  for (size_t size = 0; size < bytes.size(); size += 97) {
    std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    TTndString<char> error;
    EXPECT_EQ(CSound::LoadFromMemory(prefix.data(), prefix.size(), error), nullptr) << size;
  }
  // An MPEG frame header followed by anything but audio.
  std::vector<uint8_t> noise(4096, 0);
  noise[0] = 0xFF;
  noise[1] = 0xFB;
  for (size_t at = 2; at < noise.size(); ++at) noise[at] = static_cast<uint8_t>(at * 7919u >> 3);
  std::vector<uint8_t> tagOnly = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0};
  for (const auto* data : {&noise, &tagOnly}) {
    TTndString<char> error;
    EXPECT_EQ(CSound::LoadFromMemory(data->data(), data->size(), error), nullptr);
    EXPECT_FALSE(error.empty());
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
