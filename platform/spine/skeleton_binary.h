#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/spine/skeleton_data.h"

namespace platform::spine {

// Reads the Spine 4.1 binary skeleton into the same model as the JSON
// reader. Every count and length is bounded by the bytes left and every
// index by its table, so a short, foreign or hostile file is refused
// without reading past its end or allocating beyond its size. One reader
// per thread; it keeps only its last error.
class CSkeletonBinary {
 public:
  // False, with `data` left empty and the error set, for a file it refuses
  // (a JSON file fails on the version).
  bool Read(std::string_view bytes, CSkeletonData& data);
  const std::string& GetError() const { return m_error; }

 private:
  std::string m_error;
};

}  // namespace platform::spine
