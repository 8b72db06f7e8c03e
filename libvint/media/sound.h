#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"

namespace libvint {

// A sound asset: an Ogg Vorbis or MP3 file decoded whole into 16-bit stereo samples
// at the mixer's 44,100 Hz, so that playing it costs no decoding. Mono files
// are spread to both sides, other rates resampled linearly. Immutable once
// loaded, so the mixer and any thread may read it while it is held.
//   auto sound = CSound::LoadFromMemory(bytes.data(), bytes.size(), error);
class CSound {
 public:
  static constexpr int32_t kSampleRate = 44100;
  static constexpr int32_t kChannels = 2;
  // Longer sounds (at the mixer's rate) are refused: they would take more
  // memory than an asset should.
  static constexpr int64_t kMaxFrames = int64_t{kSampleRate} * 60 * 10;

  // Decodes MP3 (an ID3 tag or an MPEG frame first) through libmpg123, else
  // Ogg Vorbis through vorbisfile reading the bytes in place; null with
  // `error` set for data that is neither, is corrupt or truncated, has more
  // than two channels or lasts longer than kMaxFrames.
  static std::shared_ptr<CSound> LoadFromMemory(const uint8_t* data, size_t size, TTndString<char>& error);
  // The same, reading the file (virtual paths work): Ogg Vorbis as it is read,
  // MP3 read whole first.
  static std::shared_ptr<CSound> LoadFromFile(const TTndString<char>& path, TTndString<char>& error);

  // Interleaved left, right.
  const std::vector<int16_t>& GetSamples() const { return m_samples; }
  size_t GetFrameCount() const { return m_samples.size() / kChannels; }
  // The file's own rate and channel count before conversion.
  int32_t GetSourceRate() const { return m_sourceRate; }
  int32_t GetSourceChannels() const { return m_sourceChannels; }

 private:
  CSound() = default;
  static std::shared_ptr<CSound> Create(std::vector<int16_t> samples, int32_t sourceRate, int32_t sourceChannels);

  std::vector<int16_t> m_samples;
  int32_t m_sourceRate = 0;
  int32_t m_sourceChannels = 0;
};

}  // namespace libvint
