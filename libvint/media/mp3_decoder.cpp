#include "libvint/media/internal/mp3_decoder.h"

#include <mpg123.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace libvint {

namespace {

struct SHandleDeleter {
  void operator()(mpg123_handle* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
  }
};
using THandle = std::unique_ptr<mpg123_handle, SHandleDeleter>;

// Only 16-bit integers, in the file's own rate and layout: the sound converts
// to the mixer's format itself (libmpg123's own resampling is cruder).
THandle OpenHandle() {
  static std::once_flag initialised;
  std::call_once(initialised, [] { mpg123_init(); });
  int result = MPG123_OK;
  THandle handle(mpg123_new(nullptr, &result));
  if (!handle || result != MPG123_OK) return nullptr;
  mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  mpg123_format_none(handle.get());
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i) {
    mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
  if (mpg123_open_feed(handle.get()) != MPG123_OK) return nullptr;
  return handle;
}

bool ReadFormat(mpg123_handle* handle, int32_t& rate, int32_t& channels, TTndString<char>& error) {
  long fileRate = 0;
  int fileChannels = 0;
  int encoding = 0;
  if (mpg123_getformat(handle, &fileRate, &fileChannels, &encoding) != MPG123_OK || fileChannels < 1 ||
      fileChannels > 2 || encoding != MPG123_ENC_SIGNED_16) {
    error = "unsupported channel count or rate";
    return false;
  }
  if (channels != 0 && (channels != fileChannels || rate != fileRate)) {
    error = "the stream changes its channel count or rate";
    return false;
  }
  rate = static_cast<int32_t>(fileRate);
  channels = fileChannels;
  return true;
}

}  // namespace

bool TndLooksLikeMp3(const uint8_t* data, size_t size) {
  if (data == nullptr || size < 3) return false;
  if (std::memcmp(data, "ID3", 3) == 0) return true;
  // Eleven sync bits, then a layer other than the reserved one.
  return data[0] == 0xFF && (data[1] & 0xE0) == 0xE0 && (data[1] & 0x06) != 0;
}

bool TndDecodeMp3(const uint8_t* data, size_t size, size_t maxSamples, std::vector<int16_t>& samples, int32_t& rate,
                  int32_t& channels, TTndString<char>& error) {
  THandle handle = OpenHandle();
  if (!handle) {
    error = "the MP3 decoder cannot start";
    return false;
  }
  if (mpg123_feed(handle.get(), data, size) != MPG123_OK) {
    error = "the MP3 decoder refused the data";
    return false;
  }
  rate = 0;
  channels = 0;
  unsigned char buffer[16384];
  for (;;) {
    size_t done = 0;
    const int result = mpg123_read(handle.get(), buffer, sizeof(buffer), &done);
    if (result == MPG123_NEW_FORMAT) {
      if (!ReadFormat(handle.get(), rate, channels, error)) return false;
      continue;
    }
    if (result != MPG123_OK && result != MPG123_NEED_MORE && result != MPG123_DONE) {
      error = "corrupt MPEG audio data";
      return false;
    }
    const size_t count = done / 2;
    if (samples.size() + count > maxSamples) {
      error = "the sound is too long";
      return false;
    }
    if (count > 0) {
      const size_t at = samples.size();
      samples.resize(at + count);
      std::memcpy(samples.data() + at, buffer, count * 2);
    }
    // Everything was fed at once: needing more is the end of the data.
    if (result != MPG123_OK) break;
  }
  if (channels == 0 || samples.empty()) {
    error = "the stream holds no MPEG audio";
    return false;
  }
  // A header that counts the frames (Xing, LAME) tells a cut file.
  const off_t length = mpg123_length(handle.get());
  if (length > 0 && samples.size() < static_cast<size_t>(length) * static_cast<size_t>(channels)) {
    error = "the stream is truncated";
    return false;
  }
  return true;
}

}  // namespace libvint
