#pragma once

#include <memory>

#include "platform/browser/browser_records.h"

namespace platform::browser {

class CBrowser;

// May take key events before and after the page; by default none is taken.
class CKeyboardHandler {
 public:
  virtual ~CKeyboardHandler() = default;

  virtual bool OnPreKeyEvent(const std::shared_ptr<CBrowser>&, const SKeyEvent&, bool&) { return false; }
  virtual bool OnKeyEvent(const std::shared_ptr<CBrowser>&, const SKeyEvent&) { return false; }
};

}  // namespace platform::browser
