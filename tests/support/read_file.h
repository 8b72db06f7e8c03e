#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace tndtest {

// The file's bytes as they are on disk; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tndtest
