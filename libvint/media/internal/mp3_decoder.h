#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/string.h"

namespace libvint {

// Whether the bytes begin as an MP3 file does: an ID3v2 tag or an MPEG
// audio frame header.
bool TndLooksLikeMp3(const uint8_t* data, size_t size);

// Decodes a whole MP3 file through libmpg123 into 16-bit samples of the
// file's own rate and channel count (interleaved), stopping with `error` once
// the samples would pass `maxSamples`; false with `error` for data that holds
// no MPEG audio, changes its layout midway or is cut short of the length its
// header gives. Any thread.
bool TndDecodeMp3(const uint8_t* data, size_t size, size_t maxSamples, std::vector<int16_t>& samples, int32_t& rate,
                  int32_t& channels, TTndString<char>& error);

}  // namespace libvint
