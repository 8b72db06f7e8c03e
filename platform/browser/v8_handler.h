#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/browser/v8_value.h"

namespace platform::browser {

// The native side of an extension's functions: called with the function's
// name, the object it was called on and its arguments. Returns true when it
// handled the call; a non-empty `exception` is thrown into the page.
class IV8Handler {
 public:
  virtual ~IV8Handler() = default;
  virtual bool Execute(const std::string& name, const std::shared_ptr<CV8Value>& object,
                       const std::vector<std::shared_ptr<CV8Value>>& arguments, std::shared_ptr<CV8Value>& retval,
                       std::string& exception) = 0;
};

}  // namespace platform::browser
