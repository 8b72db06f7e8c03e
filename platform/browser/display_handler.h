#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::browser {

class CBrowser;

// Told about the cursor the page wants (true: the handler took care of it)
// and about the main frame's title. UI thread.
class CDisplayHandler {
 public:
  virtual ~CDisplayHandler() = default;

  virtual bool OnCursorChange(const std::shared_ptr<CBrowser>&, uintptr_t, int32_t) { return false; }
  virtual void OnTitleChange(const std::shared_ptr<CBrowser>&, const std::string&) {}
};

}  // namespace platform::browser
