#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace mediatest {

// The path of a file under tests/data/media.
inline std::string DataPath(const std::string& name) { return std::string(TND_TEST_DATA_DIR) + "/media/" + name; }

// The whole file; empty when it cannot be read.
inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> ReadData(const std::string& name) { return ReadFile(DataPath(name)); }

}  // namespace mediatest
