#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gpu/rgba_image.h"

namespace platform::gpu {

// The image as an 8-bit RGBA PNG file's bytes; none for an empty image or one
// whose pixel count does not match its size.
std::optional<std::vector<uint8_t>> EncodePng(const SRgbaImage& image);

// Writes the image as a PNG file, replacing `path` whole; false when it
// cannot be encoded or written (the file is then left as it was).
bool WritePngFile(const std::string& path, const SRgbaImage& image);

}  // namespace platform::gpu
