#pragma once

#include <string>
#include <string_view>

#include "platform/spine/skeleton_data.h"

namespace platform::spine {

// Reads the Spine 4.1 skeleton JSON into the model. Names that point
// nowhere, counts that do not fit and other versions refuse the file.
// One reader per thread; it keeps only its last error.
//   CSkeletonJson reader;
//   if (!reader.Read(text, data)) Log(reader.GetError());
class CSkeletonJson {
 public:
  // False, with `data` left empty and the error set, for a file it refuses.
  bool Read(std::string_view text, CSkeletonData& data);
  const std::string& GetError() const { return m_error; }

 private:
  std::string m_error;
};

}  // namespace platform::spine
