#include "libvint/media/sound.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "foundation/file.h"
#include "libvint/media/internal/mp3_decoder.h"

namespace libvint {

namespace {

// Follows the Ogg pages of the bytes as they are read, since vorbisfile
// takes a stream cut at a page boundary for a shorter whole one: a whole
// stream ends with its end-of-stream page and no partial page after it.
// Checksums are left to vorbisfile, which skips a damaged page (a hole).
class CPageTracker {
 public:
  void Add(const uint8_t* bytes, size_t count) {
    m_pending.insert(m_pending.end(), bytes, bytes + count);
    size_t at = 0;
    while (!m_broken && m_pending.size() - at >= kHeaderSize) {
      const uint8_t* page = m_pending.data() + at;
      if (std::memcmp(page, "OggS", 4) != 0) {
        m_broken = true;
        break;
      }
      const size_t segments = page[26];
      if (m_pending.size() - at < kHeaderSize + segments) break;
      size_t size = kHeaderSize + segments;
      for (size_t segment = 0; segment < segments; ++segment) size += page[kHeaderSize + segment];
      if (m_pending.size() - at < size) break;
      m_endOfStream = (page[5] & kEndOfStreamFlag) != 0;
      at += size;
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(at));
  }
  bool EndsWhole() const { return !m_broken && m_endOfStream && m_pending.empty(); }

 private:
  static constexpr size_t kHeaderSize = 27;
  static constexpr uint8_t kEndOfStreamFlag = 4;

  std::vector<uint8_t> m_pending;
  bool m_endOfStream = false;
  bool m_broken = false;
};

// Where the bytes come from, read once from the start: vorbisfile sees an
// unseekable stream, which is all a whole-file decode needs.
class CStreamSource {
 public:
  CStreamSource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  explicit CStreamSource(CTndFile* file) : m_file(file) {}

  static size_t Read(void* target, size_t itemSize, size_t itemCount, void* source) {
    if (itemSize == 0) return 0;
    return static_cast<CStreamSource*>(source)->ReadBytes(target, itemSize * itemCount) / itemSize;
  }
  bool EndsWhole() const { return m_pages.EndsWhole(); }

 private:
  size_t ReadBytes(void* target, size_t count) {
    size_t got = 0;
    if (m_file != nullptr) {
      got = m_file->Read(target, static_cast<uint32_t>(std::min<size_t>(count, UINT32_MAX)));
    } else {
      got = std::min(count, m_size - m_position);
      std::memcpy(target, m_data + m_position, got);
      m_position += got;
    }
    m_pages.Add(static_cast<const uint8_t*>(target), got);
    return got;
  }

  const uint8_t* m_data = nullptr;
  size_t m_size = 0;
  size_t m_position = 0;
  CTndFile* m_file = nullptr;
  CPageTracker m_pages;
};

// Frees the decoder whichever way decoding leaves.
class CVorbisGuard {
 public:
  explicit CVorbisGuard(OggVorbis_File& file) : m_file(file) {}
  ~CVorbisGuard() { ov_clear(&m_file); }
  CVorbisGuard(const CVorbisGuard&) = delete;
  CVorbisGuard& operator=(const CVorbisGuard&) = delete;

