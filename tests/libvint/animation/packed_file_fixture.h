#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The bytes of a file under the tests' data folder for animations, empty
// when it cannot be read.
inline std::vector<uint8_t> ReadAnimationData(const std::string& name) {
  std::ifstream in(std::string(TND_TEST_DATA_DIR) + "/animation/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string AnimationDataPath(const std::string& name) {
  return std::string(TND_TEST_DATA_DIR) + "/animation/" + name;
}

// Overwrites the little-endian 32-bit word at a byte offset of a file.
inline void PutInt32(std::vector<uint8_t>& file, size_t offset, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) file[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

// The RGBA pixel at a pixel index of a frame.
inline uint32_t RgbaAt(const std::vector<uint8_t>& pixels, size_t index) {
  uint32_t rgba = 0;
  for (size_t i = 0; i < 4; ++i) rgba = (rgba << 8) | pixels[index * 4 + i];
  return rgba;
}
