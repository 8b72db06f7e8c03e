#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/fs.h"

namespace platform {

// A read-only private view of a whole open file. The view stays valid after
// the file's handle is closed, until Unmap or destruction. A reader of the view
// is killed by SIGBUS when another process shortens the file, which is why
// files that may be mapped are only ever replaced whole (fs::ReplaceWhole).
//   CReadOnlyMapping view; if (view.Map(handle)) Parse(view.Data(), view.Size());
class CReadOnlyMapping {
 public:
  CReadOnlyMapping() = default;
  CReadOnlyMapping(CReadOnlyMapping&& other) noexcept;
  CReadOnlyMapping& operator=(CReadOnlyMapping&& other) noexcept;
  CReadOnlyMapping(const CReadOnlyMapping&) = delete;
  CReadOnlyMapping& operator=(const CReadOnlyMapping&) = delete;
  ~CReadOnlyMapping();

  // Maps the whole file; false for an empty file, a handle that is not valid or
  // when the system refuses. A view already held is released first.
  bool Map(const fs::CHandle& file);
  void Unmap();
  bool IsMapped() const { return m_data != nullptr; }
  const char* Data() const { return m_data; }
  uint64_t Size() const { return m_size; }

 private:
  const char* m_data = nullptr;
  uint64_t m_size = 0;
};

}  // namespace platform