 private:
  OggVorbis_File& m_file;
};

// Reads every packet as 16-bit samples of the stream's own layout.
bool ReadAll(OggVorbis_File& file, int32_t channels, int32_t rate, std::vector<int16_t>& samples,
             TTndString<char>& error) {
  char buffer[8192];
  int section = 0;
  // As many source frames as make kMaxFrames at the mixer's rate.
  const size_t maxSamples =
      static_cast<size_t>(CSound::kMaxFrames * rate / CSound::kSampleRate + 1) * static_cast<size_t>(channels);
  for (;;) {
    const long bytes = ov_read(&file, buffer, sizeof(buffer), 0, 2, 1, &section);
    if (bytes == 0) return true;
    if (bytes < 0) {
      error = "corrupt Vorbis data";
      return false;
    }
    // A chained file may change its layout midway; the sound keeps one.
    const vorbis_info* info = ov_info(&file, section);
    if (info == nullptr || info->channels != channels) {
      error = "the stream changes its channel count";
      return false;
    }
    const size_t count = static_cast<size_t>(bytes) / 2;
    if (samples.size() + count > maxSamples) {
      error = "the sound is too long";
      return false;
    }
    const size_t at = samples.size();
    samples.resize(at + count);
    std::memcpy(samples.data() + at, buffer, count * 2);
  }
}

// Stereo at the mixer's rate from any rate with one or two channels.
std::vector<int16_t> ToMixerFormat(const std::vector<int16_t>& source, int32_t channels, int32_t rate) {
  const size_t sourceFrames = source.size() / static_cast<size_t>(channels);
  const auto sample = [&](size_t frame, int32_t side) {
    return source[frame * static_cast<size_t>(channels) + static_cast<size_t>(channels == 2 ? side : 0)];
  };
  if (rate == CSound::kSampleRate) {
    if (channels == 2) return source;
    std::vector<int16_t> stereo(sourceFrames * 2);
    for (size_t frame = 0; frame < sourceFrames; ++frame) {
      stereo[frame * 2] = stereo[frame * 2 + 1] = source[frame];
    }
    return stereo;
  }
  const auto frames =
      static_cast<size_t>(static_cast<uint64_t>(sourceFrames) * CSound::kSampleRate / static_cast<uint64_t>(rate));
  std::vector<int16_t> stereo(frames * 2);
  for (size_t frame = 0; frame < frames; ++frame) {
    const uint64_t position = static_cast<uint64_t>(frame) * static_cast<uint64_t>(rate);
    const size_t first = static_cast<size_t>(position / CSound::kSampleRate);
    const size_t second = std::min(first + 1, sourceFrames - 1);
    const int64_t weight = static_cast<int64_t>(position % CSound::kSampleRate);
    for (int32_t side = 0; side < 2; ++side) {
      const int64_t a = sample(first, side);
      const int64_t b = sample(second, side);
      stereo[frame * 2 + static_cast<size_t>(side)] = static_cast<int16_t>(a + (b - a) * weight / CSound::kSampleRate);
    }
  }
  return stereo;
}

struct SDecoded {
  std::vector<int16_t> samples;
  int32_t rate = 0;
  int32_t channels = 0;
};

// The decoded samples of the file's own layout, checked and converted to the mixer's.
bool Finish(const std::vector<int16_t>& samples, SDecoded& decoded, TTndString<char>& error) {
  if (samples.empty()) {
    error = "the stream holds no samples";
    return false;
  }
  const uint64_t sourceFrames = samples.size() / static_cast<size_t>(decoded.channels);
  if (sourceFrames * CSound::kSampleRate / static_cast<uint64_t>(decoded.rate) >
      static_cast<uint64_t>(CSound::kMaxFrames)) {
    error = "the sound is too long";
    return false;
  }
  decoded.samples = ToMixerFormat(samples, decoded.channels, decoded.rate);
  return true;
}

// MPEG audio runs at 48,000 Hz at the most: the samples of kMaxFrames at that rate in stereo.
constexpr size_t kMaxMp3Samples = static_cast<size_t>(CSound::kMaxFrames * 48000 / CSound::kSampleRate + 1) * 2;
// Ten minutes at 320 kbit/s take 24 MB: a larger file is not a sound asset.
constexpr uint64_t kMaxMp3FileBytes = 32 * 1024 * 1024;

bool DecodeMp3(const uint8_t* data, size_t size, SDecoded& decoded, TTndString<char>& error) {
  try {
    std::vector<int16_t> samples;
    if (!TndDecodeMp3(data, size, kMaxMp3Samples, samples, decoded.rate, decoded.channels, error)) return false;
    return Finish(samples, decoded, error);
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    return false;
  }
}

bool DecodeMp3File(CTndFile& file, SDecoded& decoded, TTndString<char>& error) {
  const uint64_t size = file.GetSize64();
  if (size > kMaxMp3FileBytes) {
    error = "the sound is too long";
    return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!file.Seek(0) || file.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size()) {
    error = "the file cannot be read whole";
    return false;
  }
  return DecodeMp3(bytes.data(), bytes.size(), decoded, error);
}

bool Decode(CStreamSource& source, SDecoded& decoded, TTndString<char>& error) {
  OggVorbis_File file;
  std::memset(&file, 0, sizeof(file));
  if (ov_open_callbacks(&source, &file, nullptr, 0, ov_callbacks{CStreamSource::Read, nullptr, nullptr, nullptr}) !=
      0) {
    error = "not an Ogg Vorbis stream";
    return false;
  }
  const CVorbisGuard guard(file);
  const vorbis_info* info = ov_info(&file, -1);
  if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate < 1000 || info->rate > 192000) {
    error = "unsupported channel count or rate";
    return false;
  }
  decoded.channels = static_cast<int32_t>(info->channels);
  decoded.rate = static_cast<int32_t>(info->rate);
  std::vector<int16_t> samples;
  try {
    if (!ReadAll(file, decoded.channels, decoded.rate, samples, error)) return false;
    if (!source.EndsWhole()) {
      error = "the stream is truncated";
      return false;
    }
    return Finish(samples, decoded, error);
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<CSound> CSound::LoadFromMemory(const uint8_t* data, size_t size, TTndString<char>& error) {
  if (data == nullptr || size == 0) {
    error = "no data";
    return nullptr;
  }
  SDecoded decoded;
  if (TndLooksLikeMp3(data, size)) {
    if (!DecodeMp3(data, size, decoded, error)) return nullptr;
    return Create(std::move(decoded.samples), decoded.rate, decoded.channels);
  }
  CStreamSource source(data, size);
  if (!Decode(source, decoded, error)) {
    return nullptr;
  }
  return Create(std::move(decoded.samples), decoded.rate, decoded.channels);
}

std::shared_ptr<CSound> CSound::LoadFromFile(const TTndString<char>& path, TTndString<char>& error) {
  CTndFile file(path, kTndFileRead | kTndFileBinary);
  if (!file.IsOpen()) {
    error = TTndString<char>::Format("cannot open '%s'", path.c_str());
    return nullptr;
  }
  uint8_t start[3] = {};
  const bool mp3 = file.Read(start, sizeof(start)) == sizeof(start) && TndLooksLikeMp3(start, sizeof(start));
  SDecoded decoded;
  if (mp3) {
    if (!DecodeMp3File(file, decoded, error)) return nullptr;
    return Create(std::move(decoded.samples), decoded.rate, decoded.channels);
  }
  if (!file.Seek(0)) {
    error = TTndString<char>::Format("cannot read '%s'", path.c_str());
    return nullptr;
  }
  CStreamSource source(&file);
  if (!Decode(source, decoded, error)) {
    return nullptr;
  }
  return Create(std::move(decoded.samples), decoded.rate, decoded.channels);
}

std::shared_ptr<CSound> CSound::Create(std::vector<int16_t> samples, int32_t sourceRate, int32_t sourceChannels) {
  std::shared_ptr<CSound> sound(new CSound());
  sound->m_samples = std::move(samples);
  sound->m_sourceRate = sourceRate;
  sound->m_sourceChannels = sourceChannels;
  return sound;
}

}  // namespace libvint
